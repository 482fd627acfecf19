/*
 * Drives bare cars along whole courses and checks that the levels can be finished and that the
 * autopilot copes with a press and with being switched. The course tests run once per level: two
 * simulate cars until their probes report a finish or a fall, and two only measure the level's
 * layout. The autopilot tests use a short course built here, with a single press and no gaps.
 * Probe times start at -1, so a negative time means that the event never happened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/track/course_layout.h"
#include "content/track/course_paths.h"
#include "course_drive.h"

namespace track_test {
namespace {

using highwire::LevelData;
using highwire::PieceType;

// Seconds of the race clock the intro and count-down take before the cars are released.
constexpr float IntroSeconds = 9.5f;

class EveryCourse : public ::testing::TestWithParam<int> {};

TEST_P(EveryCourse, TheAutopilotFinishesWellInsideTheTimeLimitWithoutAFallOrACrash) {
    CourseDrive drive(GetParam());
    auto& car = drive.Car("PlayerPos", true);
    auto* probe = car.GetComponent<Probe>();
    const int limit = drive.level->GetComponent<highwire::LevelBuilder>()->level().timeLimit;
    // The run ends at the level's own limit. A car that gets stuck leaves both times at -1, which
    // passes the fall check and is caught by the finish check below.
    drive.RunUntilDone(static_cast<float>(limit));
    EXPECT_LT(probe->fellAt, 0.0) << "fell at " << probe->fellAt;
    EXPECT_EQ(probe->crashes, 0);
    ASSERT_GT(probe->finishedAt, 0.0);
    // The clocks tighten with the level: about half of it left on the first, never under a tenth on the last.
    const float left =
        1.0f - static_cast<float>(probe->finishedAt + IntroSeconds) / static_cast<float>(limit);
    // With a limit of 100 s, a finish at 45 s leaves 1 - (45 + 9.5) / 100 = 0.455. That is enough
    // for levels 1 to 3, which need more than 0.4; later levels need more than 0.1.
    EXPECT_GT(left, GetParam() <= 3 ? 0.4f : 0.1f) << "too little time left";
    EXPECT_LT(left, 0.6f) << "a clock that asks for nothing";
    for (const char* tag : {"CheckPoint", "UnFreeze", "MissionClear"}) EXPECT_TRUE(probe->Passed(tag)) << tag;
}

TEST_P(EveryCourse, BothOpponentsFinishOnTheirOwnLanesAtEitherEndOfTheirSkill) {
    CourseDrive drive(GetParam(), 7);
    auto& left = drive.Car("LeftSidePos", false, "LeftWayPoint");
    auto& right = drive.Car("RightSidePos", false, "RightWayPoint");
    left.name = "LeftOpponent";
    right.name = "RightOpponent";
    // The two ends of the skill range share one run, each on its own lane, so a course that suits
    // only slow or only fast drivers fails here.
    left.GetComponent<highwire::AiDriver>()->difficulty = 0.0f;
    right.GetComponent<highwire::AiDriver>()->difficulty = 1.0f;
    // The cap is a fixed 240 s and not the level's time limit: opponents have to arrive, however
    // tight the player's clock is.
    drive.RunUntilDone(240.0f);
    for (auto* car : {&left, &right}) {
        auto* probe = car->GetComponent<Probe>();
        EXPECT_LT(probe->fellAt, 0.0)
            << car->name << " fell at " << probe->fellAt << " s, finished at " << probe->finishedAt << " s";
        EXPECT_GT(probe->finishedAt, 0.0) << car->name;
        EXPECT_TRUE(probe->Passed("AICheckpoint"));
    }
}

// Every jump is taken at a speed any car reaches, clears its gap with room to spare, and comes down
// on its landing rather than past it.
TEST_P(EveryCourse, EveryJumpIsWithinReachAndLandsOnItsLanding) {
    CourseDrive drive(GetParam());
    const LevelData& level = drive.level->GetComponent<highwire::LevelBuilder>()->level();
    const auto course = highwire::LayOutCourse(level);
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        // The pieces before and after a gap are read below without a bounds check, so a gap must
        // be neither the first nor the last piece of a level.
        if (level.pieces[i].type != PieceType::Gap) continue;
        const float v = highwire::JumpDesignSpeed(course, level, i);
        // The least speed follows from the slope at the end of the piece before, the gap's length
        // and its rise. If it is 15, the design speed has to lie above 16.5 and below 26.
        const float least = highwire::JumpSpeed(highwire::ProfileSlope(level.pieces[i - 1], 1.0f),
                                                level.pieces[i].length, level.pieces[i].rise);
        ASSERT_GT(v, 0.0f) << "gap " << i;
        EXPECT_LT(v, 26.0f) << "gap " << i;
        EXPECT_GT(v, least * 1.1f) << "gap " << i;
        EXPECT_EQ(level.pieces[i + 1].type, PieceType::Landing) << "gap " << i;
        // A car a fifth too fast still comes down on the landing.
        EXPECT_LT(highwire::JumpImpact(course, level, i, v * 1.2f), level.pieces[i + 1].length)
            << "gap " << i;
    }
}

// The course never runs through itself: wherever two stretches that are not neighbours pass over
// the same ground, they are far enough apart in height for a car to pass between.
TEST_P(EveryCourse, TheCourseNeverRunsThroughItself) {
    CourseDrive drive(GetParam());
    const LevelData& level = drive.level->GetComponent<highwire::LevelBuilder>()->level();
    const auto course = highwire::LayOutCourse(level);
    const auto& s = course.samples;
    for (size_t a = 0; a < s.size(); a += 2)
        for (size_t b = a + 2; b < s.size(); b += 2) {
            // Samples less than 60 m apart along the course count as neighbours; without this skip
            // each stretch would be reported as overlapping itself.
            if (s[b].distance - s[a].distance < 60.0f) continue;
            const glm::vec2 d(s[a].position.x - s[b].position.x, s[a].position.z - s[b].position.z);
            // Seen from above, two stretches overlap when their centres are closer than half of
            // both widths plus 2 m: for widths of 10 and 12 m that is 13 m. Only then does the
            // height between them matter.
            if (glm::length(d) < (s[a].width + s[b].width) * 0.5f + 2.0f) {
                EXPECT_GT(std::abs(s[a].position.y - s[b].position.y), 12.0f)
                    << "at " << s[a].distance << " m and " << s[b].distance << " m";
            }
        }
}

// The end of the range is excluded, so this runs levels 1 to 12.
INSTANTIATE_TEST_SUITE_P(Levels, EveryCourse, ::testing::Range(1, 13));

highwire::LevelPiece Piece(PieceType type, float length, float rise = 0.0f) {
    highwire::LevelPiece p;
    p.type = type;
    p.length = length;
    p.rise = rise;
    return p;
}

LevelData PressCourse() {
    LevelData level;
    level.file = "press";
    level.timeLimit = 60;
    level.pieces = {Piece(PieceType::Start, 30), Piece(PieceType::Straight, 120),
                    Piece(PieceType::Finish, 40)};
    level.pieces[1].items.push_back({highwire::ItemType::Checkpoint, 5});
    // A slow press with a short pause: arriving at speed, a car meets it in the way more often than not.
    level.pieces[1].items.push_back({highwire::ItemType::Press, 60, 0, 8, 6, 2.5f});
    return level;
}

TEST(Autopilot, WaitsForThePressAndGetsPastItUnhurt) {
    int waited = 0;
    // The press starts its cycle with the level, so running the engine before the car exists
    // shifts the moment of arrival: a start of 2.6 s gives the press about 156 frames' lead. Each
    // start builds a new course, so no case inherits another's state.
    for (float start : {0.0f, 1.3f, 2.6f, 3.9f, 5.2f, 6.5f, 7.8f}) {
        CourseDrive drive(PressCourse());
        drive.engine.Frames(static_cast<int>(start * 60));  // the press at another point of its cycle
        auto& car = drive.Car("PlayerPos", true);
        auto* probe = car.GetComponent<Probe>();
        auto* pilot = car.GetComponent<highwire::Autopilot>();
        bool wasWaiting = false;
        // Stepping by hand instead of calling RunUntilDone allows `waiting` to be sampled every
        // frame, as the wait may be over long before the finish. The loop gives up after 2400
        // frames, 40 s at 60 frames per second.
        for (int i = 0; i < 60 * 40 && probe->finishedAt < 0; ++i) {
            drive.engine.Frame();
            wasWaiting = wasWaiting || pilot->waiting();
        }
        waited += wasWaiting;
        EXPECT_EQ(probe->crashes, 0) << "starting " << start << " s into the press's cycle";
        EXPECT_GT(probe->finishedAt, 0.0) << "starting " << start << " s into the press's cycle";
    }
    // At least one of the seven starts must have made the car wait; otherwise the crash checks
    // would pass without the press ever being met.
    EXPECT_GT(waited, 0) << "the press was never in the way: the case shows nothing";
}

TEST(Autopilot, TheCarDrivesItselfOnceSwitchedOnAndStandsOnceSwitchedOff) {
    CourseDrive drive(PressCourse());
    hw::GameObject& at = drive.Start("PlayerPos");
    hw::GameObject& car = drive.engine.CreateObject("PlayerCar");
    car.SetTag("Player");
    car.transform().localPosition = at.transform().position();
    auto& vc = car.AddComponent<highwire::VehicleController>();
    auto& toggle = highwire::AutopilotSwitch::Of(drive.engine);
    // With no driver attached, the car has to stay put for these frames, so the speed measured
    // later can only come from the switch.
    drive.engine.Frames(60);
    EXPECT_LT(vc.ForwardSpeed(), 0.5f);
    toggle.SetOn(true);
    // The switch takes the car within the SetOn call itself, before another frame runs, and lets
    // go of it just as directly below.
    EXPECT_EQ(toggle.car(), &car);
    drive.engine.Frames(120);
    EXPECT_GT(vc.ForwardSpeed(), 8.0f);
    toggle.SetOn(false);
    EXPECT_EQ(toggle.car(), nullptr);
    drive.engine.Frames(5);
    EXPECT_FALSE(car.GetComponent<highwire::Autopilot>());
    EXPECT_FALSE(car.GetComponent<highwire::AiDriver>());
    // Removing the driver is not enough: a throttle value left in the input would keep the car
    // driving.
    EXPECT_EQ(vc.input.throttle, 0.0f);
}

TEST(Autopilot, FollowsTheCarThatReplacesTheOneItDrove) {
    CourseDrive drive(PressCourse());
    hw::GameObject& at = drive.Start("PlayerPos");
    auto spawn = [&] {
        hw::GameObject& car = drive.engine.CreateObject("PlayerCar");
        car.SetTag("Player");
        car.transform().localPosition = at.transform().position();
        car.AddComponent<highwire::VehicleController>();
        return &car;
    };
    hw::GameObject* first = spawn();
    auto& toggle = highwire::AutopilotSwitch::Of(drive.engine);
    toggle.SetOn(true);
    drive.engine.Frames(30);
    EXPECT_EQ(toggle.car(), first);
    drive.engine.Destroy(first);
    // This frame runs with the switch on and no player car in the scene, which the switch has to
    // get through before the replacement appears.
    drive.engine.Frame();
    hw::GameObject* second = spawn();
    // SetOn is not called again and the new car is not handed over, so within these 90 frames the
    // switch must find it by itself and bring it above 5.
    drive.engine.Frames(90);
    EXPECT_EQ(toggle.car(), second);
    EXPECT_GT(second->GetComponent<highwire::VehicleController>()->ForwardSpeed(), 5.0f);
}

}  // namespace
}  // namespace track_test
