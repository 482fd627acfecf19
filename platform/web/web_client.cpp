/*
 * Runs GET requests on one libcurl worker thread and hands the answers to the main thread at a
 * fixed point of the frame. Get lists a transfer as undelivered and queues it for the worker; Run
 * starts it, and Finish fills in the response and publishes it. Deliver then marks it delivered,
 * which is what request handles and waiting sequences look at, and runs the owners' calls. With an
 * answer source set, new requests skip the worker and Deliver fills them in itself.
 */
#include "platform/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace hw {

namespace detail {

// Shared by the main thread and the worker. The worker writes `response` and then publishes
// `finished`; the main thread reads the response only after it saw `finished` at a Services stage.
struct WebTransfer {
    // The URL and limits are set before the transfer is queued and only read afterwards, so both
    // threads can read them without a lock.
    std::string url;
    WebLimits limits;
    WebResponse response;
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};
    bool delivered = false;  // main thread only
    // Worker only.
    CURL* easy = nullptr;
    // curl writes its message here while the transfer runs, so this object must outlive the easy
    // handle; `active` holds a reference for that.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Remembers that Write refused the data, because curl itself reports only a general write
    // error.
    bool overCap = false;
};

}  // namespace detail

using detail::WebTransfer;

struct WebClient::Worker {
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::shared_ptr<WebTransfer>> incoming;  // under mutex
    std::size_t unfinished = 0;                          // under mutex
    bool stopping = false;                               // under mutex
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebTransfer>> active;  // worker thread only
    std::thread thread;

    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // Started last, because Run uses `multi` at once.
        thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts short a poll that could otherwise sleep for up to a second.
        curl_multi_wakeup(multi);
        thread.join();
        // Touched only after the join. Transfers still running here are released without ever
        // being marked finished.
        for (auto& t : active) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    void Submit(std::shared_ptr<WebTransfer> transfer) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
            // Counted when queued, not when started, so WaitForIdle also covers requests the
            // worker has not picked up yet.
            ++unfinished;
        }
        curl_multi_wakeup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

    bool WaitForIdle(double seconds) {
        std::unique_lock lock(mutex);
        return idle.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return unfinished == 0; });
    }

    std::size_t Unfinished() {
        std::lock_guard lock(mutex);
        return unfinished;
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<WebTransfer*>(user);
        const size_t bytes = size * count;
        // With a cap of 4194304 bytes, 4190000 already held and a chunk of 16384, the sum is
        // 4206384 and the chunk is refused whole.
        if (t->response.body.size() + bytes > t->limits.maxBodyBytes) {
            t->overCap = true;
            return 0;  // anything but `bytes` makes curl stop the transfer
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    // A limit of 0.0004 s truncates to 0, which curl would read as its default or as no limit at
    // all, so the least value is 1 ms.
    static long Millis(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

    void Start(const std::shared_ptr<WebTransfer>& t) {
        CURL* easy = curl_easy_init();
        t->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
        // Lets Run find the transfer again from the handle curl reports as done.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // With a limit of 0 or less a redirect is not followed, and Finish reports it as an error
        // such as "HTTP 302".
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t->limits.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t->limits.maxRedirects)));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(t->limits.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(t->limits.totalTimeoutSeconds));
        // Lets curl refuse an answer whose declared length is over the cap before reading it;
        // Write catches those that declare none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limits.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Highwire/1.0");
        curl_multi_add_handle(multi, easy);
        active.push_back(t);
    }

    // Runs on the worker for a transfer that completed, was dropped while running, or never
    // started (`easy` is null then). It leaves `active` alone because its callers may be iterating
    // over it; the null handle it leaves behind marks the entry for removal.
    void Finish(const std::shared_ptr<WebTransfer>& t, CURLcode code) {
        WebResponse& r = t->response;
        if (t->easy) {
            // The status must be read before the handle is cleaned up.
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            t->easy = nullptr;
        }
        // The most specific reason wins: a refused chunk also arrives with an error code, so the
        // cap is tested before the general curl errors.
        if (t->abandoned) {
            r.error = "abandoned";
        } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "answer larger than " + std::to_string(t->limits.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(code));
        } else if (r.status < 200 || r.status > 299) {
            r.error = "HTTP " + std::to_string(r.status);
        }
        // A failed transfer never passes off part of an answer as the answer; an HTTP error keeps its body.
        if (code != CURLE_OK || t->abandoned) r.body.clear();
        // Nothing may write to the response after this store, since the main thread may read it
        // from here on.
        t->finished.store(true, std::memory_order_release);
        {
            // Lowered after `finished` is set, so once WaitForIdle returns true, Deliver finds
            // those transfers finished.
            std::lock_guard lock(mutex);
            --unfinished;
        }
        idle.notify_all();
    }

    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<WebTransfer>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                // Takes the whole queue at once, so setting up the handles does not hold up
                // Submit.
                fresh.swap(incoming);
            }
            for (auto& t : fresh) {
                if (t->abandoned)
                    Finish(t, CURLE_OK);
                else
                    Start(t);
            }
            // The error code makes Finish drop any partial body.
            for (auto& t : active)
                if (t->abandoned) Finish(t, CURLE_ABORTED_BY_CALLBACK);
            std::erase_if(active, [](auto& t) { return t->easy == nullptr; });

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                WebTransfer* raw = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
                auto it = std::find_if(active.begin(), active.end(), [&](auto& t) { return t.get() == raw; });
                // The result is passed by value because the message becomes invalid once Finish
                // removes the handle.
                if (it != active.end()) Finish(*it, message->data.result);
            }
            std::erase_if(active, [](auto& t) { return t->easy == nullptr; });
            // Sleeps until there is socket activity, a wake-up or one second has passed. A wake-up
            // sent before the poll begins still ends it, so a request queued meanwhile is not held
            // up.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

