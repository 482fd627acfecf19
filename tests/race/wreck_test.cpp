/*
 * Follows a crash from slow motion to its outcome, then checks the respawn and revive rules and,
 * on their own, the timed parts: wreck pieces, finish cars, the star row and the revive countdown.
 * The race tests use the full race screen on solo level 2 and let it run to 12 seconds before
 * acting; the others build a bare engine with only the objects they need. Time moves only when
 * frames are run, 60 to the second, so most checks stand in pairs just before and just after the
 * moment something is due.
 */
#include <gtest/gtest.h>

#include "race/wreck_pieces.h"
#include "race_screen_fixture.h"

namespace race_screen_test {
namespace {

namespace keys = highwire::keys;

TEST(PlayerWreck, ACrashRunsSlowMotionThenTheNoticeThenTheOutcome) {
    enum class Outcome { NewCar, ReviveOffer, FailedScreen };
    struct Case {
        bool freeUsed;
        bool reviveUsed;
        Outcome outcome;
    };
    // The free life is considered first: while it is unused, a new car comes whatever the revive
    // flag says. Once it is used, the flag decides between the offer and the failed screen.
    for (const Case& c : {Case{false, false, Outcome::NewCar}, Case{false, true, Outcome::NewCar},
                          Case{true, false, Outcome::ReviveOffer}, Case{true, true, Outcome::FailedScreen}}) {
        SCOPED_TRACE(testing::Message() << "free used " << c.freeUsed << ", revive used " << c.reviveUsed);
        // A new race for each case, so no time scale, flag or dialog carries over.
        RaceScreen race;
        race.Save(0, 2);
        race.Load();
        // Has to come before the slow motion set below, as this wait follows the scaled clock.
        race.UntilTime(12);
        auto& ui = race.ui();
        race.handler().Givelifecheck = c.freeUsed;
        ui.ReviveCheck = c.reviveUsed;
        race.engine.time.timeScale = 0.1f;  // a slow-motion prompt was on
        race.CrashCar();

        auto* wreck = race.engine.FindWithTag("PlayerDestroyCar");
        ASSERT_NE(wreck, nullptr);
        EXPECT_EQ(wreck->parent(), nullptr);
        // The crash sets its own scale of 0.2; it neither keeps the earlier 0.1 nor multiplies the
        // two.
        EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.2f);
        EXPECT_FALSE(race.MainCameraComponent()->enabled());
        // 1.45 s is 87 frames and the next 0.1 s is 6, so normal speed must return at about 1.5 s
        // of real time. Counted on the slowed clock, the same 1.5 s would take 7.5 s.
        race.Seconds(1.45);
        EXPECT_FLOAT_EQ(race.engine.time.timeScale, 0.2f);
        EXPECT_NE(race.engine.FindWithTag("PlayerDestroyCar"), nullptr);  // it outlives the car
        race.Seconds(0.1);
        EXPECT_FLOAT_EQ(race.engine.time.timeScale, 1.0f);

        race.Seconds(1.9);  // 3.45 s
        EXPECT_FALSE(RaceScreen::Active(ui.GiveLivePanel));
        race.Seconds(0.1);  // 3.55 s
        // The notice, due at about 3.5 s, appears only when the crash is about to spend the free
        // life.
        EXPECT_EQ(RaceScreen::Active(ui.GiveLivePanel), !c.freeUsed);
        race.Seconds(0.9);  // 4.45 s
        // Just before 4.5 s nothing is decided yet: no car, no camera, no dialog.
        EXPECT_EQ(race.Car(), nullptr);
        EXPECT_FALSE(race.MainCameraComponent()->enabled());
        EXPECT_FALSE(RaceScreen::Active(ui.ReviveDialog));
        EXPECT_FALSE(RaceScreen::Active(ui.GameOverDialog));
        race.Seconds(0.1);  // 4.55 s
        // The outcome, the return of the camera and the removal of the wreck all fall between the
        // same two checks.
        EXPECT_TRUE(race.MainCameraComponent()->enabled());
        EXPECT_EQ(race.engine.FindWithTag("PlayerDestroyCar"), nullptr);
        EXPECT_EQ(race.Car() != nullptr, c.outcome == Outcome::NewCar);
        EXPECT_EQ(RaceScreen::Active(ui.ReviveDialog), c.outcome == Outcome::ReviveOffer);
        EXPECT_EQ(RaceScreen::Active(ui.GameOverDialog), c.outcome == Outcome::FailedScreen);
        // True in all four cases: either it was set at the start or the new car has just spent it.
        EXPECT_TRUE(race.handler().Givelifecheck);
        if (c.outcome == Outcome::NewCar) {
            EXPECT_EQ(RaceScreen::Text(ui.RespawnLife), "1/2");
        }
        race.Seconds(3);
        EXPECT_FALSE(RaceScreen::Active(ui.GiveLivePanel));
    }
}

TEST(Respawn, TheRespawnButtonCountsEveryRespawnOfTheRun) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    auto& ui = race.ui();
    struct Step {
        const char* label;
        bool buttonOn;
        bool freeUsed;
    };
    // The first respawn leaves the free life unspent, unlike a crash; the second spends it and
    // turns the button off. The third goes past the disabled button by calling the method
    // directly, and still gives a car while the label stays at "2/2".
    for (const Step& s : {Step{"1/2", true, false}, Step{"2/2", false, true}, Step{"2/2", false, true}}) {
        // Used only for comparing addresses later, because the old car may be gone by then.
        auto* before = race.Car();
        ui.ReSpawn();
        race.engine.Frame();
        EXPECT_EQ(RaceScreen::Text(ui.RespawnLife), s.label);
        EXPECT_EQ(ui.RespawnBtn->interactable, s.buttonOn);
        EXPECT_EQ(race.handler().Givelifecheck, s.freeUsed);
        ASSERT_NE(race.Car(), nullptr);
        EXPECT_NE(race.Car(), before);
    }
    // The counter goes on to 3 although the label stops at 2.
    EXPECT_EQ(ui.lifecheck, 3);
    EXPECT_EQ(race.engine.FindGameObjectsWithTag("Player").size(), 1u);
}

