/*
 * Handles wrecks that appear in place of cars and the loose pieces they throw. A wreck is switched
 * on by its car, detaches itself in OnEnable so that it outlives that car, and then either stays
 * or hides after a delay. Pieces remember their first pose and return to it on a timer.
 */
#include "race/wreck_pieces.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace highwire {

void CarExplosion::OnEnable() {
    gameObject().SetParent(nullptr, true);
    Invoke(&CarExplosion::waitforoff, HideDelay);
}

void CarExplosion::waitforoff() {
    gameObject().SetActive(false);
}

void _DestroyCarExplosion::OnEnable() {
    gameObject().SetParent(nullptr, true);
}

void DestroyObj::Awake() {
    originalPosition = transform().position();
    originalRotation = transform().rotation();
}

// When piece and wreck are shown together, the piece is due back 1 s after CarExplosion hides the
// wreck.
void DestroyObj::OnEnable() {
    Invoke(&DestroyObj::resetTransform, ResetDelay);
}

void DestroyObj::resetTransform() {
    auto* body = GetComponent<hw::Rigidbody>();
    // Physics lets go of the body while it is moved. Velocities are cleared after it is dynamic
    // again, since a kinematic body is not driven by them.
    if (body) body->isKinematic = true;
    transform().SetPosition(originalPosition);
    transform().SetRotation(originalRotation);
    if (body) {
        body->isKinematic = false;
        // Back in place means at rest, ready to be thrown again.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void DestroyObj::Inspect(hw::Inspector& in) const {
    in("originalPosition", originalPosition);
    in("originalRotation",
       glm::vec4(originalRotation.x, originalRotation.y, originalRotation.z, originalRotation.w));
}

void EndingcarDestroy::OnCollisionEnter(const hw::Collision& collision) {
    if (collision.tag != "Hurdles") return;
    // The wreck is activated before the car is destroyed, so a child wreck has its chance to
    // detach first.
    if (auto* wreck = DestroyCar.get()) wreck->SetActive(true);
    engine().Destroy(&gameObject());
}

void EndingcarDestroy::Inspect(hw::Inspector& in) const {
    in("DestroyCar", DestroyCar);
}

}  // namespace highwire
