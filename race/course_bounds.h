#pragma once
#include "race/ghost_run.h"

namespace hw {
class GameObject;
}

namespace highwire {

/// The box of the level's solid course (its mesh colliders), widened by room to drive, jump and fall
/// beside it. The same level gives the same box on every run.
LevelBounds CourseBounds(const hw::GameObject& level);

}  // namespace highwire
