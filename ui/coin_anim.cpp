/*
 * Each activation shows the child coins again, scatters them around this object and starts a
 * sequence that, after a delay, sends them to the total. A coin's flight ends in a callback that
 * hides it, so the same coins serve the next activation. Coins are passed along as handles and
 * checked before use, because one may be gone by the time a step reaches it.
 */
#include "ui/coin_anim.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "platform/tween/tween.h"

namespace highwire {

namespace {
constexpr float kBurstTime = 0.3f;
constexpr float kFlightTime = 0.3f;
// At normal time scale the coins rest for 0.2 s between the end of the 0.3 s burst and the flight.
constexpr double kCollectDelay = 0.5;
}  // namespace

std::vector<hw::Handle<hw::GameObject>> CoinAnim::Coins() const {
    std::vector<hw::Handle<hw::GameObject>> coins;
    for (const auto& child : gameObject().children()) coins.emplace_back(child.get());
    return coins;
}

void CoinAnim::OnEnable() {
    hw::Random& random = engine().random();
    for (auto& handle : Coins()) {
        hw::GameObject* coin = handle.get();
        if (!coin) continue;
        coin->SetActive(true);
        const float x = static_cast<float>(random.Range(-30, 30));
        const float y = static_cast<float>(random.Range(-30, 30));
        MoveTo(coin->transform(), transform().position() + glm::vec3(x, y, 1), kBurstTime)
            .SetEase(Ease::InOutFlash)
            .SetIgnoreTimeScale(true);
    }
    StartSequence(CoinAddUp());
}

hw::Sequence CoinAnim::CoinAddUp() {
    co_await hw::WaitSeconds(kCollectDelay);
    hw::GameObject* total = upperCoinPos.get();
    if (!total) {
        hw::LogWarning("CoinAnim on " + gameObject().Path() +
                       " has no upperCoinPos; the coins stay where they are");
        co_return;
    }
    const glm::vec3 target = total->transform().position();
    hw::Random& random = engine().random();
    for (auto& handle : Coins()) {
        hw::GameObject* coin = handle.get();
        if (!coin) continue;
        const float r = random.Value();
        // The coins leave together but arrive staggered because their flight times differ: a draw
        // of 0.2 flies for 0.2 s, one of 0.8 takes the fixed 0.3 s.
        const float flight = r > 0.5f ? kFlightTime : r;
        MoveTo(coin->transform(), target, flight)
            .SetEase(Ease::InOutFlash)
            .SetIgnoreTimeScale(true)
            .OnComplete(*this, [this, handle] {
                if (hw::GameObject* c = handle.get()) HideCoin(*c);
            });
    }
}

void CoinAnim::HideCoin(hw::GameObject& child) {
    child.SetActive(false);
}

void CoinAnim::Inspect(hw::Inspector& in) const {
    in("upperCoinPos", upperCoinPos);
}

}  // namespace highwire
