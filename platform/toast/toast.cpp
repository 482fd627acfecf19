/*
 * Shows short messages one after another on an overlay canvas. Toast is the engine service callers
 * use; it logs and counts a message and hands it to ToastOverlay, which it creates when first
 * needed. ToastOverlay holds the queue and counts the current message down in Update. An empty
 * `message` there means that nothing is on screen, and the queueing, the countdown and
 * Toast::current rely on that.
 */
#include "platform/toast/toast.h"

#include <memory>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "platform/overlay_canvas.h"

namespace highwire {

Toast::~Toast() {
    // The canvas is kept across scene changes, so it is destroyed here; the handle is empty when
    // no toast was shown.
    if (auto* overlay = overlay_.get()) overlay->engine().Destroy(&overlay->gameObject());
}

Toast& Toast::Of(hw::Engine& engine) {
    if (auto* toast = engine.GetService<Toast>()) return *toast;
    auto toast = std::make_shared<Toast>(engine);
    engine.SetService(toast);
    return *toast;
}

// Looks through the handle on each call and builds a new overlay when it gives none, so callers
// need no check.
ToastOverlay& Toast::Overlay() {
    if (auto* overlay = overlay_.get()) return *overlay;
    ToastOverlay& overlay = ToastOverlay::Create(engine_);
    overlay_ = &overlay;
    return overlay;
}

void Toast::Show(const std::string& message, float seconds) {
    // An empty message would look like an idle overlay, so it never gets there.
    if (message.empty()) return;
    hw::LogInfo("toast: " + message);
    // Counts on request: repeats and messages still waiting are included.
    ++shownCount_;
    lastMessage_ = message;
    Overlay().Enqueue({message, seconds});
}

std::string Toast::current() const {
    auto* overlay = overlay_.get();
    return overlay ? overlay->message : std::string();
}

std::size_t Toast::waiting() const {
    auto* overlay = overlay_.get();
    return overlay ? overlay->waiting() : 0;
}

ToastOverlay& ToastOverlay::Create(hw::Engine& engine) {
    using overlay::Place;
    hw::GameObject& root = overlay::MakeCanvas(engine, "Toast", SortingOrder);
    auto& toast = root.AddComponent<ToastOverlay>();
    hw::Image& panel = overlay::AddImage(root, "Panel", Place::At({0.5f, 0.0f}, {0, 110}, {760, 80}),
                                         {0.1f, 0.1f, 0.1f, 0.85f});
    // Otherwise the panel could catch touches meant for the game beneath it.
    panel.raycastTarget = false;  // a toast never takes a touch
    toast.panel_ = &panel.gameObject();
    toast.text_ = &overlay::AddText(panel.gameObject(), "Text", Place::Fill(), "", 30);
    // Hidden until ShowNext has a message to put on it.
    panel.gameObject().SetActive(false);
    return toast;
}

void ToastOverlay::Enqueue(Entry entry) {
    // Compares with the message on screen, not with the queue. If "Saved" has 0.4 seconds left and
    // arrives again as a long toast, it stays 3.5 seconds from now; sent twice while another
    // message shows, it is queued twice.
    if (!message.empty() && entry.message == message) {
        remaining = entry.seconds;
        return;
    }
    queue_.push_back(std::move(entry));
    // Even a message shown at once passes through the queue, so ShowNext is the one place that
    // puts text on screen.
    if (message.empty()) ShowNext();
}

// Takes the oldest entry, or returns to the idle state and hides the panel when none waits. An
// entry's time starts here, not when it was queued.
void ToastOverlay::ShowNext() {
    if (queue_.empty()) {
        message.clear();
        remaining = 0;
        if (auto* panel = panel_.get()) panel->SetActive(false);
        return;
    }
    Entry next = std::move(queue_.front());
    queue_.pop_front();
    message = std::move(next.message);
    remaining = next.seconds;
    if (auto* text = text_.get()) text->text = message;
    if (auto* panel = panel_.get()) panel->SetActive(true);
}

void ToastOverlay::Update() {
    if (message.empty()) return;
    // Unscaled time keeps the countdown going while game time is stopped. Time overshot by a long
    // frame is not taken from the next message, which gets its full duration.
    remaining -= engine().time.unscaledDeltaTime;
    if (remaining <= 0) ShowNext();
}

void ToastOverlay::Inspect(hw::Inspector& in) const {
    in("message", message);
    in("remaining", remaining);
    in("waiting", static_cast<int>(queue_.size()));
}

}  // namespace highwire