namespace detail {

// The caller's side of a transfer: when the last copy goes, the transfer is abandoned.
struct WebTicket {
    std::shared_ptr<WebTransfer> transfer;
    std::weak_ptr<WebClient::Worker> worker;
    // The worker is held weakly because a request may outlive its client; then there is nobody
    // left to wake.
    ~WebTicket() {
        if (transfer->finished.load(std::memory_order_acquire)) return;
        transfer->abandoned = true;
        if (auto w = worker.lock()) w->Wake();
    }
};

}  // namespace detail

bool WebRequest::done() const {
    return ticket_ && ticket_->transfer->delivered;
}

const WebResponse& WebRequest::response() const {
    // Its error text is not empty, so ok() is false for an unfinished or empty request.
    static const WebResponse pending{0, {}, "not finished"};
    return done() ? ticket_->transfer->response : pending;
}

const std::string& WebRequest::url() const {
    static const std::string none;
    return ticket_ ? ticket_->transfer->url : none;
}

void WebRequest::await_suspend(Sequence::HandleType h) const {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Until;
    // The predicate keeps its own ticket, so a suspended sequence holds the request alive even if
    // the other copies go. await_ready has already let empty requests through, so the ticket is
    // not null here.
    p.predicate = [ticket = ticket_] { return ticket->transfer->delivered; };
    p.frame = detail::SequenceFrame();
}

WebClient::WebClient(Engine& engine) : engine_(engine), worker_(std::make_shared<Worker>()) {
    systemId_ = engine_.AddSystem(Stage::Services, [this](float) { Deliver(); });
}

WebClient::~WebClient() {
    // Deliver must be unhooked before its data goes. Clearing the calls then abandons their
    // requests while the worker still exists, and the worker is released last.
    engine_.RemoveSystem(systemId_);
    calls_.clear();
    worker_.reset();
}

WebClient* WebClient::Of(Engine& engine) {
    return engine.GetService<WebClient>();
}

WebRequest WebClient::Get(std::string url, WebLimits limits) {
    auto transfer = std::make_shared<WebTransfer>();
    transfer->url = std::move(url);
    transfer->limits = limits;
    auto ticket = std::make_shared<detail::WebTicket>();
    ticket->transfer = transfer;
    ticket->worker = worker_;
    // Holds the transfer, not the ticket, so this list does not stop a dropped request from being
    // abandoned.
    undelivered_.push_back(transfer);
    if (!source_) worker_->Submit(transfer);
    return WebRequest(std::move(ticket));
}

void WebClient::Get(std::string url, WebLimits limits, Component& owner,
                    std::function<void(const WebResponse&)> done) {
    calls_.push_back({Get(std::move(url), limits), Handle<Component>(&owner), std::move(done)});
}

bool WebClient::WaitForIdle(double timeoutSeconds) {
    return worker_->WaitForIdle(timeoutSeconds);
}

// Abandoned transfers stay in the list until the next Deliver, so they are filtered out here.
std::size_t WebClient::pendingCount() const {
    return std::count_if(undelivered_.begin(), undelivered_.end(), [](auto& t) { return !t->abandoned; });
}

void WebClient::Deliver() {
    if (lockstep_ && !undelivered_.empty() && !WaitForIdle())
        LogWarning("web requests still running after 60 s");
    // The source and the observer run while this list is being compacted, so neither may call Get,
    // which would append to it.
    std::erase_if(undelivered_, [this](auto& t) {
        if (t->abandoned) return true;
        if (source_) {
            std::optional<WebResponse> answer = source_(t->url);
            // No answer yet: the request stays listed and the source is asked again at the next
            // stage.
            if (!answer) return false;
            t->response = std::move(*answer);
            t->finished = true;
        }
        if (!t->finished.load(std::memory_order_acquire)) return false;
        t->delivered = true;
        if (observer) observer(t->url, t->response);
        return true;
    });
    // Calls may start new requests (a retry): take the ready ones out first.
    std::vector<OwnedCall> ready;
    std::erase_if(calls_, [&](OwnedCall& c) {
        if (!c.owner) return true;  // the owner is gone: drop the request with it
        if (!c.request.done()) return false;
        ready.push_back(std::move(c));
        return true;
    });
    // The owner is tested again because an earlier call in this loop may have destroyed it.
    for (auto& c : ready)
        if (c.owner) c.done(c.request.response());
}

}  // namespace hw
