/*
 * Moves this object towards the child of `parent` that `num` selects, blending position and
 * rotation by the same share. OnNext and OnPrevious choose the station and restart `t`; Update
 * advances it. Each blend starts from the current pose, not a stored one, so changing station in
 * mid-glide causes no jump.
 */
#include "menu/cam_lerp.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/inspector.h"

namespace highwire {

namespace {

// Turns the direction along the arc between the two vectors and interpolates the length linearly.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    if (t >= 1.0f) return b;  // land exactly, whatever the rounding of the arc
    const float la = glm::length(a), lb = glm::length(b);
    // A vector this short has no usable direction, and dividing by its length could give NaN.
    if (la < 1e-6f || lb < 1e-6f) return glm::mix(a, b, t);
    const glm::vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // The part of db perpendicular to da; once normalized, it is the axis towards which theta
    // turns da.
    glm::vec3 relative = db - da * dot;
    glm::vec3 dir;
    if (glm::length(relative) < 1e-6f) {
        dir = da;  // same (or exactly opposite) direction: no arc to follow
    } else {
        relative = glm::normalize(relative);
        dir = da * std::cos(theta) + relative * std::sin(theta);
    }
    return dir * (la + (lb - la) * t);
}

}  // namespace

CamLerp* CamLerp::instance() {
    return hw::Engine::Current().GetInstance<CamLerp>();
}

void CamLerp::Start() {
    engine().SetInstance(this);
}

int CamLerp::StationCount() const {
    auto* p = parent.get();
    return p ? static_cast<int>(p->children().size()) : 0;
}

void CamLerp::Update() {
    t += engine().time.deltaTime / time2reach;
    auto* p = parent.get();
    auto* target = p ? p->GetChild(static_cast<size_t>(std::max(num, 0))) : nullptr;
    if (!target) return;
    const float k = std::clamp(t, 0.0f, 1.0f);
    auto& self = transform();
    // Slerp treats both positions as vectors from the origin, so the camera swings around that
    // point instead of cutting straight across.
    self.SetPosition(Slerp(self.position(), target->transform().position(), k));
    self.SetRotation(glm::slerp(self.rotation(), target->transform().rotation(), k));
}

void CamLerp::OnNext() {
    t = 0;
    num += 1;
    const int count = StationCount();
    // Stops at the last station: with four, num 4 goes back to 3. With none, count - 1 is -1 and
    // max gives 0.
    if (num >= count - 1) num = std::max(count - 1, 0);
}

void CamLerp::OnPrevious() {
    t = 0;
    num -= 1;
    if (num <= 0) num = 0;
}

void CamLerp::Inspect(hw::Inspector& in) const {
    in("parent", parent);
    in("num", num);
    in("t", t);
    in("time2reach", time2reach);
}

}  // namespace highwire
