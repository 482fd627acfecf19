#pragma once
#include "engine/component.h"

namespace highwire {

// A hydraulic obstacle that vanishes and reappears every second step of its looping motion. The
// motion's step completion calls com(); it keeps arriving while the obstacle is hidden.
class HurdleHydrolic : public hw::Component {
  public:
    int i = 0;  // step calls so far
    int j = 0;  // 0: the next toggle hides the object; 1: it shows it

    /// One step of the motion finished.
    void com();
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
