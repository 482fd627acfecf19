/*
 * Drives hw::WebClient against a real loopback server and checks what a request handle shows and
 * in which frame. The transfer runs outside the frame loop: WaitForIdle blocks until it has
 * finished, and the next engine frame hands the answer over, so most tests wait first and then run
 * frames. WebServer supplies the routes, and Fixture joins an engine to a client registered as its
 * service. Where a test has both, the server is declared first, so it outlives the client that
 * talks to it. Answers are received in three ways: through the handle, by co_await in a sequence,
 * and by a callback tied to an owner component.
 */
#include "platform/web/web_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "tests/platform/web/local_http_server.h"

namespace {

using testing_web::LocalHttpServer;

// Routes for every way an answer can come back, or not.
class WebServer : public LocalHttpServer {
  public:
    // Atomic because the test thread sets it while a handler on a server thread polls it.
    std::atomic<bool> releaseSlow{false};
    // Counts answers from /good alone, including those reached through /hop.
    std::atomic<int> hits{0};

    WebServer() {
        auto& s = server();
        s.Get("/good", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("hello", "text/plain");
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is passed because the first byte is zero, and a plain C string would end
            // there.
            res.set_content(std::string("\x00\x01\xff\x00", 4), "application/octet-stream");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // At most 300 waits of 10 ms, about 3 s. Polling the flag lets the destructor cut the
            // wait short.
            for (int i = 0; i < 300 && !releaseSlow; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // No length announced, so only the running count can catch it.
        s.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with the bytes sent so far as offset. At 500 bytes a
            // call it ends at offset 5000, after ten pieces; a 1000-byte limit is passed by the
            // third.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 5000) {
                    sink.done();
                    return true;
                }
                const std::string piece(500, 'y');
                // A failed write returns false, which ends the response once the client has hung
                // up.
                return sink.write(piece.data(), piece.size());
            });
        });
        s.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            // Exactly the table's limit of 1000 bytes, so it shows that the limit itself is still
            // allowed.
            res.set_content(std::string(1000, 'z'), "text/plain");
        });
        s.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/good"); });
        // Points at itself, so only the client's own cap on redirects can end the request.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Announces 1000 bytes, sends 100 and hangs up.
        s.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // Returning false on the second call cancels the response 900 bytes short of the
                // announced length.
                if (offset > 0) return false;
                const std::string piece(100, 'd');
                sink.write(piece.data(), piece.size());
                return true;
            });
        });
        // Last, so that every route exists before the server takes its first connection.
        Start();
    }
    // Stopped here, before the members its handlers use are gone.
    ~WebServer() {
        // Set before Stop, which joins the server thread and would otherwise wait for a running
        // /slow handler. The base destructor calls Stop again and finds nothing left to join.
        releaseSlow = true;
        Stop();
    }
};

struct Fixture {
    // Declared before web, whose initializer needs a constructed engine.
    hw::Engine engine;
    std::shared_ptr<hw::WebClient> web = std::make_shared<hw::WebClient>(engine);
    Fixture() { engine.SetService(web); }
    // Runs frames until the request is delivered; the wait keeps the frame count exact.
    int FramesUntilDone(const hw::WebRequest& r) {
        EXPECT_TRUE(web->WaitForIdle(10));
        int frames = 0;
        // The cap of five frames turns an answer that never arrives into a failed count rather
        // than a hang. A request that is already done gives 0.
        while (!r.done() && frames < 5) {
            engine.Frame();
            ++frames;
        }
        return frames;
    }
};

// One expected answer. A status of 0 means no HTTP answer came, a null body skips the body check,
// and an empty errorPart matches any error text.
struct Case {
    const char* path;
    bool ok;
    long status;
    const char* body;
    const char* errorPart;
};

