/*
 * Turns raw pointer events into calls on widget handlers. Raycast picks the top-most graphic at
 * the point, and FindPointerHandler climbs from it to the nearest enabled handler. PointerDown
 * stores that handler's object under the pointer id, and later moves and the release go to the
 * stored object wherever the pointer is by then. The observer and the touch queue are served
 * before this routing, so they get events that hit no widget.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace hw {

// Climbs to the root without stopping at the first canvas, so a nested canvas gives way to the
// outer one. RaycastAll also works by root canvases, which keeps both in the same units.
Canvas* CanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;  // the root-most canvas
    return found;
}

// A disabled handler is passed over and the climb goes on, so a parent may take the event. On one
// object the first enabled handler in component order wins.
PointerHandler* FindPointerHandler(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) const {
    // Draw order: canvases by sorting order, then tree order; top-most is last drawn.
    std::vector<std::pair<Canvas*, std::vector<Graphic*>>> canvases;
    GameObject* exclusive = exclusiveRoot.get();
    engine_.VisitObjects([&](GameObject& o) {
        if (o.parent() || !o.activeInHierarchy()) return;
        if (auto* canvas = o.GetComponent<Canvas>()) {
            std::vector<Graphic*> graphics;
            o.GetComponentsInChildren(graphics);
            canvases.push_back({canvas, std::move(graphics)});
        }
    });
    // The sort is stable, so canvases of equal sortingOrder keep the order of the visit, and the
    // one visited later counts as being on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
    std::vector<Graphic*> hits;
    // Both loops run backwards over draw order, which puts the top-most graphic first; Raycast
    // relies on this when it takes the front. The point is converted for each canvas, as their
    // scales may differ.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const glm::vec2 p = it->first->ScreenToCanvas(screen);
        for (auto g = it->second.rbegin(); g != it->second.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            if (!GroupsBlockRaycasts(graphic->gameObject())) continue;
            // Without an exclusive root every graphic stays eligible; with one, only that object
            // and its descendants do.
            if (exclusive) {
                bool inside = false;
                for (const GameObject* o = &graphic->gameObject(); o; o = o->parent())
                    if (o == exclusive) inside = true;
                if (!inside) continue;
            }
            auto* rt = graphic->GetComponent<RectTransform>();
            if (rt && rt->WorldRect().Contains(p)) hits.push_back(graphic);
        }
    }
    return hits;
}

Graphic* EventSystem::Raycast(glm::vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

glm::vec2 EventSystem::ScreenCenterOf(const GameObject& object) {
    auto* rt = object.GetComponent<RectTransform>();
    auto* canvas = CanvasOf(object);
    if (!rt || !canvas) return {0, 0};
    const glm::vec2 c = rt->WorldRect().center();
    const float s = canvas->scaleFactor();
    const UiScreen screen = object.scene() && object.scene()->engine().GetService<UiScreen>()
                                ? *object.scene()->engine().GetService<UiScreen>()
                                : UiScreen{};
    // Undoes ScreenToCanvas: at height 1440 and factor 2, a centre at canvas y 100 gives pixel y
    // 1440 - 200 = 1240.
    return {c.x * s, screen.height - c.y * s};
}

namespace {
PointerEvent MakeEvent(int id, glm::vec2 screen, glm::vec2 last, GameObject& target) {
    PointerEvent e;
    e.pointerId = id;
    if (auto* canvas = CanvasOf(target)) {
        e.position = canvas->ScreenToCanvas(screen);
        // Subtracting two converted points also flips the y direction: a move of 10 pixels up the
        // screen at factor 2 gives a delta of +5.
        e.delta = e.position - canvas->ScreenToCanvas(last);
    } else {
        e.position = screen;
        e.delta = screen - last;
    }
    return e;
}
}  // namespace

// Every pointer is also a finger on the screen for code that reads touches (the mouse stands in for
// one finger on the desktop).
void EventSystem::PointerDown(int pointerId, glm::vec2 screen) {
    if (observer) observer(PointerPhase::Down, pointerId, screen);
    if (auto* input = engine_.GetService<Input>()) input->QueueTouchDown(pointerId, screen);
    // A second down without an up drops the old press, even if this one hits nothing.
    presses_.erase(pointerId);
    Graphic* hit = Raycast(screen);
    if (!hit) return;
    PointerHandler* handler = FindPointerHandler(hit->gameObject());
    if (!handler) return;
    // PointerHandler is not itself a Component, so the game object is reached by a cross-cast. It
    // succeeds because FindPointerHandler only returns handlers found among an object's
    // components.
    auto* component = dynamic_cast<Component*>(handler);
    GameObject& target = component->gameObject();
    presses_[pointerId] = Press{Handle<GameObject>(&target), screen};
    handler->OnPointerDown(MakeEvent(pointerId, screen, screen, target));
}

void EventSystem::PointerMove(int pointerId, glm::vec2 screen) {
    if (observer) observer(PointerPhase::Move, pointerId, screen);
    if (auto* input = engine_.GetService<Input>()) input->QueueTouchMove(pointerId, screen);
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    GameObject* target = it->second.target.get();
    const glm::vec2 last = it->second.last;
    // Updated before the checks below, so after a spell of being inactive the next drag measures
    // only from the latest event, not from where dragging stopped.
    it->second.last = screen;
    if (!target || !target->activeInHierarchy()) return;
    if (auto* handler = FindPointerHandler(*target))
        handler->OnDrag(MakeEvent(pointerId, screen, last, *target));
}

void EventSystem::PointerUp(int pointerId, glm::vec2 screen) {
    if (observer) observer(PointerPhase::Up, pointerId, screen);
    if (auto* input = engine_.GetService<Input>()) input->QueueTouchUp(pointerId, screen);
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    GameObject* target = it->second.target.get();
    const glm::vec2 last = it->second.last;
    // Removed before any handler runs, so the press is over even if the target is gone or has no
    // enabled handler left.
    presses_.erase(it);
    if (!target) return;
    PointerHandler* handler = FindPointerHandler(*target);
    if (!handler) return;
    const PointerEvent e = MakeEvent(pointerId, screen, last, *target);
    handler->OnPointerUp(e);
    // A click needs the release over the same handler.
    Graphic* hit = Raycast(screen);
    // Handlers are compared, not graphics, so pressing a button's icon and releasing on its
    // background still clicks. The ray is cast after OnPointerUp, so a target which that call
    // deactivated gets no click.
    if (hit && target->activeInHierarchy() && FindPointerHandler(hit->gameObject()) == handler)
        handler->OnPointerClick(e);
}

}  // namespace hw
