/*
 * Works out a UI rectangle in canvas units from its anchors, pivot, offset and size. WorldRect
 * asks ParentRect, which asks the parent's WorldRect, and so on up until a canvas or a parent
 * without a rectangle ends the climb. Nothing is stored, so a change to a parent shows at the next
 * call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/canvas.h"

namespace hw {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

UiRect RectTransform::ParentRect() const {
    const GameObject* parent = gameObject().parent();
    if (parent) {
        if (auto* rt = parent->GetComponent<RectTransform>()) return rt->WorldRect();
        if (auto* canvas = parent->GetComponent<Canvas>()) return canvas->rect();
    }
    // Reached without a parent, or with one that has neither component.
    if (auto* canvas = gameObject().GetComponent<Canvas>()) return canvas->rect();
    return UiRect{{0, 0}, {1280, 720}};
}

glm::vec2 RectTransform::size() const {
    const UiRect parent = ParentRect();
    return (anchorMax - anchorMin) * parent.size() + sizeDelta;
}

glm::vec2 RectTransform::PivotPoint() const {
    // A canvas fills the screen, so its own anchors and offset are ignored.
    if (auto* canvas = gameObject().GetComponent<Canvas>()) {
        const UiRect r = canvas->rect();
        return r.min + r.size() * pivot;
    }
    const UiRect parent = ParentRect();
    const glm::vec2 aMin = parent.min + parent.size() * anchorMin;
    const glm::vec2 aMax = parent.min + parent.size() * anchorMax;
    return aMin + (aMax - aMin) * pivot + anchoredPosition;
}

UiRect RectTransform::WorldRect() const {
    if (auto* canvas = gameObject().GetComponent<Canvas>()) return canvas->rect();
    const UiRect parent = ParentRect();
    const glm::vec2 aMin = parent.min + parent.size() * anchorMin;
    const glm::vec2 aMax = parent.min + parent.size() * anchorMax;
    // sizeDelta adds to the anchored span: anchors 0 and 1 in a parent 200 wide with -20 give 180.
    const glm::vec2 sz = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const glm::vec2 scale(transform().localScale.x, transform().localScale.y);
    const glm::vec2 scaled = sz * scale;
    UiRect r;
    // Scaling keeps the pivot in place: width 100, pivot 0.5 at x 50 and scale 2 give -50 to 150.
    r.min = pivotPos - scaled * pivot;
    r.max = r.min + scaled;
    // A negative scale turns the corners round; swapping them keeps min below max.
    if (r.max.x < r.min.x) std::swap(r.max.x, r.min.x);
    if (r.max.y < r.min.y) std::swap(r.max.y, r.min.y);
    return r;
}

void RectTransform::Inspect(Inspector& in) const {
    in("anchorMin", anchorMin);
    in("anchorMax", anchorMax);
    in("pivot", pivot);
    in("anchoredPosition", anchoredPosition);
    in("sizeDelta", sizeDelta);
}

}  // namespace hw
