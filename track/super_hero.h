#pragma once
#include "engine/component.h"

namespace highwire {

// A character figure that starts on one of six animations at random: the integer parameter "ran0" of
// the animator on its own object.
class SuperHero : public hw::Component {
  public:
    static constexpr int AnimationCount = 6;

    void Start() override;
};

}  // namespace highwire
