/*
 * Creates canvases and widgets as game objects with their components already set up. Each element
 * below a canvas passes through `MakeGroup`, which adds the child and lays it out; `MakeImage`
 * puts a picture on that, and buttons, bars, sliders, toggles and dialogs are stacked from these.
 * The references returned point at objects in the scene's tree, so they last only as long as those
 * objects do.
 */
#include "content/ui_factory.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace highwire::ui_factory {

namespace {
// Copies the layout onto the object's rect transform, adding one if there is none. The size means
// the element's own size when both anchors meet at a point, but an amount added to the parent's
// size when they are apart: `Fill(4)` stores -8 on both axes.
void Place(hw::GameObject& o, const Rect& r) {
    auto* rt = o.GetComponent<hw::RectTransform>();
    if (!rt) rt = &o.AddComponent<hw::RectTransform>();
    rt->anchorMin = r.anchorMin;
    rt->anchorMax = r.anchorMax;
    rt->pivot = r.pivot;
    rt->anchoredPosition = r.position;
    rt->sizeDelta = r.anchorMin == r.anchorMax ? r.size : r.size;
}
}  // namespace

// The canvas starts as a scene root; a caller that wants it to hide with another object reparents
// it.
hw::GameObject& MakeCanvas(hw::Scene& scene, const std::string& name, int sortingOrder) {
    auto& o = scene.CreateRoot(name);
    auto& canvas = o.AddComponent<hw::Canvas>();
    canvas.sortingOrder = sortingOrder;
    // A phone wider than 16:9 gets more room at the sides, never a smaller layout.
    canvas.screenMatch = hw::Canvas::ScreenMatch::Expand;
    return o;
}

hw::GameObject& MakeGroup(hw::GameObject& parent, const std::string& name, const Rect& rect) {
    auto& o = parent.AddChild(name);
    Place(o, rect);
    return o;
}

// Returns the object, not the image, so that callers can add children and further components.
hw::GameObject& MakeImage(hw::GameObject& parent, const std::string& name, const Rect& rect, hw::Color color,
                          const std::string& sprite) {
    auto& o = MakeGroup(parent, name, rect);
    auto& image = o.AddComponent<hw::Image>();
    image.color = color;
    image.sprite = sprite;
    return o;
}

hw::Text& MakeText(hw::GameObject& parent, const std::string& name, const Rect& rect, const std::string& text,
                   int fontSize, hw::Color color, hw::TextAnchor align) {
    auto& o = MakeGroup(parent, name, rect);
    auto& t = o.AddComponent<hw::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    return t;
}

hw::Button& MakeButton(hw::GameObject& parent, const std::string& name, const Rect& rect,
                       const std::string& label, hw::Color color, std::function<void()> onClick) {
    auto& o = MakeImage(parent, name, rect, color);
    auto& button = o.AddComponent<hw::Button>();
    // Calling an empty `std::function` throws, so a button without an action gets no listener.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    // The font is 45% of the height, at most 40: a height of 80 gives 36, while 90 would give 40.5
    // and is capped. An empty label creates no text child, which leaves room for the icon variants
    // to add their own.
    if (!label.empty())
        MakeText(o, "Text", Rect::Fill(4), label, static_cast<int>(std::min(rect.size.y * 0.45f, 40.0f)));
    return button;
}

hw::Image& MakeIcon(hw::GameObject& parent, const std::string& name, const Rect& rect,
                    const std::string& sprite, hw::Color color) {
    auto& o = MakeImage(parent, name, rect, color, sprite);
    auto* image = o.GetComponent<hw::Image>();
    // Touches pass through to whatever lies beneath, such as the button the icon decorates.
    image->raycastTarget = false;
    image->preserveAspect = true;
    return *image;
}

// The inset comes from the rect's own height, so pass a rect of fixed size, not a stretched one.
// An 80 x 80 button has margins of 16 and a 48 x 48 icon.
hw::Button& MakeIconButton(hw::GameObject& parent, const std::string& name, const Rect& rect,
                           const std::string& sprite, hw::Color color, std::function<void()> onClick) {
    auto& button = MakeButton(parent, name, rect, "", color, std::move(onClick));
    MakeIcon(button.gameObject(), "Icon", Rect::Fill(rect.size.y * 0.2f), sprite);
    return button;
}

