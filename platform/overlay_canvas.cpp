/*
 * Builds UI objects for overlay screens out of engine components. MakeCanvas gives the root; the
 * other functions add a named child under a parent and return the new object or component for
 * further setup. They build on one another: a button is an image plus a text, and images and texts
 * start as a group, which sets the rectangle.
 */
#include "platform/overlay_canvas.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace highwire::overlay {

namespace {
// Expects a new object without a RectTransform, since it adds one. Place::At uses one point for
// both anchors and the pivot, while Place::Fill spreads the anchors over the parent and adds no
// size.
void Lay(hw::GameObject& object, const Place& place) {
    auto& rt = object.AddComponent<hw::RectTransform>();
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
}
}  // namespace

hw::GameObject& MakeCanvas(hw::Engine& engine, const std::string& name, int sortingOrder) {
    hw::GameObject& root = engine.CreateObject(name);
    root.AddComponent<hw::RectTransform>().Stretch();
    root.AddComponent<hw::Canvas>().sortingOrder = sortingOrder;
    // Scene changes no longer remove the canvas, so whoever made it has to destroy it, as Toast
    // does in its destructor.
    engine.DontDestroyOnLoad(&root);
    return root;
}

hw::GameObject& AddGroup(hw::GameObject& parent, const std::string& name, const Place& place) {
    hw::GameObject& object = parent.AddChild(name);
    Lay(object, place);
    return object;
}

hw::Image& AddImage(hw::GameObject& parent, const std::string& name, const Place& place, hw::Color color,
                    const std::string& sprite) {
    hw::GameObject& object = AddGroup(parent, name, place);
    auto& image = object.AddComponent<hw::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

hw::Text& AddText(hw::GameObject& parent, const std::string& name, const Place& place,
                  const std::string& text, int fontSize, hw::Color color) {
    hw::GameObject& object = AddGroup(parent, name, place);
    auto& label = object.AddComponent<hw::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

hw::Button& AddButton(hw::GameObject& parent, const std::string& name, const Place& place,
                      const std::string& label, hw::Color color, std::function<void()> onClick) {
    hw::Image& image = AddImage(parent, name, place, color);
    // The button sits on the same object as its background image, and the label is a child filling
    // that object, so it follows the button's rectangle.
    auto& button = image.gameObject().AddComponent<hw::Button>();
    AddText(image.gameObject(), "Text", Place::Fill(), label, 30);
    // An empty callback is not registered, because calling an empty std::function throws.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace highwire::overlay
