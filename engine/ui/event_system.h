#pragma once
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/ui/pointer.h"

namespace hw {

class Engine;
class GameObject;
class Graphic;
class Canvas;

// Routes pointer and touch events to the top-most interactive widget. Later siblings draw over
// earlier ones; canvases with a higher sorting order draw over lower ones.
class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    /// Screen pixels, origin top-left.
    void PointerDown(int pointerId, glm::vec2 screen);
    void PointerMove(int pointerId, glm::vec2 screen);
    void PointerUp(int pointerId, glm::vec2 screen);

    /// The top-most graphic that catches pointers at this screen point, or nullptr.
    Graphic* Raycast(glm::vec2 screen) const;
    /// Every raycast-catching graphic at the point, top-most first.
    std::vector<Graphic*> RaycastAll(glm::vec2 screen) const;
    /// The screen point at the centre of an object's rectangle.
    static glm::vec2 ScreenCenterOf(const GameObject& object);
    /// When set, every event goes here (a full-screen ad takes all input).
    Handle<GameObject> exclusiveRoot;

    enum class PointerPhase { Down, Move, Up };
    /// Hears every pointer event before it is routed (a replay recording).
    std::function<void(PointerPhase, int pointerId, glm::vec2 screen)> observer;

  private:
    struct Press {
        Handle<GameObject> target;  // object of the handler that took the down
        glm::vec2 last;
    };
    Engine& engine_;
    std::map<int, Press> presses_;
};

/// The nearest component at or above the object that handles pointers.
PointerHandler* FindPointerHandler(GameObject& object);
/// The canvas an object is drawn on.
Canvas* CanvasOf(const GameObject& object);

}  // namespace hw
