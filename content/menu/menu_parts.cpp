/*
 * Makes the click actions that the menu's panels attach to their buttons; they capture handles and
 * look them up when run, so a target that is gone is skipped.
 */
#include "content/menu/menu_parts.h"

#include "menu/cam_lerp.h"

namespace highwire::main_menu {

Action Show(std::vector<std::pair<hw::Handle<hw::GameObject>, bool>> list) {
    return [list] {
        for (auto& [h, on] : list)
            if (auto* o = h.get()) o->SetActive(on);
    };
}

Action MenuBuild::WithClick(Action f) const {
    return [m = m, f] {
        if (auto* p = m.get()) p->ClickSound();
        // Runs even when the manager is gone; only the sound is skipped.
        f();
    };
}

Action MenuBuild::CamTo(int station) const {
    return [cam = cam, station] {
        auto* c = cam.get();
        if (!c) return;
        while (c->num < station) {
            const int before = c->num;
            c->OnNext();
            // A step that leaves num unchanged would repeat for ever, so give up.
            if (c->num == before) break;
        }
        while (c->num > station) c->OnPrevious();
    };
}

}  // namespace highwire::main_menu
