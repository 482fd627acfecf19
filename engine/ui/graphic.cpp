/*
 * Reports widget and canvas group state to the inspector, and works out what the groups impose on
 * an object. The group functions climb from the object itself to the root, and a group with
 * ignoreParentGroups still counts but ends the climb. Without any group the answer is 1 or true.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/inspector.h"
#include "engine/ui/canvas_group.h"

namespace hw {

float Graphic::EffectiveAlpha() const { return color.a * GroupAlpha(gameObject()); }

void Graphic::Inspect(Inspector& in) const {
    in("color", color);
    in("raycastTarget", raycastTarget);
}

// Only this setter clamps, so 1.5 becomes 1; a direct write to fillAmount does not pass through
// here.
void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Inspect(Inspector& in) const {
    Graphic::Inspect(in);
    in("sprite", sprite);
    in("fillAmount", fillAmount);
}

void RawImage::Inspect(Inspector& in) const {
    Graphic::Inspect(in);
    in("hasTexture", texture != nullptr);
    in("texture", texture);
}

void Text::Inspect(Inspector& in) const {
    Graphic::Inspect(in);
    in("text", text);
    in("fontSize", fontSize);
}

void CanvasGroup::Inspect(Inspector& in) const {
    in("alpha", alpha);
    in("interactable", interactable);
    in("blocksRaycasts", blocksRaycasts);
    in("ignoreParentGroups", ignoreParentGroups);
}

float GroupAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>()) {
            // Groups of 0.5 on the object and 0.5 on its parent give 0.25, or 0.5 if the object's
            // group ignores its parents.
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

bool GroupsInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

bool GroupsBlockRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (auto* g = o->GetComponent<CanvasGroup>()) {
            // Tested before ignoreParentGroups, so a group's own refusal holds. RaycastAll then
            // skips the graphic, and one behind it can be hit.
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

}  // namespace hw
