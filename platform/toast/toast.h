#pragma once
#include <deque>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Engine;
class Text;
}  // namespace hw

namespace highwire {

class ToastOverlay;

// The toast plug-in: a short or a long message shown near the bottom of the screen over
// everything, one at a time, and written to the platform log. Messages wait their turn; a
// message equal to the one on screen shows it again from the start instead of queueing.
class Toast {
  public:
    static constexpr float ShortSeconds = 2.0f;
    static constexpr float LongSeconds = 3.5f;

    explicit Toast(hw::Engine& engine) : engine_(engine) {}
    ~Toast();
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;
    /// The engine's toast service, made on first use.
    static Toast& Of(hw::Engine& engine);

    void ShowShort(const std::string& message) { Show(message, ShortSeconds); }
    void ShowLong(const std::string& message) { Show(message, LongSeconds); }

    /// The message on screen, or empty.
    std::string current() const;
    std::size_t waiting() const;
    /// Messages shown since the start, and the latest of them.
    int shownCount() const { return shownCount_; }
    const std::string& lastMessage() const { return lastMessage_; }

  private:
    void Show(const std::string& message, float seconds);
    ToastOverlay& Overlay();

    hw::Engine& engine_;
    hw::Handle<ToastOverlay> overlay_;
    int shownCount_ = 0;
    std::string lastMessage_;
};

// The overlay canvas that shows the toasts; counts real time, so toasts go on during a pause.
class ToastOverlay : public hw::Component {
  public:
    static constexpr int SortingOrder = 31000;
    struct Entry {
        std::string message;
        float seconds = 0;
    };

    std::string message;  // on screen now
    float remaining = 0;  // seconds it stays

    static ToastOverlay& Create(hw::Engine& engine);
    /// Shows the message at once when nothing is on screen, else queues it.
    void Enqueue(Entry entry);
    std::size_t waiting() const { return queue_.size(); }

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    void ShowNext();

    std::deque<Entry> queue_;
    hw::Handle<hw::GameObject> panel_;
    hw::Handle<hw::Text> text_;
};

}  // namespace highwire
