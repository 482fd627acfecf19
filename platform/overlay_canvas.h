#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"

namespace hw {
class Engine;
class GameObject;
class Button;
}  // namespace hw

// Widgets for the plug-ins' own screens (test ads, banners, toasts): each lives on a canvas of
// its own that survives scene changes and draws over the game's UI.
namespace highwire::overlay {

// Where a widget sits in its parent (canvas units of the 1280 x 720 reference).
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};

    /// Anchored and pivoted at one point of the parent (0..1 on each axis).
    static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return Place{anchor, anchor, anchor, position, size};
    }
    static Place Fill() { return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

/// A root canvas that survives scene changes, drawn above canvases of a lower sorting order.
hw::GameObject& MakeCanvas(hw::Engine& engine, const std::string& name, int sortingOrder);
hw::GameObject& AddGroup(hw::GameObject& parent, const std::string& name, const Place& place);
/// An image with the renderer's rounded-box sprite, or a plain rectangle with an empty sprite.
hw::Image& AddImage(hw::GameObject& parent, const std::string& name, const Place& place, hw::Color color,
                    const std::string& sprite = "rounded");
hw::Text& AddText(hw::GameObject& parent, const std::string& name, const Place& place,
                  const std::string& text, int fontSize, hw::Color color = {1, 1, 1, 1});
/// A button with a background image and a centred label child named "Text".
hw::Button& AddButton(hw::GameObject& parent, const std::string& name, const Place& place,
                      const std::string& label, hw::Color color, std::function<void()> onClick);

}  // namespace highwire::overlay
