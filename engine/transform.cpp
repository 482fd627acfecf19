/*
 * Converts between local and world placement by climbing the parent chain. World setters work back
 * to a local value through the inverse of the parent's transform. Position has a second path for
 * objects with a RectTransform: x and y come from the rectangle, and z adds up through the
 * parents.
 */
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace hw {

glm::quat EulerDegrees(const glm::vec3& degrees) {
    // Applied as z, then x, then y, the usual game-engine order.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of EulerDegrees (y * x * z).
    const glm::mat3 m = glm::mat3_cast(q);
    // Matrices are indexed by column, so m[2] is the turned z axis: (sin y cos x, -sin x, cos y
    // cos x). The clamp stops a rounding error from taking asin out of its domain, which would
    // give NaN.
    float x = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
    float y, z;
    // Past about 89.2 degrees of x, the y and z turns share nearly one axis and cannot be told
    // apart. The other branch then sets z to 0 and gives the whole turn to y.
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Negative angles move up by a full turn, so -90 reads as 270.
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0) d[i] += 360.0f;
    return d;
}
}  // namespace

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    if (auto* p = owner_.parent()) return p->transform().localToWorld() * local;
    return local;
}

glm::vec3 Transform::position() const {
    if (auto* rect = owner_.hasRectTransform() ? owner_.GetComponent<RectTransform>() : nullptr) {
        const float parentZ = owner_.parent() ? owner_.parent()->transform().position().z : 0.0f;
        return glm::vec3(rect->PivotPoint(), parentZ + localPosition.z);
    }
    if (auto* p = owner_.parent()) return p->transform().TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    // A UI element is placed by its anchored position; the transform keeps only its depth.
    if (auto* rect = owner_.hasRectTransform() ? owner_.GetComponent<RectTransform>() : nullptr) {
        // Unless the object carries a Canvas, PivotPoint adds anchoredPosition as it is, so adding
        // the difference puts the pivot on the target: from x 100 to x 130 adds 30.
        rect->anchoredPosition += glm::vec2(world) - rect->PivotPoint();
        const float parentZ = owner_.parent() ? owner_.parent()->transform().position().z : 0.0f;
        localPosition.z = world.z - parentZ;
        return;
    }
    if (auto* p = owner_.parent())
        localPosition = p->transform().InverseTransformPoint(world);
    else
        localPosition = world;
}

glm::quat Transform::rotation() const {
    if (auto* p = owner_.parent()) return p->transform().rotation() * localRotation;
    return localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    if (auto* p = owner_.parent())
        localRotation = glm::normalize(glm::inverse(p->transform().rotation()) * world);
    else
        localRotation = glm::normalize(world);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerDegrees(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = EulerDegrees(degrees);
}

glm::vec3 Transform::lossyScale() const {
    // Multiplied axis by axis without regard to rotation, so it is only approximate when a child
    // is turned under an unevenly scaled parent.
    if (auto* p = owner_.parent()) return p->transform().lossyScale() * localScale;
    return localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // The new turn stands on the right, so it is about the object's own axes; on the left it would
    // be about the parent's.
    localRotation = glm::normalize(localRotation * EulerDegrees(localEulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 u = up;
    // An up vector almost parallel to the direction makes the cross product nearly zero, which
    // cannot be normalized. With the default up this happens when looking straight up or down,
    // where z serves instead.
    if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.999f) u = glm::vec3(0, 0, 1);
    // Forward is +z.
    glm::vec3 right = glm::normalize(glm::cross(u, dir));
    glm::vec3 realUp = glm::cross(dir, right);
    glm::mat3 m(right, realUp, dir);
    SetRotation(glm::quat_cast(m));
}

}  // namespace hw
