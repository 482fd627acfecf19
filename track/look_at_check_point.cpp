/*
 * Aims at the position `LookObj` has when Start runs; later movement does not re-aim it, and an
 * empty handle leaves the rotation alone.
 */
#include "track/look_at_check_point.h"

#include "engine/game_object.h"
#include "engine/inspector.h"

namespace highwire {

void LookAtCheckPoint::Start() {
    if (auto* target = LookObj.get()) transform().LookAt(target->transform().position(), {0, 1, 0});
}

void LookAtCheckPoint::Inspect(hw::Inspector& in) const {
    in("LookObj", LookObj);
}

}  // namespace highwire
