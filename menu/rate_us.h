#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
class Image;
}  // namespace hw

namespace highwire {

// The rate dialog: stars to pick, and a submit button that leads to the store page for four stars
// or more. Once the player has gone to the store it never opens again.
class RateUs : public hw::Component {
  public:
    static RateUs* instance();

    std::string star = "ring";
    std::string FilledStar = "star";
    std::vector<hw::Handle<hw::Image>> Stars;
    hw::Handle<hw::GameObject> SubmitButton;
    hw::Handle<hw::GameObject> MainPanel;

    void Awake() override;
    void Inspect(hw::Inspector& in) const override;

    void OpenRateUs();
    void Rate(int value);
    void Submit();
    void Thanks();
    void Close();
};

}  // namespace highwire
