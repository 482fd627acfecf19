#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Text;
}

namespace highwire {

// The count on the revive offer: 5, 4, 3, 2, 1 a second apart, then it keeps 1.
class ReviveCounter : public hw::Component {
  public:
    hw::Handle<hw::Text> counter;  // its own label, found at start
    int i = 0;                     // seconds left to show

    void Start() override;
    /// Shows `i` and counts it down, while it is not 0.
    void counterStart();
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
