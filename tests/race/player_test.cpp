/*
 * Takes the player's car over the triggers of a track and checks what each one changes on the car,
 * the race screen and the scene. The tests put the car on a trigger, run a few frames so that the
 * overlap is reported, then read the results or wait for the delayed steps. A fall or a crash can
 * remove the car, so the tests concerned hold it by a handle that turns empty on destruction. The
 * race screen and the race setup keep what outlasts a car: coins, the place counter, the respawn
 * point and the forgiveness already used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/log.h"
#include "race_fixture.h"

namespace {

using highwire::_Player;
using race_test::RaceScene;

// Mode 0 runs without opponents, so the player is the first to reach the line and takes place 1.
struct SoloRace : RaceScene {
    SoloRace() {
        Save(0, 2, 1);
        Load();
    }
};

TEST(PlayerCar, StartMakesItTheCurrentCarAndHandsItsBrakeLightAndThePodiumToTheRaceScreen) {
    SoloRace race;
    ASSERT_TRUE(race.player());
    EXPECT_EQ(_Player::instance(), race.player());
    EXPECT_EQ(race.ui().BrakeMat, race.player()->BrakeMats);
    // Places count from 1 and are used as the index, so three places need four entries.
    ASSERT_GE(race.ui().CarPosition.size(), 4u);
    auto* end = race.handler().EndSceneObj.get();
    // Place 1 is child 2 of the finish scene, place 2 is child 3 and place 3 is child 4.
    for (size_t place = 1; place <= 3; ++place)
        EXPECT_EQ(race.ui().CarPosition[place].get(),
                  end->GetChild(place + 1)->GetComponent<highwire::CarPositions>());
}

TEST(PlayerCar, GiftsAddThirtyEachAndLeaveTheirPickUpEffectInTheWorld) {
    SoloRace race;
    auto* level = race.level();
    struct Step {
        float z;
        int coins;
    };
    // The second pass over the first gift finds it gone.
    for (const Step& step :
         std::vector<Step>{{RaceScene::GiftZ[0], 30}, {RaceScene::GiftZ[1], 60}, {RaceScene::GiftZ[0], 60}}) {
        RaceScene::Put(*race.car(), 0, step.z);
        race.engine.Frames(3);
        EXPECT_EQ(race.ui().CoinsGetWithchest, step.coins) << "at z " << step.z;
    }
    for (int g = 0; g < 2; ++g) {
        auto* gift = level->FindChild("Gift" + std::to_string(g));
        EXPECT_FALSE(gift->activeSelf());
        // The effect has to leave the gift before the gift is switched off, or it would be hidden
        // along with its parent.
        EXPECT_EQ(gift->childCount(), 0u) << "the pick-up effect left the gift";
    }
    // Two effects are in the world by now. The one found is that of the first gift, standing where
    // the gift was.
    auto* effect = race.engine.Find("PickUp");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_NEAR(effect->transform().position().z, RaceScene::GiftZ[0], 1e-4f);
}

TEST(PlayerCar, ACheckpointCountsOnceAndBecomesTheRespawnPoint) {
    SoloRace race;
    auto& setup = race.handler();
    // Until a checkpoint is taken, the start marker is the place to respawn.
    EXPECT_EQ(setup.PlayerLastCheckpoint->name, "StartRespawn");
    RaceScene::Put(*race.car(), 0, RaceScene::CheckpointZ[0]);
    race.engine.Frames(3);
    EXPECT_EQ(setup.PlayerLastCheckpoint->name, "Checkpoint0");
    EXPECT_FALSE(race.level()->FindChild("Checkpoint0")->FindChild("CheckPoint")->activeSelf());
    EXPECT_EQ(setup.PickCheckPoint->playCount(), 1);

    // After the second checkpoint the car goes back to the first. The respawn point must not move
    // back with it, and the sound count has to stay at 2 where a repeat would make it 3.
    RaceScene::Put(*race.car(), 0, RaceScene::CheckpointZ[1]);
    race.engine.Frames(3);
    RaceScene::Put(*race.car(), 0, RaceScene::CheckpointZ[0]);  // back over the first one: nothing
    race.engine.Frames(3);
    EXPECT_EQ(setup.PlayerLastCheckpoint->name, "Checkpoint1");
    EXPECT_EQ(setup.PickCheckPoint->playCount(), 2);
}

TEST(PlayerCar, ASecondFinishTriggerChangesNothing) {
    SoloRace race;
    auto* car = race.car();
    RaceScene::Put(*car, 0, RaceScene::FinishZ);
    race.engine.Frames(2);
    auto* p = race.player();
    EXPECT_TRUE(p->ClearCheck);
    EXPECT_EQ(race.ui().PlayerPosint, 1);
    EXPECT_TRUE(race.handler().EndSceneObj->activeSelf());
    EXPECT_TRUE(race.handler().Confettiparticle->activeSelf());
    EXPECT_FLOAT_EQ(car->GetComponent<hw::Rigidbody>()->drag, 5.0f);
    EXPECT_FALSE(car->GetComponent<highwire::VehicleController>()->engineRunning());

    // Ten back from the line ends the overlap, so that the next placement enters the trigger anew.
    RaceScene::Put(*car, 0, RaceScene::FinishZ - 10);
    race.engine.Frames(2);
    RaceScene::Put(*car, 0, RaceScene::FinishZ);
    race.engine.Frames(2);
    EXPECT_EQ(race.ui().PlayerPosint, 1);
    // A second entry that was accepted would have scheduled its own sequence and left two calls
    // waiting.
    EXPECT_EQ(race.engine.pendingCallCount(), 1u) << "one finish sequence pending";
}

// The finish sequence: 2.7 s after the line the car goes, the finish scenery and the podium come up and
// the driving camera is switched off; in the race mode children 0 and 1 follow 3 s later.
TEST(PlayerCar, FinishSequenceRunsAtTwoPointSevenSecondsAfterTheLine) {
    for (int mode : {0, 1}) {
        RaceScene race;
        race.Save(mode, 2, 2);
        race.Load();
        auto* car = race.car();
        auto* end = race.handler().EndSceneObj.get();
        RaceScene::Put(*car, 0, RaceScene::FinishZ);
        // The times below count from the moment ClearCheck turns true, which marks the crossing.
        ASSERT_TRUE(race.RunUntil([&] { return race.player()->ClearCheck; })) << "mode " << mode;
        // 2.6 s is just short of the step at 2.7 s; the 0.15 s added below bring the clock to 2.75
        // s, just past it.
        race.Seconds(2.6f);
        EXPECT_TRUE(car->activeSelf());
        EXPECT_FALSE(end->GetChild(2)->activeSelf());
        race.Seconds(0.15f);
        EXPECT_FALSE(car->activeSelf()) << "deactivated";
        EXPECT_FALSE(car->destroyed()) << "not destroyed";
        // In mode 1 all the listed children come up, in mode 0 just 2, 3, 4, 6 and 10. Child 5
        // stays off in both and is checked by itself.
        for (int child : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12})
            EXPECT_EQ(end->GetChild(child)->activeSelf(),
                      mode == 1 || (child != 7 && child != 8 && child != 9 && child != 11 && child != 12))
                << "mode " << mode << " child " << child;
        EXPECT_FALSE(end->GetChild(5)->activeSelf());
        EXPECT_FALSE(race.ui().MainCamera->GetComponent<hw::Camera>()->enabled());
        EXPECT_FALSE(race.ui().Fadeinout->activeSelf());
        EXPECT_TRUE(race.ui().onetimecheckComFailed) << "the podium stopped the clock";
        // The outer 2 is the podium of place 1 and the inner 2 is the car standing on it.
        EXPECT_TRUE(end->GetChild(2)->GetChild(2)->activeSelf()) << "place 1 shows car 2";
        if (mode == 1) {
            EXPECT_FALSE(race.handler().LeftSideOponet->activeSelf());
            EXPECT_FALSE(race.handler().RightSideOponent->activeSelf());
        }
        race.Seconds(2.8f);  // 5.55 s after the line
        // The second step is due 3 s after the first, at 5.7 s. Nothing shows at 5.55 s, and at
        // 5.75 s children 0 and 1 come up in mode 1 alone.
        EXPECT_FALSE(end->GetChild(0)->activeSelf());
        race.Seconds(0.2f);
        EXPECT_EQ(end->GetChild(0)->activeSelf(), mode == 1);
        EXPECT_EQ(end->GetChild(1)->activeSelf(), mode == 1);
        race.Seconds(2.8f);  // 8.55 s
        EXPECT_FALSE(race.ui().MissionClearDialog->activeSelf());
        // Brings the clock to 8.75 s, just past the moment when the results open, which is the
        // same in both modes.
        race.Seconds(0.2f);
        EXPECT_TRUE(race.ui().MissionClearDialog->activeSelf()) << "results 8.7 s after the line";
    }
}

// Falls by how much of the run's forgiveness is left.
TEST(PlayerCar, FallsGiveTheFreeRespawnThenTheReviveOfferThenTheFailedScreen) {
    struct Case {
        const char* name;
        bool freeRespawnUsed, reviveUsed;
        bool wantNotice, wantRevive, wantFailed, wantNewCar;
    };
    // Each case expects exactly one of the three answers, and the free respawn is the one that
    // leads to a new car.
    const std::vector<Case> cases = {
        {"first fall", false, false, true, false, false, true},
        {"free respawn used", true, false, false, true, false, false},
        {"revive used too", true, true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SoloRace race;
        // Setting the two flags by hand takes the place of the earlier falls that would have used
        // them up.
        race.handler().Givelifecheck = c.freeRespawnUsed;
        race.ui().ReviveCheck = c.reviveUsed;
        race.ui().SpeedParticles->SetActive(true);
        // A handle and not a pointer, because the car may be destroyed below; the handle then
        // tests as empty where a pointer would dangle.
        hw::Handle<hw::GameObject> old = race.car();
        RaceScene::Drop(*old);
        race.engine.Frames(2);
        EXPECT_FALSE(race.ui().RespawnBtn->interactable) << c.name;
        EXPECT_FALSE(race.ui().SpeedParticles->activeSelf()) << c.name;
        EXPECT_EQ(race.ui().GiveLivePanel->activeSelf(), c.wantNotice) << c.name;
        EXPECT_EQ(race.ui().ReviveDialog->activeSelf(), c.wantRevive) << c.name;
        EXPECT_EQ(race.ui().GameOverDialog->activeSelf(), c.wantFailed) << c.name;
        // Holds in all three cases: the first fall uses up the free respawn, and the later falls
        // leave the flag set.
        EXPECT_TRUE(race.handler().Givelifecheck) << c.name;
        if (!c.wantNewCar) {
            EXPECT_FALSE(old) << c.name << ": the car is removed at once";
            // Twice the 0.5 s that a free respawn takes, so a new car spawned by mistake would be
            // there by now.
            race.Seconds(1.0f);
            EXPECT_FALSE(race.handler().SpawnCar) << c.name;
            continue;
        }
        // The falling car stays 0.5 s; the new one stands at the respawn point before the old one goes.
        race.Seconds(0.4f);
        EXPECT_TRUE(old);
        EXPECT_EQ(race.car(), old.get());
        // The clock is now at 0.55 s, past the change of cars at 0.5 s.
        race.Seconds(0.15f);
        EXPECT_FALSE(old);
        ASSERT_TRUE(race.car());
        const glm::vec3 at = race.car()->transform().position();
        const glm::vec3 respawn = race.handler().PlayerLastCheckpoint->transform().position();
        EXPECT_NEAR(at.x, respawn.x, 0.05f);
        EXPECT_NEAR(at.z, respawn.z, 0.05f);
        EXPECT_EQ(race.ui().RespawnLife->text, "1/2");
        // The new car starts while the old one still exists, so the old one's removal must not
        // clear the current player.
        EXPECT_EQ(_Player::instance(), race.player());
    }
}

// A car dropping through two fall zones falls once: the second zone must not open the revive offer.
TEST(PlayerCar, OnlyTheFirstFallOfACarCounts) {
    SoloRace race;
    auto* level = race.level();
    // The second box is centred at a height of -30 and is 400 wide and long, so the falling car
    // cannot drift past its sides.
    race_test::TriggerBox(*level, "SecondFallZone", "GameOver", {0, -30, 60}, {400, 10, 400});
    RaceScene::Drop(*race.car());
    race.Seconds(1.0f);
    // By the second zone the free respawn is already used, so counting that fall would be answered
    // with the revive offer.
    EXPECT_FALSE(race.ui().ReviveDialog->activeSelf());
    EXPECT_EQ(race.ui().lifecheck, 1);
    ASSERT_TRUE(race.car());
}

TEST(PlayerCar, ACrashShowsTheWreckAndRemovesTheCar) {
    SoloRace race;
    race.ui().SpeedParticles->SetActive(true);
    hw::Handle<hw::GameObject> car = race.car();
    hw::Handle<hw::GameObject> wreck = race.player()->DestroyCar;
    // The flag keeps the news that the wreck was shown, so the check after the run does not have
    // to look at the wreck itself.
    bool wreckShown = false;
    wreck->AddComponent<race_test::EnableProbe>(&wreckShown);
    race.level()->FindChild("Hazard")->SetActive(true);
    // The run-up of 2.2 at a speed of 15 takes about 0.15 s, so the hit falls well inside the half
    // second that follows.
    RaceScene::Put(*car, 0, RaceScene::HazardZ - 2.2f);
    car->GetComponent<hw::Rigidbody>()->SetVelocity({0, 0, 15});
    race.Seconds(0.5f);
    EXPECT_TRUE(wreckShown);
    EXPECT_FALSE(car);
    EXPECT_FALSE(race.ui().RespawnBtn->interactable);
    EXPECT_FALSE(race.ui().SpeedParticles->activeSelf());
}

TEST(PlayerCar, UnfreezeTriggersLiftTheLocksAndTheRotationOneSetsATemporaryDrag) {
    SoloRace race;
    auto* body = race.car()->GetComponent<hw::Rigidbody>();
    auto* level = race.level();
    race_test::TriggerBox(*level, "UnFreeze", "UnFreeze", {0, 1, 30}, {12, 2, 1});
    race_test::TriggerBox(*level, "UnFreezeRotation", "UnFreezeRotation", {0, 1, 50}, {12, 2, 1});

    // One rotation lock and one position lock, so that lifting just one kind would show.
    body->constraints = hw::RigidbodyConstraints::FreezeRotationY | hw::RigidbodyConstraints::FreezePositionX;
    const float dragBefore = body->drag;
    RaceScene::Put(*race.car(), 0, 30);
    race.engine.Frames(3);
    EXPECT_EQ(body->constraints, hw::RigidbodyConstraints::None);
    // The plain trigger leaves the drag alone; the temporary drag belongs to the rotation trigger
    // tested next.
    EXPECT_FLOAT_EQ(body->drag, dragBefore);

    body->constraints = hw::RigidbodyConstraints::FreezeRotation;
    RaceScene::Put(*race.car(), 0, 50);
    race.engine.Frames(3);
    EXPECT_EQ(body->constraints, hw::RigidbodyConstraints::None);
    EXPECT_FLOAT_EQ(body->drag, 0.6f);
    // The drag of 0.6 lasts 2 s: it is still there after 1.9 s and down to 0.01 after 2.1 s.
    race.Seconds(1.9f);
    EXPECT_FLOAT_EQ(body->drag, 0.6f);
    race.Seconds(0.2f);
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
}

TEST(PlayerCar, ResetPosLiftsTheCarAndMovesItFiveAlongZ) {
    SoloRace race;
    auto* car = race.car();
    // Turned by 90 degrees, the car no longer faces along world z, so a move along its own forward
    // direction would show up in x.
    car->transform().SetRotation(hw::EulerDegrees({0, 90, 0}));
    const glm::vec3 before = car->transform().position();
    race.player()->ResetPos();
    const glm::vec3 after = car->transform().position();
    EXPECT_NEAR(after.x - before.x, 0.0f, 1e-5f) << "world z, whatever way the car faces";
    EXPECT_NEAR(after.y - before.y, 2.0f, 1e-5f);
    EXPECT_NEAR(after.z - before.z, 5.0f, 1e-5f);
    EXPECT_EQ(race.player()->poste.get(), car);
}

TEST(PlayerCar, SoloLevelOneLocksTurningOnEveryCarItSpawns) {
    // The lock is expected in both modes, so the mode played does not decide it.
    for (int mode : {0, 1}) {
        RaceScene race;
        race.Save(mode, 1, 0, /*soloLevel=*/1);
        race.Load();
        // The lock sits on the body, and each new car brings its own. A lock set once at the start
        // of the scene would be missing on the second car.
        for (int spawn = 0; spawn < 2; ++spawn) {
            auto* body = race.car()->GetComponent<hw::Rigidbody>();
            EXPECT_TRUE(hw::HasFlag(body->constraints, hw::RigidbodyConstraints::FreezeRotationY))
                << "mode " << mode << " spawn " << spawn;
            race.engine.Destroy(race.car());
            race.handler().SpawnPlayer();
            race.engine.Frames(1);
        }
    }
}

