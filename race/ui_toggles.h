// Small null-safe toggles the race screen's files share: scene references may be left unset.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/handle.h"

namespace highwire::race_ui {

template <class T>
T* At(const std::vector<hw::Handle<T>>& list, size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

inline void Show(const hw::Handle<hw::GameObject>& object, bool on) {
    if (auto* o = object.get()) o->SetActive(on);
}

inline void Show(hw::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

inline void SetCameraEnabled(hw::GameObject* object, bool on) {
    if (!object) return;
    if (auto* cam = object->GetComponent<hw::Camera>()) cam->SetEnabled(on);
}

}  // namespace highwire::race_ui
