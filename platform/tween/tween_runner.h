#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/handle.h"
#include "platform/tween/ease.h"

namespace hw {
class Engine;
}

namespace highwire {

class TweenAnimation;
class Tween;

using TweenId = std::uint64_t;

// What a tween drives on its target.
enum class TweenProperty : std::uint8_t {
    AnchoredPosition,  // RectTransform::anchoredPosition
    LocalScale,
    Position,  // world position
    LocalPosition,
    LocalRotation,
    Color,  // Graphic::color, all four channels
    Value,  // a float handed to a function of the owner
};

// The engine service that runs every tween of the game in the tween stage of the frame, each on
// scaled or unscaled time. A tween whose target (or callback owner) was destroyed ends silently.
// Tweens started while tweens advance (by completion callbacks) first advance in the next frame.
class TweenRunner : public std::enable_shared_from_this<TweenRunner> {
  public:
    /// The runner of this engine, created and hooked into the frame on first use.
    static TweenRunner& Of(hw::Engine& engine);

    explicit TweenRunner(hw::Engine& engine) : engine_(engine) {}
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Starting; the from value is read now. Components of the UI: rect for AnchoredPosition,
    // graphic for Color; the other properties drive the object's transform.
    Tween Start(TweenProperty property, hw::GameObject* object, hw::Component* component, glm::vec4 from,
                glm::vec4 to, float duration);
    Tween StartValue(hw::Component& owner, float from, float to, float duration,
                     std::function<void(float)> apply);

    /// Ends every running tween where it stands; no callback runs.
    void KillAll();
    /// Every running tween jumps to its end and its callback runs; tweens those callbacks start are
    /// completed too, until none is left.
    void CompleteAll();
    /// Ends the tweens that drive this object (or one of its components); completes them first when asked.
    /// Returns how many were running.
    int Kill(const hw::GameObject& target, bool complete = false);
    size_t runningCount() const;
    bool IsRunning(TweenId id) const;

    /// One tween stage: scaled and unscaled step in seconds.
    void Advance(float scaledStep, float unscaledStep);

    // The content animations advance in the same stage; they are not tweens of KillAll or CompleteAll.
    void AddAnimation(TweenAnimation& animation);

  private:
    friend class Tween;
    struct Record {
        TweenId id = 0;
        TweenProperty property = TweenProperty::Value;
        Ease ease = Ease::Unset;
        bool ignoreTimeScale = false;
        bool dead = false;
        bool hasOwner = false;
        float duration = 0;
        double elapsed = 0;
        hw::Handle<hw::GameObject> object;
        hw::Handle<hw::Component> component;  // the rect, the graphic, or a value tween's owner
        hw::Handle<hw::Component> owner;      // of the completion callback
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        std::function<void()> onComplete;
        std::shared_ptr<const std::function<void(float)>> apply;
    };

    Record* Find(TweenId id);
    const Record* Find(TweenId id) const;
    Tween Push(Record record);
    // Writes the eased value; false when the target is gone.
    static bool Apply(Record& record, float eased);
    // Marks tweens_[index] ended and runs its callback.
    void Finish(size_t index);
    bool Targets(const Record& record, const hw::GameObject& target) const;
    void Compact();

    hw::Engine& engine_;
    std::vector<Record> tweens_;  // in start order, so ids ascend
    std::vector<hw::Handle<TweenAnimation>> animations_;
    TweenId nextId_ = 1;
    int depth_ = 0;  // nesting of Advance / CompleteAll; records are erased only at depth 0
    int systemId_ = 0;
};

}  // namespace highwire