TEST(WebClient, AnswersTable) {
    WebServer server;
    Fixture f;
    hw::WebLimits limits;
    limits.maxBodyBytes = 1000;
    // Far below the 3 s of /slow, but the other routes have to answer within it as well.
    limits.totalTimeoutSeconds = 0.3;
    // Status and body are judged apart from ok. A 404 keeps its page, while an answer that is too
    // large or cut off keeps status 200 but gives no partial body. The endless redirect ends with
    // the 302 it last received.
    const Case cases[] = {
        {"/good", true, 200, "hello", ""},
        {"/missing", false, 404, "no such page", "HTTP 404"},
        {"/broken", false, 500, "", "HTTP 500"},
        {"/slow", false, 0, "", "timed out"},
        {"/big", false, 200, "", "answer larger than 1000 bytes"},
        {"/bigchunked", false, 200, "", "answer larger than 1000 bytes"},
        {"/exact", true, 200, nullptr, ""},
        {"/hop", true, 200, "hello", ""},
        {"/loop", false, 302, "", "redirect"},
        {"/drop", false, 200, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        hw::WebRequest r = f.web->Get(server.Url(c.path), limits);
        // Holds however fast the server is, because no frame has run since Get.
        EXPECT_FALSE(r.done());
        EXPECT_EQ(f.FramesUntilDone(r), 1) << "delivered at the next frame's Services stage";
        ASSERT_TRUE(r.done());
        const hw::WebResponse& a = r.response();
        EXPECT_EQ(a.ok(), c.ok) << a.error;
        EXPECT_EQ(a.status, c.status);
        if (c.body) {
            EXPECT_EQ(a.body, c.body);
        }
        EXPECT_NE(a.error.find(c.errorPart), std::string::npos) << a.error;
        // /drop names no expected text, so this is what demands that its failure carries a
        // message.
        if (!c.ok) {
            EXPECT_FALSE(a.error.empty());
        }
    }
}

TEST(WebClient, BytesComeBackUnchanged) {
    WebServer server;
    Fixture f;
    hw::WebRequest r = f.web->Get(server.Url("/bytes"));
    f.FramesUntilDone(r);
    EXPECT_EQ(r.response().body, std::string("\x00\x01\xff\x00", 4));
}

TEST(WebClient, RefusesOtherSchemesAndUnreachablePorts) {
    Fixture f;
    // Must fail without giving any content of the file.
    hw::WebRequest file = f.web->Get("file:///etc/hostname");
    // Port 9 on loopback: nothing listens, the connection is refused at once.
    hw::WebRequest refused = f.web->Get("http://127.0.0.1:9/");
    f.FramesUntilDone(file);
    // The first call's wait covers both requests, so one frame may deliver both and this call then
    // returns 0.
    f.FramesUntilDone(refused);
    EXPECT_FALSE(file.response().ok());
    EXPECT_TRUE(file.response().body.empty());
    EXPECT_FALSE(refused.response().ok());
    EXPECT_EQ(refused.response().status, 0);
}

TEST(WebClient, NothingIsVisibleBetweenServicesStages) {
    WebServer server;
    Fixture f;
    hw::WebRequest r = f.web->Get(server.Url("/good"));
    ASSERT_TRUE(f.web->WaitForIdle(10));
    EXPECT_FALSE(r.done()) << "finished on the worker, not yet handed over";
    // A finished transfer still counts as pending until a frame delivers it.
    EXPECT_EQ(f.web->pendingCount(), 1u);
    f.engine.Frame();
    EXPECT_TRUE(r.done());
    EXPECT_EQ(f.web->pendingCount(), 0u);
}

// Sends its request when it starts and keeps the answer and the frame in which its sequence went
// on. An empty got means the sequence is still waiting.
class Fetcher : public hw::Component {
  public:
    std::string url;
    std::optional<hw::WebResponse> got;
    std::uint64_t resumedFrame = 0;
    hw::Sequence Fetch() {
        got = co_await hw::WebClient::Of(engine())->Get(url);
        resumedFrame = engine().time.frameCount;
    }
    void Start() override { StartSequence("Fetch", Fetch()); }
};

TEST(WebClient, SequenceAwaitsTheAnswer) {
    WebServer server;
    Fixture f;
    auto& fetcher = f.engine.CreateObject("F").AddComponent<Fetcher>();
    fetcher.url = server.Url("/good");
    f.engine.Frame();  // Start: the request goes out
    ASSERT_FALSE(fetcher.got);
    ASSERT_TRUE(f.web->WaitForIdle(10));
    // Read before the frame that delivers. If it is 1, the sequence must go on while the count is
    // 2, so resuming costs no extra frame.
    const auto frame = f.engine.time.frameCount;
    f.engine.Frame();
    ASSERT_TRUE(fetcher.got);
    EXPECT_EQ(fetcher.got->body, "hello");
    EXPECT_EQ(fetcher.resumedFrame, frame + 1);
}

TEST(WebClient, LockstepDeliversEveryRequestInTheNextFrame) {
    WebServer server;
    Fixture f;
    f.web->SetLockstep(true);
    auto& fetcher = f.engine.CreateObject("F").AddComponent<Fetcher>();
    fetcher.url = server.Url("/good");
    f.engine.Frame();
    // No WaitForIdle stands between the two frames, so in lockstep the frame itself has to hold
    // until the answer is in.
    f.engine.Frame();
    ASSERT_TRUE(fetcher.got);
    EXPECT_TRUE(fetcher.got->ok());
}

class Caller : public hw::Component {
  public:
    int* calls = nullptr;
};

TEST(WebClient, DestroyedOwnerDropsTheCall) {
    WebServer server;
    Fixture f;
    // The sum tells which callbacks ran: 1 for a good answer to the living owner, 100 for a failed
    // one, 1000 for the destroyed owner. Both running would give 1001.
    int calls = 0;
    auto& keep = f.engine.CreateObject("Keep").AddComponent<Caller>();
    auto& gone = f.engine.CreateObject("Gone").AddComponent<Caller>();
    f.web->Get(server.Url("/good"), {}, keep, [&](const hw::WebResponse& r) { calls += r.ok() ? 1 : 100; });
    f.web->Get(server.Url("/good"), {}, gone, [&](const hw::WebResponse&) { calls += 1000; });
    f.engine.Destroy(&gone.gameObject());
    f.engine.Frame();  // destroyed at the end of this frame
    ASSERT_TRUE(f.web->WaitForIdle(10));
    f.engine.Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST(WebClient, SceneLeftMidRequestAbandonsIt) {
    WebServer server;
    Fixture f;
    f.engine.RegisterScene("A", [&](hw::Scene& scene) {
        auto& fetcher = scene.CreateRoot("F").AddComponent<Fetcher>();
        fetcher.url = server.Url("/slow");
    });
    f.engine.RegisterScene("B", [](hw::Scene&) {});
    f.engine.LoadSceneNow("A");
    f.engine.Frame();
    EXPECT_EQ(f.web->pendingCount(), 1u);
    // Takes effect during the next frame, which destroys scene A's objects and the waiting
    // sequence with them.
    f.engine.LoadScene("B");
    f.engine.Frame();
    EXPECT_EQ(f.web->pendingCount(), 0u) << "the sequence's request went with its component";
    // The worker aborts the transfer without waiting for the slow answer.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(f.web->WaitForIdle(10));
    // The route would answer only after about 3 s, so finishing within 2 s means the transfer was
    // cut off.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    f.engine.Frames(2);
}

TEST(WebClient, ManyAtOnceAllArrive) {
    WebServer server;
    Fixture f;
    std::vector<hw::WebRequest> requests;
    for (int i = 0; i < 20; ++i) requests.push_back(f.web->Get(server.Url("/good")));
    ASSERT_TRUE(f.web->WaitForIdle(10));
    // One frame has to deliver all twenty answers, and the hit count shows that none was merged or
    // sent twice.
    f.engine.Frame();
    for (auto& r : requests) EXPECT_EQ(r.response().body, "hello");
    EXPECT_EQ(server.hits, 20);
}

TEST(WebClient, ClientGoesWithRequestsInFlight) {
    WebServer server;
    // Declared outside the block, so it outlives the engine and client, which go while /slow is
    // still running.
    hw::WebRequest survivor;
    {
        Fixture f;
        survivor = f.web->Get(server.Url("/slow"));
        f.engine.Frame();
    }
    EXPECT_FALSE(survivor.done());  // a handle that outlives its client stays safe to read
    EXPECT_FALSE(survivor.response().ok());
}

}  // namespace
