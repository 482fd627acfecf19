#pragma once
#include "engine/component.h"

namespace highwire {

// One picture of a sequence on screen at a time: when this object is shown, its shown siblings are
// hidden (a count-down's "2" takes the place of its "3").
class ShowAlone : public hw::Component {
  public:
    void OnEnable() override;
};

}  // namespace highwire
