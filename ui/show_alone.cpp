/*
 * Enabling this object deactivates the other children of its parent; an object without a parent
 * changes nothing.
 */
#include "ui/show_alone.h"

#include "engine/game_object.h"

namespace highwire {

void ShowAlone::OnEnable() {
    hw::GameObject* parent = gameObject().parent();
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (hw::GameObject* sibling = parent->GetChild(i); sibling && sibling != &gameObject())
            sibling->SetActive(false);
}

}  // namespace highwire
