#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Button;
class GameObject;
}  // namespace hw

namespace highwire {

// The back key (Esc, a pad's Back, the device's back key) goes back one screen: the top-most open
// screen is closed through its own back button, as a press on that button would. A screen listed
// without a back button (a results screen) takes the key and does nothing. With no screen open the
// key presses `fallback` when it is set (the race's pause button).
class BackKeyScreens : public hw::Component {
  public:
    struct Screen {
        hw::Handle<hw::GameObject> screen;
        hw::Handle<hw::Button> back;
    };
    std::vector<Screen> screens;  // later entries lie on top of earlier ones
    hw::Handle<hw::Button> fallback;
    /// Reads the key itself; off where another rule asks through GoBack (the menu's double press).
    bool readsBackKey = false;

    static BackKeyScreens* instance();
    /// Goes back one screen; false when no screen is open and there is no fallback.
    bool GoBack();

    void Awake() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
