#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

namespace highwire {

// The failed screen says why the run failed: the clock ran out, the car was wrecked, or it fell off
// the course. Set each time the screen is shown.
class FailedReason : public hw::Component {
  public:
    static constexpr const char* TimeUp = "TIME IS UP";
    static constexpr const char* Wrecked = "YOUR CAR WAS WRECKED";
    static constexpr const char* FellOff = "YOU FELL OFF THE TRACK";

    hw::Handle<hw::Text> Reason;
    hw::Handle<hw::GameObject> ClockIcon;  // shown when the clock ran out
    hw::Handle<hw::GameObject> CarIcon;    // shown when the car was lost

    void OnEnable() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
