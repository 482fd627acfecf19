#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Text;
}

namespace highwire {

class WaypointPath;

// The driving screen of the tutorial: shown while the player's car is on the course, with the hint
// for the stretch of course the car is on.
class TutorialHud : public hw::Component {
  public:
    struct Tip {
        float from = 0.0f;  // metres along the course's centre line
        std::string text;
    };
    std::vector<Tip> Tips;  // in course order
    hw::Handle<hw::Text> TipText;
    /// Everything of the screen: controls, hint and badge; hidden once the car is gone.
    hw::Handle<hw::GameObject> Hud;
    /// The centre line; empty: the object tagged "PlayerWayPoint".
    hw::Handle<WaypointPath> Path;

    /// The hint for a place `distance` metres along the course (empty before the first).
    const std::string& TipAt(float distance) const;

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    std::size_t segment_ = 0;
    bool located_ = false;
};

}  // namespace highwire
