#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
class Rigidbody;
}  // namespace hw

namespace highwire {

// An opponent's race rules: a crashed opponent leaves its wreck and goes on from the next checkpoint,
// a fallen one returns to the last checkpoint it passed, it waits in stop zones and records its place.
class _Oponents final : public hw::Component {
  public:
    bool LeftRightSideCheck = false;  // true for the right-hand opponent
    hw::Handle<hw::GameObject> DestroyCar;
    int CheckPointIndex = 0;  // the next checkpoint of the level's checkpoint list
    hw::Handle<hw::GameObject> LastCheckPointPick;
    hw::Handle<hw::GameObject> OPos;
    hw::Handle<hw::GameObject> OponentdestroyPos;
    bool ClearCheck = false;

    void Start() override;
    void OnCollisionEnter(const hw::Collision& collision) override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
    void Inspect(hw::Inspector& in) const override;

    /// Switches off the sensing trigger the driver created.
    void wait();

  private:
    void Crash();
    void PutBackAfterFall();
    void Place(const hw::GameObject& point);
    /// Another car's body lies within reach of the place.
    bool Occupied(const glm::vec3& at) const;
    /// Fixed track lies just under the place.
    bool OnDeck(const glm::vec3& at) const;
    void Settle();
    /// The start point it was spawned at, for a fall before any AI checkpoint.
    hw::GameObject* OwnStartSlot() const;
    hw::Rigidbody* body() const;

    double lastCrashStep_ = -1.0;
    hw::Handle<hw::GameObject> lastAiCheckpoint_;
};

}  // namespace highwire
