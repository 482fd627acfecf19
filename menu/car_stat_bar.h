#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Image;
}

namespace highwire {

class ScoreCounter;

// One stat bar of a car's info panel: every time it is shown it grows (or shrinks) from
// `prevalue` towards the car's value by 0.01 a frame and settles there.
class _CarSpecification : public hw::Component {
  public:
    float prevalue = 0;
    int BarValue = 0;  // 0..100
    hw::Handle<ScoreCounter> txtvalue;

    void OnEnable() override;
    /// After the other per-frame work.
    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

    bool animating() const { return check; }

  private:
    hw::Handle<hw::Image> Bar;
    float barfloat = 0;
    float prevalueTemp = 0;
    bool check = false;
};

}  // namespace highwire
