/*
 * Turns one skill number into five driver settings, each linear in the skill after clamping to
 * 0..1, and applies them once at start to the opponents found then.
 */
#include "race/opponent_skill.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "platform/vehicle/ai_driver.h"
#include "race/oponents.h"

namespace highwire {

float OpponentSkill::Pace(float skill) {
    return 0.7f + 0.3f * std::clamp(skill, 0.0f, 1.0f);
}

void OpponentSkill::Apply(AiDriver& driver, float skill) {
    // A skill of 0.5 gives pace 0.85, cornering 7.5, braking 9.0 and recovery 1.9 s; a skill of 2
    // counts as 1.
    const float s = std::clamp(skill, 0.0f, 1.0f);
    driver.difficulty = s;
    driver.pace = Pace(s);
    driver.cornerAcceleration = 5.0f + 5.0f * s;
    driver.brakeDeceleration = 7.5f + 3.0f * s;
    driver.recoverySeconds = 3.0f - 2.2f * s;
}

void OpponentSkill::Start() {
    // The opponents were spawned when the level was switched on, before any component started.
    for (_Oponents* rules : engine().FindObjectsOfType<_Oponents>())
        if (auto* driver = rules->GetComponent<AiDriver>()) Apply(*driver, skill);
}

void OpponentSkill::Inspect(hw::Inspector& in) const {
    in("skill", skill);
}

}  // namespace highwire
