#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// The results screen's row of stars: lights `ea` of them one after another, `delay` seconds apart,
// the first in the row's first active frame.
class starFxController : public hw::Component {
  public:
    static starFxController* instance();

    std::vector<hw::Handle<hw::GameObject>> starFX;  // the three stars, inactive at first
    int ea = 0;                                      // how many to light; set by the results
    float delay = 0;                                 // seconds between two stars

    int currentEa = 0;
    float currentDelay = 0;
    bool isEnd = false;

    void Awake() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
