#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

class HazardGate;
class Stopper;

// A trigger across the deck ahead of a barrier: a car driving into it opens the barrier (which comes
// back by itself 2 s later). A barrier that is already open is left alone, so a second car does not
// stretch the opening past what the first car's timing allowed for.
class BarrierSwitch : public hw::Component {
  public:
    hw::Handle<Stopper> barrier;
    hw::Handle<HazardGate> gate;

    void OnTriggerEnter(hw::Collider& other) override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
