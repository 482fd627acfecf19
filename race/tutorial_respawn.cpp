/*
 * Remembers the last checkpoint touched and, some time after a fall trigger, moves the car there
 * and stops it. The falling_ flag links the trigger to the delayed PutBack, so one fall schedules
 * one return.
 */
#include "race/tutorial_respawn.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace highwire {

void TutorialRespawn::Start() {
    // Kept for a fall before the first checkpoint.
    startPosition_ = transform().position();
    startRotation_ = transform().rotation();
}

void TutorialRespawn::OnTriggerEnter(hw::Collider& other) {
    hw::GameObject& trigger = other.gameObject();
    if (trigger.tag() == "CheckPoint") {
        // The checkpoint's root stands on the deck, facing along the course.
        lastCheckpoint_ = trigger.parent();
    } else if (trigger.tag() == "GameOver" && !falling_) {
        falling_ = true;
        Invoke(&TutorialRespawn::PutBack, delay);
    }
}

void TutorialRespawn::PutBack() {
    falling_ = false;
    hw::Transform& t = transform();
    // Read when the delay is over, so a checkpoint touched during the fall still counts.
    if (hw::GameObject* at = lastCheckpoint_.get()) {
        t.SetPosition(at->transform().position());
        t.SetRotation(at->transform().rotation());
    } else {
        t.SetPosition(startPosition_);
        t.SetRotation(startRotation_);
    }
    // Without this the car would keep its falling speed and spin at the new place.
    if (auto* body = GetComponent<hw::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void TutorialRespawn::Inspect(hw::Inspector& in) const {
    in("delay", delay);
    in("lastCheckpoint", lastCheckpoint_);
    in("falling", falling_);
}

}  // namespace highwire
