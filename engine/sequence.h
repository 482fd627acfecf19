#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace hw {

// A timed sequence: a coroutine the engine resumes on the main thread. Start it with
// Component::StartSequence; its first step runs inside that call.
//   co_await WaitSeconds(s)   scaled seconds (0 waits for the next frame)
//   co_await WaitRealtime(s)  unscaled seconds
//   co_await NextFrame()
//   co_await WaitUntil(pred)  checked once a frame
//   co_await OtherSequence()  runs it to its end; its first step runs at once
class Sequence {
public:
    enum class WaitKind { None, Scaled, Realtime, Frame, Until };
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::uint64_t frame = 0;  // frame in which the wait began: never resumed in that frame
        std::function<bool()> predicate;
        promise_type* root = this;
        promise_type* leaf = this;    // meaningful on the root: the innermost running sequence
        std::coroutine_handle<> parent;  // continuation when this sequence is awaited

        Sequence get_return_object() { return Sequence(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(HandleType h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.root->leaf = &std::coroutine_handle<promise_type>::from_address(p.parent.address()).promise();
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(HandleType h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    HandleType Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(HandleType awaiting) noexcept {
        auto& child = handle_.promise();
        child.parent = awaiting;
        child.root = awaiting.promise().root;
        child.root->leaf = &child;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

namespace detail {
// The clocks the waits read; set by the engine that runs the sequences.
double SequenceScaledNow();
double SequenceRealtimeNow();
std::uint64_t SequenceFrame();
}  // namespace detail

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::HandleType h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Scaled;
        p.until = detail::SequenceScaledNow() + seconds;
        p.frame = detail::SequenceFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::HandleType h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Realtime;
        p.until = detail::SequenceRealtimeNow() + seconds;
        p.frame = detail::SequenceFrame();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::HandleType h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Frame;
        p.frame = detail::SequenceFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::HandleType h) noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Until;
        p.predicate = std::move(predicate);
        p.frame = detail::SequenceFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace hw
