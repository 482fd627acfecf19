/*
 * Detects whether an object's world pose may have changed by comparing a stored snapshot of local
 * poses, ordered from the object up to its root. Take records it and Same walks the current
 * parents against it, stopping at the first difference.
 */
#include "engine/local_pose_chain.h"

#include <cstring>

#include "engine/game_object.h"

namespace hw {

namespace {

// By bits: a pose written again with the same values is no change, and -0 against 0 is one.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool LocalPoseChain::Same(const GameObject& object) const {
    if (marks_.empty()) return false;
    std::size_t i = 0;
    for (const GameObject* o = &object; o; o = o->parent(), ++i) {
        if (i == marks_.size()) return false;
        const Mark& mark = marks_[i];
        const Transform& t = o->transform();
        if (mark.object != o || !SameBits(mark.position, t.localPosition) ||
            !SameBits(mark.rotation, t.localRotation) || !SameBits(mark.scale, t.localScale))
            return false;
    }
    // Catches a chain that got shorter: three marks against two remaining ancestors-and-self ends
    // with i at 2.
    return i == marks_.size();
}

void LocalPoseChain::Take(const GameObject& object) {
    marks_.clear();
    for (const GameObject* o = &object; o; o = o->parent()) {
        const Transform& t = o->transform();
        marks_.push_back({o, t.localPosition, t.localRotation, t.localScale});
    }
}

}  // namespace hw
