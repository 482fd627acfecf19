#pragma once
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/material.h"

namespace hw {
class GameObject;
class Rigidbody;
}  // namespace hw

namespace highwire {

// The player car's rules: what the car touches on the track becomes game events (checkpoints, gifts,
// prompts, speed effects, lifted locks, a crash, a fall, the finish), and the finish sequence.
class _Player final : public hw::Component {
  public:
    /// The current player car: set when a car starts, so a respawned car replaces the previous one.
    static _Player* instance();

    hw::Handle<hw::GameObject> DestroyCar;  // the wreck child, inactive until a crash
    hw::MaterialPtr BrakeMats;
    hw::Handle<hw::GameObject> poste;
    bool ClearCheck = false;

    void Start() override;
    void OnCollisionEnter(const hw::Collision& collision) override;
    void OnTriggerEnter(hw::Collider& other) override;
    void Inspect(hw::Inspector& in) const override;

    /// Lifts the car by 2 and moves it 5 forward along the world z axis.
    void ResetPos();
    /// The free respawn.
    void GiveLife();
    void FadeOutPanel();

    // Delayed-call targets.
    void SliderTutorialWait();
    void waitforgivelivefun();
    void RemoveDrag();
    void WaitforMissionComplete();
    void WaitforDestroyCar();
    void waitforUiCom();

  private:
    void Fall();
    hw::Rigidbody* body() const;

    bool gone_ = false;  // crashed or fallen: the car's end is already under way
};

}  // namespace highwire
