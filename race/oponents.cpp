#include "race/oponents.h"

#include "engine/engine.h"
#include "engine/inspector.h"

namespace highwire {

void _Oponents::Start() {
    Invoke(&_Oponents::wait, 1.0f);
}

void _Oponents::wait() {
    if (auto* detector = engine().Find("Detector")) detector->SetActive(false);
}

void _Oponents::OnCollisionEnter(const hw::Collision&) {}
void _Oponents::OnTriggerEnter(hw::Collider&) {}
void _Oponents::OnTriggerExit(hw::Collider&) {}
void _Oponents::Crash() {}
void _Oponents::PutBackAfterFall() {}
void _Oponents::MoveTo(const hw::GameObject&) {}
hw::GameObject* _Oponents::OwnStartSlot() const {
    return nullptr;
}
hw::Rigidbody* _Oponents::body() const {
    return nullptr;
}

void _Oponents::Inspect(hw::Inspector& in) const {
    in("LeftRightSideCheck", LeftRightSideCheck);
    in("DestroyCar", DestroyCar);
    in("CheckPointIndex", CheckPointIndex);
    in("LastCheckPointPick", LastCheckPointPick);
    in("OPos", OPos);
    in("OponentdestroyPos", OponentdestroyPos);
    in("ClearCheck", ClearCheck);
}

}  // namespace highwire
