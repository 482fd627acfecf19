/*
 * Checks how a single skill number becomes the driving settings of a computer driver. One test
 * applies rising skills to bare drivers and compares neighbours, which fixes the direction of each
 * setting and not its value. The other starts a scene and compares the tuned car with a driver
 * given the same skill directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/oponents.h"
#include "race/opponent_skill.h"

namespace highwire {
namespace {

TEST(OpponentSkill, AHigherSkillDrivesFasterDaresMoreAndRecoversSooner) {
    struct Tuning {
        float pace, corner, brake, recovery;
    };
    // A new driver for each call keeps one skill's settings out of the next. The driver also
    // records the clamped skill, so 3 is kept as 1.
    auto tuned = [](float skill) {
        AiDriver d;
        OpponentSkill::Apply(d, skill);
        EXPECT_FLOAT_EQ(d.difficulty, std::clamp(skill, 0.0f, 1.0f));
        return Tuning{d.pace, d.cornerAcceleration, d.brakeDeceleration, d.recoverySeconds};
    };
    Tuning previous = tuned(0.0f);
    for (float skill : {0.3f, 0.7f, 1.0f}) {
        const Tuning t = tuned(skill);
        EXPECT_GT(t.pace, previous.pace) << skill;
        EXPECT_GT(t.corner, previous.corner) << skill;
        EXPECT_GT(t.brake, previous.brake) << skill;
        EXPECT_LT(t.recovery, previous.recovery) << skill;
        previous = t;
    }
    EXPECT_FLOAT_EQ(tuned(1.0f).pace, 1.0f) << "the best opponents drive at the pace they dare";
    EXPECT_FLOAT_EQ(tuned(3.0f).pace, 1.0f) << "skill is clamped to 0..1";
}

// Only the opponents are tuned: a player's car driven by the autopilot keeps its own driver.
TEST(OpponentSkill, TunesTheOpponentsOfTheSceneAtStart) {
    hw::Engine engine;
    auto& opponent = engine.CreateObject("AICar");
    opponent.AddComponent<VehicleController>();
    auto& theirs = opponent.AddComponent<AiDriver>();
    opponent.AddComponent<_Oponents>();
    auto& player = engine.CreateObject("Player");
    player.AddComponent<VehicleController>();
    auto& mine = player.AddComponent<AiDriver>();
    // A value set by hand would be overwritten if this car were tuned. The player differs from the
    // opponent in having no _Oponents component.
    mine.cornerAcceleration = 6.5f;
    engine.CreateObject("Level").AddComponent<OpponentSkill>().skill = 0.2f;
    engine.Frame();
    AiDriver expected;
    OpponentSkill::Apply(expected, 0.2f);
    EXPECT_FLOAT_EQ(theirs.pace, expected.pace);
    EXPECT_FLOAT_EQ(theirs.cornerAcceleration, expected.cornerAcceleration);
    EXPECT_FLOAT_EQ(mine.cornerAcceleration, 6.5f);
    EXPECT_FLOAT_EQ(mine.pace, 1.0f);
}

}  // namespace
}  // namespace highwire
