/*
 * Walks the list of screens from its last entry to its first and lets the first one found open
 * decide what a back press does; the fallback is reached only when no listed screen is open.
 * Update feeds the device key into GoBack, and other code can call GoBack through the instance
 * that Awake registers.
 */
#include "menu/back_key_screens.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "engine/ui/selectable.h"

namespace highwire {

BackKeyScreens* BackKeyScreens::instance() {
    return hw::Engine::Current().GetInstance<BackKeyScreens>();
}

bool BackKeyScreens::GoBack() {
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        const hw::GameObject* screen = it->screen.get();
        if (!screen || !screen->activeInHierarchy()) continue;
        // A missing or hidden button still ends in true, so the key does not fall through to a
        // screen underneath.
        if (hw::Button* back = it->back.get(); back && back->gameObject().activeInHierarchy()) back->Press();
        return true;
    }
    hw::Button* button = fallback.get();
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    button->Press();
    return true;
}

void BackKeyScreens::Awake() {
    engine().SetInstance<BackKeyScreens>(this);
}

void BackKeyScreens::Update() {
    if (!readsBackKey) return;
    const auto* input = engine().GetService<hw::Input>();
    if (input && input->GetKeyDown(hw::Key::Back)) GoBack();
}

void BackKeyScreens::Inspect(hw::Inspector& in) const {
    std::vector<hw::Handle<hw::GameObject>> shown;
    for (const Screen& s : screens) shown.push_back(s.screen);
    in("screens", shown);
    in("fallback", fallback);
    in("readsBackKey", readsBackKey);
}

}  // namespace highwire
