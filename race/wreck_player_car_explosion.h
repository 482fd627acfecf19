#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Camera;
}

namespace highwire {

// On the player car's wreck. Enabled at the crash: slow motion, then the free respawn, the revive
// offer or the failed screen, then the wreck goes.
class PlayerCarExplosion : public hw::Component {
  public:
    static constexpr float SlowMotionScale = 0.2f;
    static constexpr float SlowMotionSeconds = 0.3f;  // scaled: 1.5 s of real time at SlowMotionScale
    static constexpr float NoticeDelay = 2.0f;
    static constexpr float OutcomeDelay = 3.0f;

    void OnEnable() override;
    void Inspect(hw::Inspector&) const override {}

    // Delayed-call targets.
    void waitForDestroy();
    void waitforgivelive();
    void WaitforReviveDialog();

  private:
    void SetMainCameraEnabled(bool enabled);
    hw::Handle<hw::Camera> mainCamera_;  // the driving camera switched off at the crash
};

}  // namespace highwire
