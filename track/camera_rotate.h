#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// A camera that orbits a vehicle by itself and can be swung about with one finger. Speeds count per
// frame, not per second, so the orbit is faster at higher frame rates.
class CameraRotate : public hw::Component {
  public:
    float cameraRotateSpeed = 5.0f;  // degrees per frame per pixel of finger movement
    float simplerotate = 5.0f;       // orbit without touch, fiftieths of a degree per frame
    hw::Handle<hw::GameObject> vehicleRoot;
    bool IsRotate = true;

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    /// The current orbit speed, degrees per frame.
    float orbitSpeed() const { return x; }

  private:
    float x = 0.0f;
};

}  // namespace highwire
