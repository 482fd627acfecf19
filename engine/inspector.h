/*
 * Turns the fields of a component into JSON for display. The call operator takes a name and a
 * value, and ToJson picks the form at compile time: plain values directly, the rest through a
 * Convert overload. Lists call back into ToJson for each element, so nested types follow the same
 * rules.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace hw {

// Collects a component's public fields as JSON: numbers, strings, vectors, lists; a reference to an
// object or component shows as that object's path, or null when empty.
class Inspector {
  public:
    nlohmann::json fields = nlohmann::json::object();

    template <class T>
    void operator()(const char* name, const T& value) {
        // Reporting the same name twice keeps the last value.
        fields[name] = ToJson(value);
    }

    template <class T>
    static nlohmann::json ToJson(const T& value) {
        // A JSON value converts to a string implicitly (and throws unless it is one): keep it as it is.
        if constexpr (std::is_same_v<T, nlohmann::json>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
            return value;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<int>(value);
        } else if constexpr (std::is_convertible_v<T, std::string>) {
            return std::string(value);
        } else {
            // A type with no matching Convert overload fails to compile rather than being left
            // out.
            return Convert(value);
        }
    }

  private:
    static nlohmann::json Convert(const glm::vec2& v) { return {v.x, v.y}; }
    static nlohmann::json Convert(const glm::vec3& v) { return {v.x, v.y, v.z}; }
    static nlohmann::json Convert(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static nlohmann::json Convert(const Template& t) { return t ? nlohmann::json(t.name) : nlohmann::json(); }
    // The scalar part w comes first, ahead of x, y and z.
    static nlohmann::json Convert(const glm::quat& q) { return {q.w, q.x, q.y, q.z}; }
    template <class... Args>
    static nlohmann::json Convert(const UiEvent<Args...>& event) {
        // The double braces matter: a list of pairs that start with a string becomes a JSON
        // object, not an array.
        return {{"listeners", event.listenerCount()}};
    }
    template <class R, class... Args>
    static nlohmann::json Convert(const std::function<R(Args...)>& call) {
        return static_cast<bool>(call);
    }
    static nlohmann::json Convert(const std::shared_ptr<ImageData>& image) {
        if (!image) return nullptr;
        // Reports only the size, never the pixels.
        return {{"width", image->width}, {"height", image->height}};
    }
    template <class T>
    static nlohmann::json Convert(const Handle<T>& h) {
        // Resolved once; a destroyed target gives null, and a component is shown by its object's
        // path.
        T* target = h.get();
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<GameObject, T>)
            return target->Path();
        else
            return target->gameObject().Path();
    }
    template <class T>
    static nlohmann::json Convert(const std::vector<T>& list) {
        // Starting from an explicit array makes an empty list show as [] instead of null.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : list) out.push_back(ToJson(v));
        return out;
    }
};

}  // namespace hw