// The guided prompts of a first race start from track triggers: nitro at once, steering 2 s later.
TEST(PlayerCar, TutorialTriggersStartThePromptsAndGoAway) {
    RaceScene race;
    race.Save(0, 2, 0);
    race.prefs->SetInt(highwire::keys::OneTimeTutorial, 0);
    race.Load();
    // Written again after the load, so that the key is 0 both when the scene starts and when the
    // car reaches the triggers, whatever the start did with it.
    race.prefs->SetInt(highwire::keys::OneTimeTutorial, 0);
    auto& nos = race_test::TriggerBox(*race.level(), "NosPrompt", "NosTutorial", {0, 1, 20}, {12, 2, 1});
    auto& slide =
        race_test::TriggerBox(*race.level(), "SlidePrompt", "SlideTutorial", {0, 1, 50}, {12, 2, 1});
    RaceScene::Put(*race.car(), 0, 20);
    // The trigger switching itself off is the sign that it was taken, and it keeps the prompt from
    // starting twice.
    ASSERT_TRUE(race.RunUntil([&] { return !nos.activeSelf(); }, 10));
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.1f);
    EXPECT_TRUE(race.ui().NosBtnT->activeSelf());
    race.engine.time.timeScale = 1.0f;  // as the nitro press does

    RaceScene::Put(*race.car(), 0, 50);
    ASSERT_TRUE(race.RunUntil([&] { return !slide.activeSelf(); }, 10));
    // The two waits enclose the delay of 2 s: at 1.9 s time still runs at full speed, at 2.1 s it
    // is slowed to a tenth and the picture is up.
    race.Seconds(1.9f);
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(race.ui().SliderTutorialimg->activeSelf());
    race.Seconds(0.2f);
    EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.1f);
    EXPECT_TRUE(race.ui().SliderTutorialimg->activeSelf());
}

