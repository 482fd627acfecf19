#include "track/barrier_switch.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "track/hazard_gate.h"
#include "track/stopper.h"

namespace highwire {

void BarrierSwitch::OnTriggerEnter(hw::Collider& other) {
    // Only a car's own body opens it, not the sensing volume an opponent carries ahead of it.
    if (other.isTrigger || !other.attachedRigidbody()) return;
    Stopper* stopper = barrier.get();
    if (!stopper || !stopper->gameObject().activeSelf()) return;
    stopper->Functriger();
    if (HazardGate* g = gate.get()) g->BarrierOpened();
}

void BarrierSwitch::Inspect(hw::Inspector& in) const {
    in("barrier", barrier);
    in("gate", gate);
}

}  // namespace highwire
