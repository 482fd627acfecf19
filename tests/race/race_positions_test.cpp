/*
 * Checks which car stands on which podium place after a race. Some tests write the crossing ranks
 * into the UI by hand and call AssignPositions directly; the others put cars on or near the finish
 * line, let the race run past the 2.7 s finish delay and look at the outcome. Both kinds read the
 * podium through one helper that turns active car objects into car numbers. The direct tests need
 * the end scene switched on beforehand, which their fixture does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race_fixture.h"

namespace {

using race_test::RaceScene;

// The car numbers shown on podium places 1, 2 and 3 (-1: nothing shown).
std::vector<int> Podium(RaceScene& race) {
    std::vector<int> shown;
    // Place numbers index CarPosition directly, so entry 0 is skipped.
    for (size_t place = 1; place <= 3; ++place) {
        auto* podium = race.ui().CarPosition[place].get();
        int car = -1;
        // The scan goes on after a hit so that a second active car on the same place is reported;
        // the later index is then the one returned.
        for (size_t i = 0; i < podium->Cars.size(); ++i)
            if (podium->Cars[i]->activeSelf()) {
                EXPECT_EQ(car, -1) << "place " << place << " shows two cars";
                car = static_cast<int>(i);
            }
        shown.push_back(car);
    }
    return shown;
}

constexpr int PlayerCar = 1, LeftCar = 4, RightCar = 7;

// The three cars of a drawn race can be told apart on the podium.
bool Distinct(const highwire::_LevelHandler& h) {
    // With two equal numbers a swapped podium would compare equal to the right one, so the race
    // tests assert this before relying on the order.
    return h.LeftSideOponetIndex != h.RightSideOponentIndex && h.LeftSideOponetIndex != PlayerCar &&
           h.RightSideOponentIndex != PlayerCar;
}

// A loaded race ready for a direct AssignPositions call. In mode 0 the opponent numbers stay as
// Load left them.
struct Podiums : RaceScene {
    explicit Podiums(int mode) {
        Save(mode, 2, PlayerCar);
        Load();
        if (mode) {
            handler().LeftSideOponetIndex = LeftCar;
            handler().RightSideOponentIndex = RightCar;
        }
        handler().EndSceneObj->SetActive(true);
        // Switched on by hand, so a child found inactive later was switched off by
        // AssignPositions.
        for (int child = 0; child <= 12; ++child) handler().EndSceneObj->GetChild(child)->SetActive(true);
    }
};

TEST(RacePositions, PodiumFollowsTheFinishingOrder) {
    struct Case {
        const char* name;
        // cars counts the cars across the line, the player included; left and right are the ranks
        // at which the opponents crossed, 0 for one still on the road. The player is expected on
        // the lowest rank no opponent holds: with 3, 2, 3 that is place 1, although three cars are
        // across.
        int cars, left, right;
        std::vector<int> want;
    };
    const std::vector<Case> cases = {
        {"player first, opponents not across", 1, 0, 0, {PlayerCar, LeftCar, RightCar}},
        {"left first, player second", 2, 1, 0, {LeftCar, PlayerCar, RightCar}},
        {"right first, player second", 2, 0, 1, {RightCar, PlayerCar, LeftCar}},
        {"left, right, player", 3, 1, 2, {LeftCar, RightCar, PlayerCar}},
        {"right, left, player", 3, 2, 1, {RightCar, LeftCar, PlayerCar}},
        // Opponents crossing in the 2.7 s after the player do not push the player down.
        {"player, left, right", 3, 2, 3, {PlayerCar, LeftCar, RightCar}},
        {"player, right, left", 3, 3, 2, {PlayerCar, RightCar, LeftCar}},
        {"player, right, left still on the road", 2, 0, 2, {PlayerCar, RightCar, LeftCar}},
        {"left, player, right", 3, 1, 3, {LeftCar, PlayerCar, RightCar}},
    };
    for (const auto& c : cases) {
        Podiums race(1);
        race.ui().PlayerPosint = c.cars;
        race.ui().leftsidecarPosiIndex = c.left;
        race.ui().RightsidecarPosiIndex = c.right;
        race.ui().AssignPositions();
        EXPECT_EQ(Podium(race), c.want) << c.name;
        // With opponents these children stay on; the solo test expects the same five to be off.
        for (int child : {7, 8, 9, 11, 12})
            EXPECT_TRUE(race.handler().EndSceneObj->GetChild(child)->activeSelf());
    }
}

TEST(RacePositions, SoloPodiumShowsThePlayerAloneAndClearsTheRaceScenery) {
    Podiums race(0);
    race.ui().PlayerPosint = 1;
    race.ui().AssignPositions();
    EXPECT_EQ(Podium(race), (std::vector<int>{PlayerCar, -1, -1}));
    auto* end = race.handler().EndSceneObj.get();
    for (int child = 0; child <= 12; ++child) {
        const bool off = child == 7 || child == 8 || child == 9 || child == 11 || child == 12;
        EXPECT_EQ(end->GetChild(child)->activeSelf(), !off) << "child " << child;
    }
}

TEST(RacePositions, ThePodiumStopsTheClockHidesTheControlsAndTheBalloons) {
    Podiums race(1);
    race.ui().PlayerPosint = 1;
    // Fetched before the call, so the last check looks at the same object afterwards.
    auto* balloons = race.engine.FindWithTag("Baloons");
    ASSERT_TRUE(balloons);
    race.ui().AssignPositions();
    EXPECT_TRUE(race.ui().onetimecheckComFailed);
    EXPECT_FLOAT_EQ(race.ui().ControlsPanel->alpha, 0.0f);
    EXPECT_FALSE(race.ui().ControlsPanel->interactable);
    EXPECT_FALSE(balloons->activeSelf());
}

// The player across first and the right-hand opponent ahead of the left one on the road: the podium
// still puts the left-hand opponent on place 2.
TEST(RacePositions, OpponentsStillOnTheRoadTakePlacesTwoAndThreeLeftFirst) {
    RaceScene race(5);
    race.Save(1, 2, PlayerCar);
    race.Load();
    auto& h = race.handler();
    ASSERT_TRUE(Distinct(h));
    // The right car is 34 units further on than the left one, but neither has crossed, so the
    // distance must not decide the places.
    RaceScene::Put(*h.RightSideOponent, 3, RaceScene::FinishZ - 6);
    RaceScene::Put(*h.LeftSideOponet, -3, RaceScene::FinishZ - 40);
    RaceScene::Put(*race.car(), 0, RaceScene::FinishZ);
    ASSERT_TRUE(race.RunUntil([&] { return race.player()->ClearCheck; }));
    // Just past the 2.7 s delay, when the podium has been filled.
    race.Seconds(2.8f);
    EXPECT_EQ(Podium(race), (std::vector<int>{PlayerCar, h.LeftSideOponetIndex, h.RightSideOponentIndex}));
}

// An opponent crossing the line in the 2.7 s before the finish sequence comes after the player: the
// player keeps place 1 on the podium and for the results screen, and the opponent stands on place 2.
TEST(RacePositions, AnOpponentCrossingAfterThePlayerStandsBehindIt) {
    RaceScene race(5);
    race.Save(1, 2, PlayerCar);
    race.Load();
    auto& h = race.handler();
    ASSERT_TRUE(Distinct(h));
    RaceScene::Put(*race.car(), 0, RaceScene::FinishZ);
    ASSERT_TRUE(race.RunUntil([&] { return race.player()->ClearCheck; }));
    race.Seconds(1.0f);
    RaceScene::Put(*h.RightSideOponent, 3, RaceScene::FinishZ);
    race.Seconds(0.2f);
    // This counts cars across, so it has gone from 1 to 2 although the player still holds place 1;
    // PlayerPlace gives the place itself.
    EXPECT_EQ(race.ui().PlayerPosint, 2);
    EXPECT_EQ(race.ui().RightsidecarPosiIndex, 2);
    // 1.0 + 0.2 + 1.6 = 2.8 s since the player crossed, again just past the delay.
    race.Seconds(1.6f);
    EXPECT_EQ(Podium(race), (std::vector<int>{PlayerCar, h.RightSideOponentIndex, h.LeftSideOponetIndex}));
    EXPECT_EQ(race.ui().PlayerPlace(), 1);  // the place the results screen shows
}

TEST(RacePositions, OpponentsAheadOfThePlayerTakeTheTopPlaces) {
    RaceScene race(5);
    race.Save(1, 2, PlayerCar);
    race.Load();
    auto& h = race.handler();
    ASSERT_TRUE(Distinct(h));
    RaceScene::Put(*h.RightSideOponent, 3, RaceScene::FinishZ);
    // The half-second gaps fix the crossing order as right, left, player.
    race.Seconds(0.5f);
    RaceScene::Put(*h.LeftSideOponet, -3, RaceScene::FinishZ);
    race.Seconds(0.5f);
    RaceScene::Put(*race.car(), 0, RaceScene::FinishZ);
    ASSERT_TRUE(race.RunUntil([&] { return race.player()->ClearCheck; }));
    EXPECT_EQ(race.ui().PlayerPosint, 3);
    race.Seconds(2.8f);
    const auto podium = Podium(race);
    EXPECT_EQ(podium, (std::vector<int>{h.RightSideOponentIndex, h.LeftSideOponetIndex, PlayerCar}));
}

}  // namespace
