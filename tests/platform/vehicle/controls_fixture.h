/*
 * Sets up an engine with the event, input and preference services and a canvas, and builds
 * controls on it at known points. The services are registered before the canvas is created, so
 * components added later can find them. Tests place a control with Control and aim at it by
 * passing the same point through Screen.
 */
#pragma once
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/steering_wheel.h"

namespace highwire::testing {

// A canvas of 1280 x 720 on a screen of the same size, so canvas units are pixels (y flipped).
struct ControlsFixture {
    // Declared first, because the references below are bound to objects that this engine holds.
    hw::Engine engine;
    hw::EventSystem& events;
    hw::Input& input;
    hw::PrefStore& prefs;
    hw::GameObject& canvas;

    ControlsFixture()
        : events(Service<hw::EventSystem>(engine, engine)),
          input(Service<hw::Input>(engine)),
          prefs(Service<hw::PrefStore>(engine, std::string())),
          canvas(engine.CreateObject("Canvas")) {
        canvas.AddComponent<hw::Canvas>();
        canvas.AddComponent<hw::RectTransform>().Stretch();
    }

    template <class T, class... Args>
    static T& Service(hw::Engine& e, Args&&... args) {
        // The engine takes over the shared pointer, and the returned reference stays valid while
        // the engine keeps the service.
        auto s = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *s;
        e.SetService<T>(std::move(s));
        return ref;
    }

    /// A 100 x 100 control centred at a canvas point.
    template <class T>
    T& Control(const std::string& name, glm::vec2 center, hw::GameObject* parent = nullptr) {
        auto& o = (parent ? *parent : canvas).AddChild(name);
        auto& rt = o.AddComponent<hw::RectTransform>();
        // Both anchors sit in the parent's bottom left corner, so the anchored position is the
        // canvas point itself.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = center;
        rt.sizeDelta = {100, 100};
        o.AddComponent<hw::Image>();
        return o.AddComponent<T>();
    }
    /// Canvas point to screen pixel.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return {canvasPoint.x, 720.0f - canvasPoint.y}; }
};

}  // namespace highwire::testing