TEST(Revive, TheRevivedCarCancelsTheFailedScreen) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    auto& ui = race.ui();
    // With the free life marked as used and no revive taken, the crash leads to the revive offer,
    // due at about 4.5 s.
    race.handler().Givelifecheck = true;
    race.CrashCar();
    race.Seconds(4.6);
    ASSERT_TRUE(RaceScreen::Active(ui.ReviveDialog));
    ui.PlayerSpawn();
    EXPECT_TRUE(ui.ReviveCheck);
    EXPECT_FALSE(RaceScreen::Active(ui.ReviveDialog));
    EXPECT_TRUE(race.MainCameraComponent()->enabled());
    // Ends 10.6 s after the crash. The next test shows that an unanswered offer has become the
    // failed screen by 10 s, so the wait is long enough to catch one that was not cancelled.
    race.Seconds(6);
    EXPECT_FALSE(RaceScreen::Active(ui.GameOverDialog));
    EXPECT_NE(race.Car(), nullptr);
}

TEST(Revive, ARewardAfterTheOfferRanOutLeavesTheRunOver) {
    RaceScreen race;
    race.Save(0, 2);
    race.Load();
    race.UntilTime(12);
    auto& ui = race.ui();
    race.handler().Givelifecheck = true;
    race.CrashCar();
    race.Seconds(10);
    ASSERT_TRUE(RaceScreen::Active(ui.GameOverDialog));
    // A late reward must change nothing: no car appears, and the revive is not marked as used.
    ui.PlayerSpawn();
    race.engine.Frame();
    EXPECT_EQ(race.Car(), nullptr);
    EXPECT_FALSE(ui.ReviveCheck);
}

// A wreck root with one piece that falls freely from 5 m up.
struct WreckWithPiece {
    hw::Engine engine;
    hw::GameObject* wreck = nullptr;
    hw::GameObject* piece = nullptr;
    WreckWithPiece() {
        wreck = &engine.CreateObject("Wreck");
        // Hidden before the piece is added, so that the piece's timer starts only when a test
        // shows the wreck.
        wreck->SetActive(false);
        piece = &wreck->AddChild("Door");
        piece->transform().localPosition = {2, 5, 1};
        piece->transform().localRotation = hw::EulerDegrees({0, 30, 0});
        piece->AddComponent<hw::BoxCollider>().size = {1, 1, 0.1f};
        piece->AddComponent<hw::Rigidbody>();
        piece->AddComponent<highwire::DestroyObj>();
    }
    float y() const { return piece->transform().position().y; }
    void Seconds(double s) { engine.Frames(static_cast<int>(std::lround(s * 60.0))); }
};

