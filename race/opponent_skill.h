#pragma once
#include "engine/component.h"

namespace highwire {

class AiDriver;

// On a level's root: tunes the race's opponents to the level, from a gentle pace with cautious curves
// and slow recovery on the first levels to full speed, bold cornering and quick recovery on the last.
class OpponentSkill : public hw::Component {
  public:
    float skill = 0.5f;  // 0 .. 1

    /// Sets a driver's pace, grip it dares in curves, braking it plans with and seconds before it
    /// backs out of a jam.
    static void Apply(AiDriver& driver, float skill);
    /// The share of the speeds they would dare that opponents of this skill drive at.
    static float Pace(float skill);

    void Start() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
