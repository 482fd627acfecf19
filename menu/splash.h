#pragma once
#include "engine/component.h"

namespace highwire {

// The first scene: opens "MainMenu" 3 s after it starts.
class Splash : public hw::Component {
public:
    void Start() override;
    void WaitMain();
};

}  // namespace highwire