// Each enabling starts its own six-second timer, and hiding the wreck does not cancel one that is
// running. With enablings at 0 s and 2 s, the resets are due at 6 s and 8 s.
TEST(WreckPieces, APieceIsBackSixSecondsAfterEachEnabling) {
    WreckWithPiece w;
    w.wreck->SetActive(true);
    auto* piece = w.piece->GetComponent<highwire::DestroyObj>();
    EXPECT_EQ(piece->originalPosition, glm::vec3(2, 5, 1));
    w.piece->GetComponent<hw::Rigidbody>()->SetVelocity({8, 6, 0});  // thrown by the blast
    w.Seconds(1);
    w.wreck->SetActive(false);
    w.Seconds(1);
    w.wreck->SetActive(true);  // shown again 2 s after the first time
    // 1 + 1 + 3.95 makes 5.95 s since the first enabling, so the piece is still far below.
    w.Seconds(3.95);
    EXPECT_LT(w.y(), 0.0f);
    w.Seconds(0.1);  // 6.05 s after the first enabling
    // The narrow margin also shows that the speed was cleared: a piece still falling at tens of
    // metres per second would be metres away within 0.05 s.
    EXPECT_NEAR(w.y(), 5.0f, 0.1f);
    EXPECT_NEAR(w.piece->transform().position().x, 2.0f, 0.1f);
    // The dot product of two unit quaternions is 1 when they describe the same rotation.
    EXPECT_NEAR(glm::dot(w.piece->transform().rotation(), hw::EulerDegrees({0, 30, 0})), 1.0f, 1e-3f);
    w.Seconds(1.85);
    EXPECT_LT(w.y(), 0.0f);
    w.Seconds(0.1);  // 8.0 s: 6 s after the second enabling
    EXPECT_NEAR(w.y(), 5.0f, 0.1f);
    w.Seconds(5);
    EXPECT_LT(w.y(), -50.0f);  // no third reset
}

TEST(WreckPieces, TheResetAlsoRunsWhileThePieceIsHidden) {
    WreckWithPiece w;
    w.wreck->SetActive(true);
    w.Seconds(2);
    w.wreck->SetActive(false);
    const float hiddenAt = w.y();
    EXPECT_LT(hiddenAt, 0.0f);
    w.Seconds(4.1);
    EXPECT_FALSE(w.piece->activeInHierarchy());
    // The margin is far tighter than in the test above, because a hidden piece does not start
    // falling again after its reset.
    EXPECT_NEAR(w.y(), 5.0f, 1e-4f);
}

TEST(WreckPieces, AnOpponentWreckFreesItselfAndHidesAfterFiveSeconds) {
    hw::Engine engine;
    auto& car = engine.CreateObject("Opponent");
    car.transform().localPosition = {10, 0, 3};
    auto& wreck = car.AddChild("Wreck");
    wreck.transform().localPosition = {0, 1, 0};
    wreck.AddComponent<highwire::CarExplosion>();
    wreck.SetActive(false);
    // The second round starts with a wreck that has no parent any more; it must keep its place and
    // hide again on a new timer.
    for (int shown = 0; shown < 2; ++shown) {
        wreck.SetActive(true);
        EXPECT_EQ(wreck.parent(), nullptr);
        // World position survives the release from the car: (10, 0, 3) plus the local (0, 1, 0).
        EXPECT_EQ(wreck.transform().position(), glm::vec3(10, 1, 3));
        // 297 frames are 4.95 s, and 6 more make 5.05 s.
        engine.Frames(297);
        EXPECT_TRUE(wreck.activeSelf());
        engine.Frames(6);
        EXPECT_FALSE(wreck.activeSelf());
    }
}

