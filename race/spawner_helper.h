#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// The level's checkpoints in track order, where opponents are put back after a crash. Each checkpoint
// has child 1, the left-lane slot, and child 2, the right-lane slot.
class SpawnerHelper : public hw::Component {
  public:
    static SpawnerHelper* instance();

    std::vector<hw::Handle<hw::GameObject>> Checkpoints;
    int CheckPointLength = 0;  // the highest valid index, set at start

    void Start() override;
    void Inspect(hw::Inspector& in) const override;

    /// The lane slot of checkpoint `index` for the left or the right opponent, or nullptr.
    hw::GameObject* Slot(int index, bool rightSide) const;
};

}  // namespace highwire
