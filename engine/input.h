#pragma once
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace hw {

enum class Key { Back, Up, Down, Left, Right, W, A, S, D, Space, LeftShift, Return, F11, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A finger on the screen as one frame sees it (screen pixels, origin top-left).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Count };

// Keys, gamepad and tilt as the game reads them during a frame. Changes arrive any time (window
// events, the automation protocol) and take effect at the input stage of the next frame, so a
// press is seen as "down" for exactly one frame.
class Input {
  public:
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    /// Queues a key change for the next input stage.
    void QueueKey(Key k, bool pressed) { queue_.push_back({k, pressed}); }
    /// A press and a release on consecutive frames.
    void QueueTap(Key k) {
        queue_.push_back({k, true});
        queue_.push_back({k, false});
    }

    float GetAxis(GamepadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    void SetAxis(GamepadAxis a, float v) { axes_[static_cast<size_t>(a)] = v; }
    bool GetButton(GamepadButton b) const { return buttons_[static_cast<size_t>(b)]; }
    void SetButton(GamepadButton b, bool pressed) { buttons_[static_cast<size_t>(b)] = pressed; }

    /// The fingers on the screen this frame; a finger lifted this frame is listed once more as Ended.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Queues a finger going down, moving or lifting, for the next input stage.
    void QueueTouchDown(int fingerId, glm::vec2 screen) { touchQueue_.push_back({fingerId, screen, 0}); }
    void QueueTouchMove(int fingerId, glm::vec2 screen) { touchQueue_.push_back({fingerId, screen, 1}); }
    void QueueTouchUp(int fingerId, glm::vec2 screen) { touchQueue_.push_back({fingerId, screen, 2}); }

    /// Device acceleration in g (x: sideways). Desktop stands in from a stick or keys.
    glm::vec3 acceleration{0.0f, -1.0f, 0.0f};
    /// Set once the automation protocol feeds the acceleration: the desktop stand-in leaves it be.
    bool accelerationFed = false;

    /// The input stage: applies queued changes (one change per key per frame).
    void BeginFrame();

    /// Everything a frame reads, after its input stage: what a replay records and puts back.
    struct FrameState {
        std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
        std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
        std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
        std::vector<Touch> touches;
        glm::vec3 acceleration{0.0f, -1.0f, 0.0f};
        bool operator==(const FrameState&) const = default;
    };
    FrameState State() const;
    /// Replaces this frame's input with a recorded one (queued changes are dropped).
    void Restore(const FrameState& state);

  private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t N = static_cast<size_t>(Key::Count);
    std::array<bool, N> held_{}, down_{}, up_{};
    std::deque<std::pair<Key, bool>> queue_;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons_{};
    struct TouchEvent {
        int fingerId;
        glm::vec2 position;
        int kind;  // 0 down, 1 move, 2 up
    };
    void ApplyTouches();
    std::vector<TouchEvent> touchQueue_;
    std::vector<Touch> touches_;
};

}  // namespace hw
