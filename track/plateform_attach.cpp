#include "track/plateform_attach.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"

namespace highwire {

namespace {
bool IsPlayer(const hw::Collider& c) {
    return c.gameObject().tag() == "Player";
}
}  // namespace

// Offsets are taken between world positions: the car has no parent, and a platform inside a moved or
// turned level must carry the car by its movement in the world.
void PlateformAttach::FixedUpdate() {
    if (auto* car = target.get()) car->transform().SetPosition(transform().position() + offset);
}

void PlateformAttach::OnTriggerEnter(hw::Collider& other) {
    if (IsPlayer(other)) playercar = &other.gameObject().root();
}

void PlateformAttach::OnTriggerStay(hw::Collider& other) {
    if (!IsPlayer(other)) return;
    target = playercar;
    if (auto* car = target.get()) offset = car->transform().position() - transform().position();
}

void PlateformAttach::OnTriggerExit(hw::Collider& other) {
    if (IsPlayer(other)) target = nullptr;
}

void PlateformAttach::Inspect(hw::Inspector& in) const {
    in("playercar", playercar);
    in("target", target);
    in("offset", offset);
}

}  // namespace highwire
