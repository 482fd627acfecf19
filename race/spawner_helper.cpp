/*
 * Looks up the lane slot of a checkpoint by index, for callers that reach the component through
 * instance() once Start has registered it.
 */
#include "race/spawner_helper.h"

#include "engine/engine.h"
#include "engine/inspector.h"

namespace highwire {

SpawnerHelper* SpawnerHelper::instance() {
    return hw::Engine::Current().GetInstance<SpawnerHelper>();
}

void SpawnerHelper::Start() {
    engine().SetInstance(this);
    // An empty list gives -1.
    CheckPointLength = static_cast<int>(Checkpoints.size()) - 1;
}

hw::GameObject* SpawnerHelper::Slot(int index, bool rightSide) const {
    // Checked against the list itself, so Slot does not depend on Start having set
    // CheckPointLength.
    if (index < 0 || index >= static_cast<int>(Checkpoints.size())) return nullptr;
    auto* checkpoint = Checkpoints[index].get();
    return checkpoint ? checkpoint->GetChild(rightSide ? 2 : 1) : nullptr;
}

void SpawnerHelper::Inspect(hw::Inspector& in) const {
    in("Checkpoints", Checkpoints);
    in("CheckPointLength", CheckPointLength);
}

}  // namespace highwire
