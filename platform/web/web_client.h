#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/sequence.h"

namespace hw {

class Engine;
class Component;

// Bounds of one request. An answer longer than maxBodyBytes fails; it is never cut short.
struct WebLimits {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    std::size_t maxBodyBytes = 4u << 20;
    int maxRedirects = 5;
};

// What came back. ok() only for a 2xx answer received whole; otherwise `error` says why
// ("HTTP 404", a time-out, a refused connection, an answer over the cap) and `status` is the
// last HTTP status seen (0 when no answer came).
struct WebResponse {
    long status = 0;
    std::string body;  // text or bytes, as received
    std::string error;
    bool ok() const { return error.empty(); }
};

namespace detail {
struct WebTransfer;
struct WebTicket;
}  // namespace detail

// One GET in flight, a cheap shared handle. Its result becomes visible on the main thread at the
// Services stage of a frame (never in between). Dropping every copy before it finished abandons
// the transfer. Awaitable from a timed sequence: `WebResponse r = co_await request;`.
class WebRequest {
  public:
    WebRequest() = default;
    bool valid() const { return static_cast<bool>(ticket_); }
    /// Delivered at a Services stage; the response is final from then on.
    bool done() const;
    const WebResponse& response() const;
    const std::string& url() const;

    bool await_ready() const { return !valid() || done(); }
    void await_suspend(Sequence::HandleType h) const;
    WebResponse await_resume() const { return valid() ? response() : WebResponse{0, {}, "no request"}; }

  private:
    friend class WebClient;
    explicit WebRequest(std::shared_ptr<detail::WebTicket> ticket) : ticket_(std::move(ticket)) {}
    std::shared_ptr<detail::WebTicket> ticket_;
};

// The web-request service: GETs run with libcurl on one worker thread (many at once); finished
// ones are handed to the main thread at the Services stage of the engine's frame. http and https
// only, TLS peers verified, redirects followed up to WebLimits::maxRedirects. No frame waits on
// the network unless a test asks it to (WaitForIdle, lockstep).
class WebClient {
  public:
    explicit WebClient(Engine& engine);
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The engine's client, or nullptr when the game set none up.
    static WebClient* Of(Engine& engine);

    /// Starts a GET of `url`.
    WebRequest Get(std::string url, WebLimits limits = {});
    /// Starts a GET and calls `done` at a Services stage, only while `owner` lives: a destroyed
    /// owner drops the request (and the call) without touching it.
    void Get(std::string url, WebLimits limits, Component& owner,
             std::function<void(const WebResponse&)> done);

    /// Blocks until every request started so far has finished on the worker (or `timeoutSeconds`
    /// of real time passed); their results are delivered at the next Services stage, as always.
    /// True when nothing is left in flight. For tests and the automation protocol.
    bool WaitForIdle(double timeoutSeconds = 60);
    /// Lockstep (deterministic headless runs): every Services stage first waits for the requests in
    /// flight, so a request started in frame N is delivered in frame N + 1, whatever the network.
    void SetLockstep(bool on) { lockstep_ = on; }
    bool lockstep() const { return lockstep_; }

    /// Hears every answer as it is handed to the game (a replay recording).
    std::function<void(const std::string& url, const WebResponse&)> observer;
    /// A replay: requests never reach the network; at each Services stage every request in flight
    /// asks the source, and an answer it gives is delivered then.
    void SetAnswerSource(std::function<std::optional<WebResponse>(const std::string& url)> source) {
        source_ = std::move(source);
    }

    /// Requests started and not yet delivered (abandoned ones are not counted).
    std::size_t pendingCount() const;
    /// Hands finished requests over and runs the owners' calls; the engine runs it at Services.
    void Deliver();

  private:
    friend struct detail::WebTicket;
    struct Worker;
    struct OwnedCall {
        WebRequest request;
        Handle<Component> owner;
        std::function<void(const WebResponse&)> done;
    };

    Engine& engine_;
    std::shared_ptr<Worker> worker_;
    std::vector<std::shared_ptr<detail::WebTransfer>> undelivered_;
    std::vector<OwnedCall> calls_;
    int systemId_ = 0;
    bool lockstep_ = false;
    std::function<std::optional<WebResponse>(const std::string&)> source_;
};

}  // namespace hw
