/*
 * Runs the two computer-driven cars through the race scene and checks what checkpoints, falls,
 * crashes, stop zones and the finish line do to them. The tests place a car on a trigger, let a
 * few frames pass so that the overlap is reported, then read the car's rules, its body and the
 * race screen. Two pieces of state decide where a car is put back: the last checkpoint slot it
 * picked, used after a fall, and the index of the next checkpoint, used after a crash. Places at
 * the line come from a counter shared with the player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "race_fixture.h"

namespace {

using highwire::_Oponents;
using race_test::RaceScene;

// Loads the mode that has opponents and looks the cars up by side on each call. Passing true means
// the right car, in the lane around x = 3, and false the left one, around x = -3.
struct RaceMode : RaceScene {
    explicit RaceMode(std::uint32_t seed = 3) : RaceScene(seed) {
        Save(1, 2, 0);
        Load();
    }
    hw::GameObject& opponent(bool right) {
        return *(right ? handler().RightSideOponent : handler().LeftSideOponet).get();
    }
    _Oponents& rules(bool right) { return *opponent(right).GetComponent<_Oponents>(); }
    // A checkpoint holds the left slot as child 1 and the right slot as child 2, so the order of
    // its children matters here.
    hw::GameObject* slot(int checkpoint, bool right) {
        return level()->FindChild("Checkpoint" + std::to_string(checkpoint))->GetChild(right ? 2 : 1);
    }
    /// Drives the opponent into the hazard and waits until it has been put back.
    void CrashIntoHazard(bool right) {
        // The hazard is on just for the length of the crash, so that it cannot hit the car again
        // between two calls.
        level()->FindChild("Hazard")->SetActive(true);
        auto& car = opponent(right);
        // Starting 2.2 short of the hazard at a speed of 15, the car reaches it in about 0.15 s at
        // the latest.
        Put(car, right ? 3.0f : -3.0f, HazardZ - 2.2f);
        car.GetComponent<hw::Rigidbody>()->SetVelocity({0, 0, 15});
        const glm::vec3 before = car.transform().position();
        // Being put back shows as a jump of more than 5 from where the run-up began. The limit of
        // 60 ends the wait if that does not happen, and the callers' own checks then tell.
        RunUntil([&] { return glm::distance(car.transform().position(), before) > 5.0f; }, 60);
        level()->FindChild("Hazard")->SetActive(false);
    }
};

TEST(Opponents, StartSpawnsAHiddenWreckOfTheirOwnCarAndSwitchesTheDetectorsOff) {
    RaceMode race;
    for (bool right : {false, true}) {
        auto& rules = race.rules(right);
        const int index = right ? race.handler().RightSideOponentIndex : race.handler().LeftSideOponetIndex;
        ASSERT_TRUE(rules.DestroyCar) << "right " << right;
        EXPECT_EQ(rules.DestroyCar->name, "Wreck" + std::to_string(index));
        EXPECT_FALSE(rules.DestroyCar->activeSelf());
        EXPECT_EQ(rules.LeftRightSideCheck, right);
    }
    // The detectors are switched off after a delay, not at the start: one can still be found here,
    // and none 1.1 s later.
    EXPECT_TRUE(race.engine.Find("Detector")) << "the drivers made their detectors";
    race.Seconds(1.1f);
    EXPECT_FALSE(race.engine.Find("Detector")) << "one detector per opponent switched off";
}

TEST(Opponents, TheLeftOpponentFollowsTheLeftPathAndBothWaitForTheStart) {
    RaceMode race;
    auto* left = race.opponent(false).GetComponent<highwire::AiDriver>();
    auto* right = race.opponent(true).GetComponent<highwire::AiDriver>();
    EXPECT_EQ(left->Path->gameObject().name, "LeftWayPoint");
    EXPECT_EQ(right->Path->gameObject().name, "RightPath") << "the right driver picks its own";
    for (bool side : {false, true})
        EXPECT_FALSE(race.opponent(side).GetComponent<highwire::VehicleController>()->ControlEnabled);
    // Called by hand, because this fixture does not have the race screen run its own start, which
    // would release the cars.
    race.handler().UnFreezeAICar();
    for (bool side : {false, true})
        EXPECT_TRUE(race.opponent(side).GetComponent<highwire::VehicleController>()->ControlEnabled);
}

TEST(Opponents, AnAiCheckpointGivesTheirOwnLaneSlotAndMovesTheIndexOnce) {
    RaceMode race;
    for (bool right : {false, true}) {
        auto& car = race.opponent(right);
        RaceScene::Put(car, right ? 3.0f : -3.0f, RaceScene::CheckpointZ[0]);
        // A physics step takes two frames, so three frames hold at least one full step after the
        // car was moved.
        race.engine.Frames(3);
        EXPECT_EQ(race.rules(right).LastCheckPointPick.get(), race.slot(0, right)) << "right " << right;
        EXPECT_EQ(race.rules(right).CheckPointIndex, 1);
        // Out and back into the same checkpoint: still the same next checkpoint.
        RaceScene::Put(car, right ? 3.0f : -3.0f, RaceScene::CheckpointZ[0] - 6);
        race.engine.Frames(3);
        RaceScene::Put(car, right ? 3.0f : -3.0f, RaceScene::CheckpointZ[0]);
        race.engine.Frames(3);
        EXPECT_EQ(race.rules(right).CheckPointIndex, 1);
        // The next checkpoint in order moves the index on, from 1 to 2, where the return to the
        // first one left it at 1.
        RaceScene::Put(car, right ? 3.0f : -3.0f, RaceScene::CheckpointZ[1]);
        race.engine.Frames(3);
        EXPECT_EQ(race.rules(right).LastCheckPointPick.get(), race.slot(1, right));
        EXPECT_EQ(race.rules(right).CheckPointIndex, 2);
    }
}

// Each crash puts the opponent at the next checkpoint ahead, the last one once past the end of the list.
TEST(Opponents, ACrashMovesItToTheNextCheckpointAndLeavesTheWreckBehind) {
    for (bool right : {false, true}) {
        // A new race for each side, so that the index starts from 0 both times.
        RaceMode race;
        struct Step {
            int wantCheckpoint, wantIndex;
        };
        // Traced for two checkpoints: the first crash uses 0 and leaves index 1, the second uses 1
        // and leaves 2, and the third finds 2 past the end and uses 1 again.
        for (const Step& step : std::vector<Step>{{0, 1}, {1, 2}, {1, 2}}) {
            auto& rules = race.rules(right);
            race.CrashIntoHazard(right);
            ASSERT_EQ(rules.OPos.get(), race.slot(step.wantCheckpoint, right)) << "right " << right;
            EXPECT_EQ(rules.CheckPointIndex, step.wantIndex);
            EXPECT_EQ(rules.OponentdestroyPos.get(), &race.opponent(right));
            const glm::vec3 at = race.opponent(right).transform().position();
            const glm::vec3 slot = race.slot(step.wantCheckpoint, right)->transform().position();
            EXPECT_NEAR(at.x, slot.x, 0.3f);
            EXPECT_NEAR(at.z, slot.z, 0.5f);
            // A body left kinematic would ignore the forces that drive the car, and it would stand
            // at the slot for good.
            EXPECT_FALSE(race.opponent(right).GetComponent<hw::Rigidbody>()->isKinematic);
            ASSERT_TRUE(rules.DestroyCar->activeSelf());
            EXPECT_NEAR(rules.DestroyCar->transform().position().z, RaceScene::HazardZ - 2.5f, 1.0f)
                << "the wreck stays where it crashed";
        }
    }
}

TEST(Opponents, AFallReturnsItToTheLastAiCheckpointOrItsOwnStartBeforeTheFirst) {
    for (bool right : {false, true}) {
        RaceMode race;
        auto& car = race.opponent(right);
        // Without a checkpoint there is no slot to return to, so the first fall below goes by the
        // start marker of the car's own side.
        auto* start = (right ? race.handler().RightSideAICar : race.handler().LiftsideAICar).get();
        RaceScene::Drop(car);
        race.engine.Frames(3);
        EXPECT_NEAR(car.transform().position().z, start->transform().position().z, 0.3f) << "right " << right;
        EXPECT_NEAR(car.transform().position().x, start->transform().position().x, 0.3f);
        EXPECT_EQ(race.rules(right).CheckPointIndex, 0);

        // Picking the checkpoint moves the index to 1 and makes its slot the place to return to.
        // The second fall has to use that slot and leave the index at 1.
        RaceScene::Put(car, right ? 3.0f : -3.0f, RaceScene::CheckpointZ[0]);
        race.engine.Frames(3);
        RaceScene::Drop(car);
        race.engine.Frames(3);
        const glm::vec3 slot = race.slot(0, right)->transform().position();
        EXPECT_NEAR(car.transform().position().z, slot.z, 0.3f);
        EXPECT_NEAR(car.transform().position().x, slot.x, 0.3f);
        EXPECT_EQ(race.rules(right).CheckPointIndex, 1) << "a fall does not move the index";
        EXPECT_FALSE(car.GetComponent<hw::Rigidbody>()->isKinematic);
    }
}

// A car standing on the slot it is put back to would be thrown off by the overlap: it goes to the nearest
// free place on the deck along its lane, and the car on the slot stays where it stands.
TEST(Opponents, AFallOntoAnOccupiedSlotPutsItOnAFreePlaceAlongTheLane) {
    RaceMode race;
    auto& car = race.opponent(false);
    auto& blocker = race.opponent(true);
    RaceScene::Put(car, -3.0f, RaceScene::CheckpointZ[0]);
    race.engine.Frames(3);
    const glm::vec3 slot = race.slot(0, false)->transform().position();
    // The car first leaves its slot for a place 15 further on, so that the other opponent can be
    // set there without the two overlapping.
    RaceScene::Put(car, -3.0f, RaceScene::CheckpointZ[0] + 15);
    RaceScene::Put(blocker, slot.x, slot.z);
    race.engine.Frames(3);
    // Read after three frames of settling, so that the small drop onto the deck is not taken for a
    // push.
    const glm::vec3 blockerAt = blocker.transform().position();
    RaceScene::Drop(car);
    race.engine.Frames(3);
    const glm::vec3 at = car.transform().position();
    EXPECT_NEAR(at.x, slot.x, 0.3f);
    // The sign is dropped, so a free place before or behind the slot will do. One place is 6 long,
    // give or take 0.5.
    EXPECT_NEAR(std::abs(at.z - slot.z), 6.0f, 0.5f) << "one place along the lane";
    EXPECT_NEAR(at.y, slot.y, 0.3f) << "on the deck";
    const glm::vec3 blockerNow = blocker.transform().position();
    // Height is left out of the distance, so just a push across the deck counts.
    EXPECT_LT(glm::distance(glm::vec2(blockerNow.x, blockerNow.z), glm::vec2(blockerAt.x, blockerAt.z)),
              0.2f);
}

// Put back after a fall or a crash, the car starts from rest at its new place.
TEST(Opponents, ACarPutBackAfterAFallOrACrashStartsFromRest) {
    for (bool crash : {false, true}) {
        RaceMode race;
        auto& car = race.opponent(false);
        auto* rb = car.GetComponent<hw::Rigidbody>();
        if (crash) {
            // The helper comes back as soon as the car has jumped to its new place, so the speeds
            // below are those it starts with there.
            race.CrashIntoHazard(false);
        } else {
            RaceScene::Drop(car);
            // A fall speed of 25 gives the car something to lose: carried over to the new place,
            // it would be far above the 0.5 allowed.
            rb->SetVelocity({0, -25, 0});
            // The car is on its way down, so a height above -1 is taken as the sign that it is
            // back on the deck.
            ASSERT_TRUE(race.RunUntil([&] { return car.transform().position().y > -1.0f; }, 10));
        }
        EXPECT_LT(glm::length(rb->velocity()), 0.5f) << "crash " << crash;
        EXPECT_LT(glm::length(rb->angularVelocity()), 0.5f) << "crash " << crash;
    }
}

TEST(Opponents, AStopZoneHoldsItUntilTheZoneMovesAway) {
    RaceMode race;
    auto& zone = race_test::TriggerBox(*race.level(), "StopZone", "AICarStop", {-3, 1, 30}, {4, 2, 4});
    auto& car = race.opponent(false);
    auto* body = car.GetComponent<hw::Rigidbody>();
    RaceScene::Put(car, -3, 30);
    race.engine.Frames(3);
    EXPECT_TRUE(body->isKinematic);
    // The hold is not a short pause that runs out by itself: a full second later the body is still
    // kinematic.
    race.Seconds(1.0f);
    EXPECT_TRUE(body->isKinematic) << "waits while inside";
    // Lifting the zone to a height of 20 ends the overlap although the car has not moved, which a
    // held car could not do by itself.
    zone.transform().localPosition = {-3, 20, 30};
    race.engine.Frames(3);
    EXPECT_FALSE(body->isKinematic);
}

TEST(Opponents, TheFinishLineRecordsItsPlaceOnceAndStopsItsEngine) {
    RaceMode race;
    struct Crossing {
        bool right;
        int wantPlace;
    };
    race.ui().PlayerPosint = 1;  // the player is across already
    // The player's 1 makes the right car 2 and the left car 3. The third entry sends the right car
    // across again, and it has to keep 2 instead of getting 4.
    for (const Crossing& c : std::vector<Crossing>{{true, 2}, {false, 3}, {true, 2}}) {
        RaceScene::Put(race.opponent(c.right), c.right ? 3.0f : -3.0f, RaceScene::FinishZ);
        race.engine.Frames(3);
        // Moving 8 back ends the overlap with the line, so the next placement on it is a new
        // entry.
        RaceScene::Put(race.opponent(c.right), c.right ? 3.0f : -3.0f, RaceScene::FinishZ - 8);
        race.engine.Frames(3);
        EXPECT_EQ(c.right ? race.ui().RightsidecarPosiIndex : race.ui().leftsidecarPosiIndex, c.wantPlace);
    }
    EXPECT_EQ(race.ui().PlayerPosint, 3) << "the second crossing of the right opponent changed nothing";
    for (bool side : {false, true}) {
        EXPECT_TRUE(race.rules(side).ClearCheck);
        // Two things stop the car: the drag slows the rolling body, and the engine no longer
        // drives it.
        EXPECT_FLOAT_EQ(race.opponent(side).GetComponent<hw::Rigidbody>()->drag, 2.0f);
        EXPECT_FALSE(race.opponent(side).GetComponent<highwire::VehicleController>()->engineRunning());
    }
}

}  // namespace

namespace {

// With the race screen running its own start: the opponents are held through the intro and the
// count-down and released at GO, 9.5 s after the scene starts.
TEST(Opponents, TheRaceScreenReleasesThemAtGo) {
    race_test::RaceScene race(3);
    // Set before Load, so that the scene already starts with the race screen's own start.
    race.runRaceScreen = true;
    race.Save(1, 2, 0);
    // The log is kept quiet during the long run and switched on again before the last checks, so
    // that later tests log as usual.
    hw::PlatformLog::SetQuiet(true);
    race.Load();
    // True once both cars are released, so the check after GO fails if either is still held.
    auto released = [&] {
        return race.handler().LeftSideOponet->GetComponent<highwire::VehicleController>()->ControlEnabled &&
               race.handler().RightSideOponent->GetComponent<highwire::VehicleController>()->ControlEnabled;
    };
    // The two waits enclose the release at 9.5 s: at 9.3 s the cars are still held, at 9.6 s they
    // are free.
    race.Seconds(9.3f);
    EXPECT_FALSE(released());
    race.Seconds(0.3f);
    hw::PlatformLog::SetQuiet(false);
    EXPECT_TRUE(released());
    EXPECT_EQ(highwire::_UIManager::instance(), &race.ui());
}

}  // namespace
