/*
 * Turns pointer events into widget state and tells listeners about the changes. The widgets'
 * pointer handlers first ask IsInteractable, then go through the setters that game code also
 * calls, so a click and a call raise the same events. A setter stores the new value before it
 * raises its event, so a listener reads the new state. In a scroll view the bar's value is what
 * counts: a drag on the content changes the bar, and LateUpdate places the content from it.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace hw {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

void Selectable::Inspect(Inspector& in) const {
    in("interactable", interactable);
}

void Button::Inspect(Inspector& in) const {
    Selectable::Inspect(in);
    in("onClick", onClick);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

// Skips the group as well as the listeners, so the group's other toggles stay as they are.
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (auto* g = graphic.get()) g->SetActive(on);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // The group's other toggles go off, and their listeners hear false, before this toggle's
    // listeners hear true. Only turning on calls the group, so its SetIsOn(false) calls do not
    // come back here.
    if (on)
        if (auto* g = group.get()) g->NotifyOn(*this);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    // In a group without allowSwitchOff a click cannot turn off the toggle that is on;
    // SetIsOn(false) from code still can.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Inspect(Inspector& in) const {
    Selectable::Inspect(in);
    in("isOn", isOn_);
    in("onValueChanged", onValueChanged);
    in("group", group);
    in("graphic", graphic);
}

void ToggleGroup::Inspect(Inspector& in) const {
    in("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    engine();  // groups live in the same scene as their toggles
    std::vector<Toggle*> all;
    // The search covers the tree under the group's own root.
    gameObject().root().GetComponentsInChildren(all, true);
    for (auto* t : all)
        if (t != &toggle && t->group.get() == this && t->isOn()) t->SetIsOn(false);
}

float Slider::normalizedValue() const {
    if (maxValue <= minValue) return 0.0f;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its bounds in order, so they are sorted in case minValue is above maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    if (Image* fill = fillImage.get()) fill->fillAmount = normalizedValue();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares the stored values, after clamping and rounding: with wholeNumbers, going from 3 to
    // 3.2 raises nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const UiRect r = rt->WorldRect();
    // In a rectangle from x 100 to 300, a pointer at 150 gives t = 0.25, which is 2 on a range of
    // 0 to 8.
    const float t = r.size().x > 0 ? std::clamp((e.position.x - r.min.x) / r.size().x, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Inspect(Inspector& in) const {
    Selectable::Inspect(in);
    in("value", value_);
    in("minValue", minValue);
    in("maxValue", maxValue);
    in("fillImage", fillImage);
    in("onValueChanged", onValueChanged);
    in("wholeNumbers", wholeNumbers);
}

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // The handle's free travel: a bar 200 wide with size 0.2 leaves 160, so a drag of 16 adds 0.1.
    const float width = rt->WorldRect().size().x * (1.0f - size);
    if (width > 0) SetValue(value_ + e.delta.x / width);
}

void Scrollbar::Inspect(Inspector& in) const {
    Selectable::Inspect(in);
    in("value", value_);
    in("onValueChanged", onValueChanged);
    in("size", size);
}

void ScrollRect::Start() {
    LateUpdate();
}

void ScrollRect::LateUpdate() {
    auto* c = content.get();
    auto* v = viewport.get();
    auto* bar = horizontalScrollbar.get();
    if (!c || !v || !bar) return;
    const float overflow = std::max(0.0f, c->size().x - v->size().x);
    // Content 500 wide in a viewport of 300 overflows by 200, so a bar at 0.5 puts it at x = -100.
    // Content that fits stays at 0.
    c->anchoredPosition.x = -bar->value() * overflow;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    auto* c = content.get();
    auto* v = viewport.get();
    auto* bar = horizontalScrollbar.get();
    if (!c || !v || !bar) return;
    const float overflow = c->size().x - v->size().x;
    // Minus, so the content follows the pointer: a drag to the left raises the bar's value.
    if (overflow > 0) bar->SetValue(bar->value() - e.delta.x / overflow);
}

void ScrollRect::Inspect(Inspector& in) const {
    in("content", content);
    in("viewport", viewport);
    in("horizontalScrollbar", horizontalScrollbar);
}

}  // namespace hw
