#pragma once
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace hw {

class Image;

// Base of interactive widgets.
class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    /// Interactable, active, and every canvas group above lets it be.
    bool IsInteractable() const;
    void Inspect(Inspector& in) const override;
};

class Button : public Selectable {
  public:
    UiEvent<> onClick;
    /// A press as the player would make it: clicks only when interactable.
    bool Press();
    void OnPointerClick(const PointerEvent&) override { Press(); }
    void Inspect(Inspector& in) const override;
};

class ToggleGroup;

class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    Handle<ToggleGroup> group;
    /// Shown while the toggle is on (a check mark).
    Handle<GameObject> graphic;
    bool isOn() const { return isOn_; }
    /// Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEvent&) override;
    void Inspect(Inspector& in) const override;

  private:
    bool isOn_ = false;
};

// Keeps one toggle of its group on.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;
    void NotifyOn(Toggle& toggle);
    void Inspect(Inspector& in) const override;
};

class Slider : public Selectable {
  public:
    UiEvent<float> onValueChanged;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// The filled image that shows the value: its fill amount follows the normalised value.
    Handle<Image> fillImage;
    float value() const { return value_; }
    float normalizedValue() const;
    /// Clamps; raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
    void OnDrag(const PointerEvent& e) override { SetFromPointer(e); }
    void Inspect(Inspector& in) const override;

  private:
    void SetFromPointer(const PointerEvent& e);
    float value_ = 0.0f;
};

class Scrollbar : public Selectable {
  public:
    UiEvent<float> onValueChanged;
    float size = 0.2f;
    float value() const { return value_; }
    void SetValue(float v);
    void OnDrag(const PointerEvent& e) override;
    void Inspect(Inspector& in) const override;

  private:
    float value_ = 0.0f;
};

class RectTransform;

// A horizontal scroll view: the scroll bar's value places the content inside the viewport.
class ScrollRect : public Component, public PointerHandler {
  public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    Handle<Scrollbar> horizontalScrollbar;
    void Start() override;
    void LateUpdate() override;
    void OnDrag(const PointerEvent& e) override;
    void Inspect(Inspector& in) const override;
};

}  // namespace hw
