/*
 * Follows coins through their whole flight: enabling the CoinAnim object shows its children and
 * bursts them around it, and after a wait they fly to upperCoinPos and are deactivated. The burst
 * and the flights run on real time while the wait runs on scaled time, which the time scale tests
 * use to tell the phases apart. Enabling the object is the trigger, so the target and the time
 * scale are set before it.
 */
#include "ui/coin_anim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/tween_runner.h"
#include "tests/ui/ui_fixture.h"

namespace highwire {
namespace {

// The coin fly of a results screen: four coins under a CoinAnim in the middle, the coin total at the
// top right.
struct CoinAnimFixture : ::testing::Test, testing::UiScene {
    testing::WarningLog warnings;
    hw::GameObject& total = Element("CoinTotal");
    hw::GameObject& fly = Element("CoinAnim");
    CoinAnim& anim = fly.AddComponent<CoinAnim>();
    std::vector<hw::GameObject*> coins;
    CoinAnimFixture() {
        total.GetComponent<hw::RectTransform>()->anchoredPosition = {500, 300};
        total.SetActive(true);
        fly.GetComponent<hw::RectTransform>()->anchoredPosition = {0, -50};
        for (int k = 0; k < 4; ++k) {
            hw::GameObject& coin = fly.AddChild("coin");
            coin.AddComponent<hw::RectTransform>();
            coin.AddComponent<hw::Image>();
            coin.SetActive(false);
            coins.push_back(&coin);
        }
        anim.upperCoinPos = &total;
    }
    // The coins and the total have different parents, so they are compared in world positions and
    // not in anchored ones.
    glm::vec3 totalPosition() const { return total.transform().position(); }
};

TEST_F(CoinAnimFixture, CoinsBurstAroundTheObjectThenFlyToTheTotalAndVanish) {
    fly.SetActive(true);
    for (auto* coin : coins) EXPECT_TRUE(coin->activeSelf());
    engine.Frames(18);  // the 0.3 s burst
    const glm::vec3 centre = fly.transform().position();
    for (auto* coin : coins) {
        const glm::vec3 offset = coin->transform().position() - centre;
        // The offsets are whole numbers from -30 to 29, so the range is not symmetric: +30 does
        // not occur.
        EXPECT_GE(offset.x, -30.0f);
        EXPECT_LE(offset.x, 29.0f);
        EXPECT_GE(offset.y, -30.0f);
        EXPECT_LE(offset.y, 29.0f);
        EXPECT_NEAR(offset.x, std::round(offset.x), 1e-3f);  // whole units
        EXPECT_NEAR(offset.y, std::round(offset.y), 1e-3f);
        EXPECT_NEAR(offset.z, 1.0f, 1e-5f);
        EXPECT_TRUE(coin->activeSelf());
    }
    // The wait counts from the enabling and overlaps the burst: 18 + 12 = 30 frames make 0.5 s.
    // The flights then get 30 frames and one to spare.
    engine.Frames(12 + 31);  // the 0.5 s wait, then flights of at most 0.5 s
    for (auto* coin : coins) {
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_NEAR(coin->transform().position().x, totalPosition().x, 1e-3f);
        EXPECT_NEAR(coin->transform().position().y, totalPosition().y, 1e-3f);
    }
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(CoinAnimFixture, AtTimeScaleZeroCoinsBurstButWaitToFly) {
    engine.time.timeScale = 0;
    fly.SetActive(true);
    engine.Frames(18);
    std::vector<glm::vec3> burst;
    for (auto* coin : coins) burst.push_back(coin->transform().position());
    // Ten real seconds pass without any scaled time, so the coins must stay exactly where the
    // burst left them.
    engine.Frames(600);
    for (size_t k = 0; k < coins.size(); ++k) {
        EXPECT_EQ(coins[k]->transform().position(), burst[k]);
        EXPECT_TRUE(coins[k]->activeSelf());
    }
    engine.time.timeScale = 1;
    // None of the wait was used up while time stood still, so it takes its full 30 frames now.
    engine.Frames(30 + 31);
    for (auto* coin : coins) EXPECT_FALSE(coin->activeSelf());
}

TEST_F(CoinAnimFixture, AtTimeScaleATenthTheWaitStretchesButFlightsKeepTheirRealLength) {
    engine.time.timeScale = 0.1f;
    fly.SetActive(true);
    // 0.5 s at a tenth of the speed is 300 frames, so this stops one short. The burst is long over
    // and no flight has begun, hence no running tweens below.
    engine.Frames(299);  // the 0.5 s wait takes 5 s
    for (auto* coin : coins) EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(TweenRunner::Of(engine).runningCount(), 0u);
    // The flights fit into 31 frames here too; on scaled time they could take up to 300.
    engine.Frames(1 + 31);
    for (auto* coin : coins) EXPECT_FALSE(coin->activeSelf());
}

TEST_F(CoinAnimFixture, AReplayStartsFromTheTotalAndFliesAgain) {
    fly.SetActive(true);
    engine.Frames(70);
    fly.SetActive(false);
    fly.SetActive(true);
    // Nothing moves the coins back between runs, so they reappear where the last flight ended and
    // burst from there.
    for (auto* coin : coins) {
        EXPECT_TRUE(coin->activeSelf());
        EXPECT_NEAR(coin->transform().position().x, totalPosition().x, 1e-3f);
    }
    engine.Frames(70);
    for (auto* coin : coins) EXPECT_FALSE(coin->activeSelf());
}

TEST_F(CoinAnimFixture, WithoutChildrenOrTargetNothingBreaks) {
    hw::GameObject& empty = Element("empty");
    empty.AddComponent<CoinAnim>().upperCoinPos = &total;
    empty.SetActive(true);
    engine.Frames(60);
    EXPECT_EQ(TweenRunner::Of(engine).runningCount(), 0u);
    EXPECT_TRUE(warnings.lines.empty());

    // Without a target the coins still appear but never leave, and the four of them share a single
    // warning.
    anim.upperCoinPos = nullptr;
    fly.SetActive(true);
    engine.Frames(60);
    for (auto* coin : coins) EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(warnings.lines.size(), 1u);
}

}  // namespace
}  // namespace highwire
