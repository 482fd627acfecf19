#pragma once
#include "engine/component.h"

namespace hw {

// Alpha, interactability and touch blocking for a whole UI subtree.
class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void Inspect(Inspector& in) const override;
};

/// Alpha of every group above (and on) the object multiplied.
float GroupAlpha(const GameObject& object);
/// False when a group above (and on) the object is not interactable.
bool GroupsInteractable(const GameObject& object);
/// False when a group above (and on) the object does not block raycasts.
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace hw
