#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// A place of the finish podium: one car model per car number, the one at `index` shown.
class CarPositions : public hw::Component {
  public:
    std::vector<hw::Handle<hw::GameObject>> Cars;
    int index = 0;

    void callforOn();
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
