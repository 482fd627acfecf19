#include "race/oponents.h"

#include <string>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/level_handler.h"
#include "race/spawner_helper.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {

constexpr float ClearRadius = 1.2f;  // m around a place that must hold no other car
constexpr float SlotShift = 6.0f;    // m along the lane between the places tried

}  // namespace

hw::Rigidbody* _Oponents::body() const {
    return GetComponent<hw::Rigidbody>();
}

void _Oponents::Start() {
    Invoke(&_Oponents::wait, 1.0f);
    auto* setup = _LevelHandler::instance();
    if (!setup) return;
    const int drawn = LeftRightSideCheck ? setup->RightSideOponentIndex : setup->LeftSideOponetIndex;
    const int entry = _LevelHandler::ClampedIndex(drawn, setup->DestroyCarPrefab.size(), "DestroyCarPrefab");
    if (entry < 0) return;
    // The wreck template is inactive, so the copy waits hidden until a crash.
    DestroyCar =
        &engine().Instantiate(setup->DestroyCarPrefab[entry], transform().position(), transform().rotation());
}

void _Oponents::wait() {
    if (auto* detector = engine().Find("Detector")) detector->SetActive(false);
}

void _Oponents::OnCollisionEnter(const hw::Collision& collision) {
    if (collision.tag != "Hurdles") return;
    // Several contacts with hazards in one physics step are one crash.
    const double step = engine().time.fixedTime;
    if (step == lastCrashStep_) return;
    lastCrashStep_ = step;
    Crash();
}

void _Oponents::Crash() {
    OponentdestroyPos = &gameObject();
    if (auto* wreck = DestroyCar.get()) {
        wreck->transform().SetPosition(transform().position());
        wreck->transform().SetRotation(transform().rotation());
        wreck->SetActive(true);
    }
    auto* rb = body();
    if (rb) rb->isKinematic = true;
    auto* checkpoints = SpawnerHelper::instance();
    if (checkpoints && CheckPointIndex > checkpoints->CheckPointLength)
        CheckPointIndex = checkpoints->CheckPointLength;
    OPos = checkpoints ? checkpoints->Slot(CheckPointIndex, LeftRightSideCheck) : nullptr;
    if (!OPos) {
        hw::LogWarning("_Oponents: no checkpoint slot " + std::to_string(CheckPointIndex) + " for " +
                       gameObject().name + "; back to its start");
        OPos = OwnStartSlot();
    }
    if (auto* slot = OPos.get()) Place(*slot);
    if (rb) rb->isKinematic = false;
    Settle();
    CheckPointIndex += 1;
}

void _Oponents::OnTriggerEnter(hw::Collider& other) {
    hw::GameObject& trigger = other.gameObject();
    const std::string& tag = trigger.tag();
    if (tag == "MissionClear") {
        if (ClearCheck) return;
        auto* ui = _UIManager::instance();
        if (ui) ui->PlayerPosint += 1;
        ClearCheck = true;
        if (ui)
            (LeftRightSideCheck ? ui->RightsidecarPosiIndex : ui->leftsidecarPosiIndex) = ui->PlayerPosint;
        if (auto* rb = body()) rb->drag = 2.0f;
        if (auto* controller = GetComponent<VehicleController>()) controller->StopEngine();
    } else if (tag == "AICarStop") {
        if (auto* rb = body()) rb->isKinematic = true;
    } else if (tag == "GameOver") {
        PutBackAfterFall();
    } else if (tag == "AICheckpoint") {
        // Coming back into the checkpoint just passed (put back there after a fall) is not a new one.
        if (lastAiCheckpoint_.get() == &trigger) return;
        lastAiCheckpoint_ = &trigger;
        if (auto* checkpoint = trigger.parent())
            if (auto* slot = checkpoint->GetChild(LeftRightSideCheck ? 2 : 1)) LastCheckPointPick = slot;
        CheckPointIndex += 1;
    }
}

void _Oponents::OnTriggerExit(hw::Collider& other) {
    if (other.gameObject().tag() != "AICarStop") return;
    if (auto* rb = body()) rb->isKinematic = false;
}

void _Oponents::PutBackAfterFall() {
    auto* rb = body();
    if (rb) rb->isKinematic = true;
    // Before its first AI checkpoint an opponent has nothing passed to return to: its start slot.
    hw::GameObject* point = LastCheckPointPick.get();
    if (!point) point = OwnStartSlot();
    if (point) Place(*point);
    if (rb) rb->isKinematic = false;
    Settle();
}

void _Oponents::Settle() {
    // Held and let go again, as a body made immovable for a moment is: it starts from rest at its new
    // place instead of carrying the speed of its fall or crash into the track there.
    if (auto* rb = body()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void _Oponents::Place(const hw::GameObject& point) {
    const hw::Transform& slot = point.transform();
    glm::vec3 at = slot.position();
    // A car put down into one already standing there is thrown off the course by the overlap: the
    // nearest free place on the deck along the lane instead, when there is one.
    if (Occupied(at))
        for (const float shift : {-SlotShift, SlotShift, -2.0f * SlotShift, 2.0f * SlotShift}) {
            const glm::vec3 p = at + slot.forward() * shift;
            if (OnDeck(p) && !Occupied(p)) {
                at = p;
                break;
            }
        }
    transform().SetPosition(at);
    transform().SetRotation(slot.rotation());
}

bool _Oponents::Occupied(const glm::vec3& at) const {
    auto* world = engine().GetService<hw::PhysicsWorld>();
    if (!world) return false;
    hw::QueryFilter filter;
    filter.ignoreBody = body();
    for (const hw::Collider* c : world->OverlapSphere(at + glm::vec3(0, 1.0f, 0), ClearRadius, filter))
        if (c->attachedRigidbody()) return true;
    return false;
}

bool _Oponents::OnDeck(const glm::vec3& at) const {
    auto* world = engine().GetService<hw::PhysicsWorld>();
    if (!world) return false;
    hw::QueryFilter filter;
    filter.ignoreBody = body();
    hw::RaycastHit hit;
    return world->Raycast(at + glm::vec3(0, 1.5f, 0), glm::vec3(0, -1, 0), 4.0f, hit, filter) &&
           !hit.rigidbody;
}

hw::GameObject* _Oponents::OwnStartSlot() const {
    auto* setup = _LevelHandler::instance();
    if (!setup) return nullptr;
    return (LeftRightSideCheck ? setup->RightSideAICar : setup->LiftsideAICar).get();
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
