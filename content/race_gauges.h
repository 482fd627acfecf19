#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

namespace highwire {

class LivePlace;
struct RaceScreenContext;

// The driving gauges: the player car's speed, and in the race mode its place as it stands ("2ND/3").
class RaceGauges : public hw::Component {
  public:
    hw::Handle<hw::Text> speed;
    hw::Handle<hw::GameObject> placePlate;
    hw::Handle<hw::Text> place;
    hw::Handle<LivePlace> standings;

    /// "1ST", "2ND", "3RD", "4TH" ...
    static const char* Ordinal(int place);

    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    int shownSpeed_ = -1;
    int shownPlace_ = -1;
};

/// The speedometer and the place display, under the controls panel so they show while the car drives.
void BuildRaceGauges(const RaceScreenContext& context, hw::GameObject& controlsPanel);

}  // namespace highwire
