#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// A spectator spot: shows one of its figures, the one of the race's three drawn figures that
// `Charindex` (0, 1 or 2) names. The figures in `Char` start inactive.
class ChrRamdom : public hw::Component {
  public:
    std::vector<hw::Handle<hw::GameObject>> Char;  // at least 9
    int Charindex = 0;

    void Start() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
