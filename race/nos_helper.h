#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

class ControlButton;
class ChaseCamera;
class VehicleController;

// On the nitro control: holding it also holds the gas (nitro only fires with gas), and the chase
// camera widens while the car still has nitro.
class NosHelper : public hw::Component {
  public:
    static constexpr float BoostFieldOfView = 120.0f;
    static constexpr float NormalFieldOfView = 70.0f;
    static constexpr float NitroThreshold = 5.0f;

    hw::Handle<ControlButton> gasbtn;
    hw::Handle<ChaseCamera> Cam;
    hw::Handle<VehicleController> Player;  // set at start, follows the current car after a respawn
    hw::Handle<ControlButton> nosbtn;

    void Start() override;
    void FixedUpdate() override;
    void Inspect(hw::Inspector& in) const override;

    void NosBtnDown();
    void NosBtnUp();
};

}  // namespace highwire
