#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// Turns its object once, at start, so that its forward axis points at `LookObj`, world up as up.
class LookAtCheckPoint : public hw::Component {
  public:
    hw::Handle<hw::GameObject> LookObj;  // may be empty

    void Start() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
