#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"

namespace hw {
class Button;
class Slider;
class Toggle;
class Scrollbar;
}  // namespace hw

namespace highwire::ui_factory {

// Where a widget sits in its parent: anchors, pivot, anchored position and size (canvas units).
struct Rect {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};

    /// Anchored at one point of the parent (0..1 each axis), pivot at the same point.
    static Rect At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return Rect{anchor, anchor, anchor, position, size};
    }
    static Rect Center(glm::vec2 position, glm::vec2 size) { return At({0.5f, 0.5f}, position, size); }
    /// Fills the parent, inset by a margin.
    static Rect Fill(float margin = 0.0f) {
        return Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}};
    }
};

inline hw::Color Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

/// A root canvas (1280 x 720 reference) with a high sorting order drawn on top.
hw::GameObject& MakeCanvas(hw::Scene& scene, const std::string& name, int sortingOrder = 0);
/// An empty laid-out element (a group or panel without a picture).
hw::GameObject& MakeGroup(hw::GameObject& parent, const std::string& name, const Rect& rect);
hw::GameObject& MakeImage(hw::GameObject& parent, const std::string& name, const Rect& rect, hw::Color color,
                          const std::string& sprite = "rounded");
hw::Text& MakeText(hw::GameObject& parent, const std::string& name, const Rect& rect, const std::string& text,
                   int fontSize = 32, hw::Color color = {1, 1, 1, 1},
                   hw::TextAnchor align = hw::TextAnchor::MiddleCenter);
/// A button with a background image and a centred label child named "Text".
hw::Button& MakeButton(hw::GameObject& parent, const std::string& name, const Rect& rect,
                       const std::string& label, hw::Color color, std::function<void()> onClick = {});
/// A picture that takes no touches and keeps its sprite's proportions.
hw::Image& MakeIcon(hw::GameObject& parent, const std::string& name, const Rect& rect,
                    const std::string& sprite, hw::Color color = {1, 1, 1, 1});
/// A button that shows only an icon, inset by a fifth of its height.
hw::Button& MakeIconButton(hw::GameObject& parent, const std::string& name, const Rect& rect,
                           const std::string& sprite, hw::Color color, std::function<void()> onClick = {});
/// A button with an icon at its left and its label beside it.
hw::Button& MakeLabelledButton(hw::GameObject& parent, const std::string& name, const Rect& rect,
                               const std::string& label, hw::Color color, const std::string& icon,
                               int fontSize, std::function<void()> onClick = {});

/// A hidden yes/no question over a dimmed screen; the caller wires both answers.
struct YesNoDialog {
    hw::GameObject& dialog;
    hw::Button& yes;
    hw::Button& no;
};
YesNoDialog MakeYesNoDialog(hw::GameObject& canvas, const std::string& name, const std::string& question,
                            hw::Color yesColor, hw::Color noColor);

/// A horizontal bar image filled from the left (fill amount 0..1).
hw::Image& MakeBar(hw::GameObject& parent, const std::string& name, const Rect& rect, hw::Color back,
                   hw::Color fill);
hw::Slider& MakeSlider(hw::GameObject& parent, const std::string& name, const Rect& rect, float minValue,
                       float maxValue, float value);
hw::Toggle& MakeToggle(hw::GameObject& parent, const std::string& name, const Rect& rect,
                       const std::string& label, bool isOn);

}  // namespace highwire::ui_factory