TEST(PlayerCar, ASpeedZoneSwitchesOnTheSpeedEffect) {
    SoloRace race;
    race_test::TriggerBox(*race.level(), "SpeedZone", "SpeedParticles", {0, 1, 30}, {12, 2, 1});
    // Switched off first, so that the check cannot pass on an effect that was already showing.
    race.ui().SpeedParticles->SetActive(false);
    RaceScene::Put(*race.car(), 0, 30);
    race.engine.Frames(3);
    EXPECT_TRUE(race.ui().SpeedParticles->activeSelf());
}

TEST(PlayerCar, GiveLifeBringsTheCameraBackClearsALeftoverWreckAndRespawns) {
    SoloRace race;
    auto* camera = race.ui().MainCamera->GetComponent<hw::Camera>();
    camera->SetEnabled(false);
    // Carries the tag of a player's wreck but belongs to no car, which makes it the one to be
    // cleared away.
    auto& leftover = race.engine.CreateObject("OldWreck");
    leftover.SetTag("PlayerDestroyCar");
    hw::Handle<hw::GameObject> wreck = &leftover;
    hw::Handle<hw::GameObject> old = race.car();
    race.player()->GiveLife();
    // One frame lets the removal and the start of the new car finish before the checks.
    race.engine.Frame();
    EXPECT_TRUE(camera->enabled());
    EXPECT_FALSE(wreck);
    EXPECT_TRUE(old) << "the caller removes the old car";
    ASSERT_TRUE(race.car());
    // Both cars exist at this point, so the current car has to be the new one and not the one
    // GiveLife was called on.
    EXPECT_NE(race.car(), old.get());
    EXPECT_TRUE(race.player()->DestroyCar) << "the new car's own wreck is untouched";
}

}  // namespace
