#pragma once
#include "engine/component.h"

namespace highwire {

// A barrier that clears itself when triggered and comes back 2 s later.
class Stopper : public hw::Component {
  public:
    static constexpr float ReturnDelay = 2.0f;

    /// Hides the barrier and brings it back after ReturnDelay seconds of scaled time.
    void Functriger();
    /// Delayed-call target: the barrier is back.
    void triggercar();
};

}  // namespace highwire