TEST(WreckPieces, AFinishCarHitByAHazardIsReplacedByItsWreck) {
    hw::Engine engine;
    auto& hazard = engine.CreateObject("Hammer");
    hazard.SetTag("Hurdles");
    hazard.AddComponent<hw::BoxCollider>().size = {10, 1, 10};
    // The same box as the hazard but without the tag, so only the tag can explain why one car is
    // wrecked and the other is not.
    auto& floor = engine.CreateObject("Floor");
    floor.transform().localPosition = {40, 0, 0};
    floor.AddComponent<hw::BoxCollider>().size = {10, 1, 10};

    auto make = [&](const char* name, glm::vec3 at) {
        auto& car = engine.CreateObject(name);
        car.transform().localPosition = at;
        car.AddComponent<hw::BoxCollider>().size = {1.8f, 1, 4};
        car.AddComponent<hw::Rigidbody>();
        auto& wreck = car.AddChild("Wreck");
        wreck.AddComponent<highwire::_DestroyCarExplosion>();
        wreck.SetActive(false);
        car.AddComponent<highwire::EndingcarDestroy>().DestroyCar = &wreck;
        // Returns the wreck and not the car, since the car may be destroyed; the handle shows
        // whether the wreck survived.
        return hw::Handle<hw::GameObject>(&wreck);
    };
    auto hit = make("HitCar", {0, 2, 0});
    auto spared = make("SparedCar", {40, 2, 0});
    // Each car has 1 m to fall, about 0.45 s or 27 frames, so 90 frames leave ample time for the
    // contact.
    engine.Frames(90);
    EXPECT_EQ(engine.Find("HitCar"), nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->activeSelf());
    EXPECT_EQ(hit->parent(), nullptr);
    ASSERT_NE(engine.Find("SparedCar"), nullptr);
    EXPECT_FALSE(spared->activeSelf());
}

TEST(StarRow, LightsTheStarsOneAfterAnotherAndEnds) {
    struct Case {
        int ea;
    };
    for (int ea : {1, 2, 3}) {
        hw::Engine engine;
        auto& row = engine.CreateObject("Stars");
        // Off while it is being filled, since the row starts when it is enabled and needs delay,
        // ea and the stars by then.
        row.SetActive(false);
        auto& fx = row.AddComponent<highwire::starFxController>();
        fx.delay = 0.5f;
        for (int i = 0; i < 3; ++i) {
            auto& star = row.AddChild("Star" + std::to_string(i));
            star.SetActive(false);
            fx.starFX.push_back(&star);
        }
        engine.Frames(10);
        fx.ea = ea;
        row.SetActive(true);
        auto lit = [&] {
            int n = 0;
            for (auto& s : fx.starFX) n += s->activeSelf() ? 1 : 0;
            return n;
        };
        // The first star lights at once and each further one half a second, 30 frames, later. The
        // checks fall at frames 1, 30, 32 and 62, and min() caps the expected number at ea.
        engine.Frame();
        EXPECT_EQ(lit(), 1) << ea;
        engine.Frames(29);
        EXPECT_EQ(lit(), std::min(ea, 1)) << ea;
        engine.Frames(2);
        EXPECT_EQ(lit(), std::min(ea, 2)) << ea;
        engine.Frames(30);
        EXPECT_EQ(lit(), std::min(ea, 3)) << ea;
        // Two more seconds show that the row stops at ea and does not start over.
        engine.Frames(120);
        EXPECT_EQ(lit(), ea);
        EXPECT_TRUE(fx.isEnd);
        EXPECT_EQ(fx.currentEa, 0);
        EXPECT_EQ(highwire::starFxController::instance(), &fx);
    }
}

TEST(ReviveCount, CountsFiveToOneASecondApartThenKeepsOne) {
    hw::Engine engine;
    auto& label = engine.CreateObject("Count");
    auto& text = label.AddComponent<hw::Text>();
    label.AddComponent<highwire::ReviveCounter>();
    std::vector<std::string> shown;
    for (int second = 0; second < 8; ++second) {
        // Samples after the first frame of each second; the 59 frames below complete it. Eight
        // rounds reach three seconds past the first "1", where the label must neither go to 0 nor
        // become empty.
        engine.Frame();
        shown.push_back(text.text);
        engine.Frames(59);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "1", "1", "1"}));
}

}  // namespace
}  // namespace race_screen_test
