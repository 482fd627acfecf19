#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_runner.h"

namespace highwire {

// A started tween, by id: configure it right after starting (the setters chain). Every setter is
// harmless once the tween has ended.
class Tween {
  public:
    Tween() = default;
    Tween(std::weak_ptr<TweenRunner> runner, TweenId id) : runner_(std::move(runner)), id_(id) {}

    Tween& SetEase(Ease ease);
    /// True: the tween runs on unscaled time, unaffected by the time scale.
    Tween& SetIgnoreTimeScale(bool ignore);
    /// Runs when the tween reaches its end, unless `owner` was destroyed by then.
    Tween& OnComplete(hw::Component& owner, std::function<void()> callback);
    /// Runs when the tween reaches its end; the callback keeps whatever it captures alive itself.
    Tween& OnComplete(std::function<void()> callback);

    TweenId id() const { return id_; }
    bool IsActive() const;
    void Kill();

  private:
    std::weak_ptr<TweenRunner> runner_;
    TweenId id_ = 0;
};

/// The anchored position of a UI element.
Tween MoveAnchored(hw::RectTransform& rect, glm::vec2 to, float duration);
/// World position.
Tween MoveTo(hw::Transform& transform, glm::vec3 to, float duration);
Tween MoveLocalTo(hw::Transform& transform, glm::vec3 to, float duration);
/// Uniform local scale: the same value on all three axes.
Tween ScaleTo(hw::Transform& transform, float to, float duration);
Tween ScaleTo(hw::Transform& transform, glm::vec3 to, float duration);
Tween RotateLocalTo(hw::Transform& transform, glm::quat to, float duration);
/// The colour of an image, a text or a raw image, alpha included.
Tween ColorTo(hw::Graphic& graphic, hw::Color to, float duration);
/// Any float of the owner; ends with the owner.
Tween TweenValue(hw::Component& owner, float from, float to, float duration,
                 std::function<void(float)> apply);

}  // namespace highwire