// For a 260 x 90 button the icon is 54 square and starts 14 from the left. The label's area is 54
// narrower than the button and shifted 27 to the right, so it runs from 54 to the right edge. The
// rect must have a fixed size, as both are derived from its height.
hw::Button& MakeLabelledButton(hw::GameObject& parent, const std::string& name, const Rect& rect,
                               const std::string& label, hw::Color color, const std::string& icon,
                               int fontSize, std::function<void()> onClick) {
    const glm::vec2 size = rect.size;
    auto& button = MakeButton(parent, name, rect, "", color, std::move(onClick));
    MakeIcon(button.gameObject(), "Icon", Rect::At({0, 0.5f}, {14, 0}, {size.y * 0.6f, size.y * 0.6f}), icon);
    MakeText(button.gameObject(), "Text",
             Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {size.y * 0.3f, 0}, {-size.y * 0.6f, 0}}, label, fontSize);
    return button;
}

YesNoDialog MakeYesNoDialog(hw::GameObject& canvas, const std::string& name, const std::string& question,
                            hw::Color yesColor, hw::Color noColor) {
    auto& dialog = MakeImage(canvas, name, Rect::Fill(), Rgb(0, 0, 0, 0.7f), "");
    auto& box = MakeImage(dialog, "Box", Rect::Center({0, 0}, {620, 320}), Rgb(22, 28, 58));
    MakeText(box, "Text", Rect::Center({0, 60}, {560, 100}), question, 40, Rgb(255, 255, 255));
    // Neither button has an action yet; the caller adds listeners through the returned struct.
    auto& yes = MakeButton(box, "YesBtn", Rect::Center({-140, -80}, {220, 80}), "YES", yesColor);
    auto& no = MakeButton(box, "NoBtn", Rect::Center({140, -80}, {220, 80}), "NO", noColor);
    dialog.SetActive(false);
    return {dialog, yes, no};
}

// Returns the fill, not the background, so the caller drives the bar through `fillAmount`. The
// margin of 2 leaves the back colour visible as a frame.
hw::Image& MakeBar(hw::GameObject& parent, const std::string& name, const Rect& rect, hw::Color back,
                   hw::Color fill) {
    auto& o = MakeImage(parent, name, rect, back);
    auto& f = MakeImage(o, "Fill", Rect::Fill(2), fill);
    auto* image = f.GetComponent<hw::Image>();
    image->type = hw::Image::Type::Filled;
    image->fillMethod = hw::Image::FillMethod::Horizontal;
    image->fillAmount = 0;
    image->raycastTarget = false;
    return *image;
}

hw::Slider& MakeSlider(hw::GameObject& parent, const std::string& name, const Rect& rect, float minValue,
                       float maxValue, float value) {
    auto& o = MakeImage(parent, name, rect, Rgb(40, 40, 60, 0.9f));
    auto& fill = MakeImage(o, "Fill", Rect::Fill(3), Rgb(255, 190, 40));
    auto* fillImage = fill.GetComponent<hw::Image>();
    fillImage->type = hw::Image::Type::Filled;
    fillImage->fillMethod = hw::Image::FillMethod::Horizontal;
    fillImage->raycastTarget = false;
    auto& slider = o.AddComponent<hw::Slider>();
    slider.fillImage = fillImage;
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // Set after the range, which gives the value its meaning.
    slider.SetValueWithoutNotify(value);
    return slider;
}

hw::Toggle& MakeToggle(hw::GameObject& parent, const std::string& name, const Rect& rect,
                       const std::string& label, bool isOn) {
    auto& o = MakeImage(parent, name, rect, Rgb(40, 40, 60, 0.9f));
    auto& toggle = o.AddComponent<hw::Toggle>();
    // The tick is a square 12 smaller than the height. At height 60 it covers 8 to 56 from the
    // left, and the label's area below starts at 60.
    auto& check = MakeImage(o, "Checkmark", Rect::At({0, 0.5f}, {8, 0}, {rect.size.y - 12, rect.size.y - 12}),
                            Rgb(90, 220, 90));
    check.GetComponent<hw::Image>()->raycastTarget = false;
    toggle.graphic = &check;
    // Comes after `graphic`, so the toggle already knows its tick when the first state is set.
    toggle.SetIsOnWithoutNotify(isOn);
    if (!label.empty())
        MakeText(o, "Label", Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {rect.size.y / 2, 0}, {-rect.size.y, 0}},
                 label, static_cast<int>(rect.size.y * 0.45f));
    return toggle;
}

}  // namespace highwire::ui_factory
