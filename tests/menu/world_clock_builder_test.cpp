/*
 * Runs the world clock against a local HTTP server and checks what the daily rewards calendar
 * makes of each answer. OpenWith points the calendar at the server, opens it and runs frames until
 * the builder has succeeded or given up. A good record sets the calendar's time and shows the
 * window. A failed request is retried up to three attempts in all, an unreadable answer ends the
 * matter at once, and both leave the window closed and nothing paid. The last test builds its own
 * scene to hear the calendar's event directly.
 */
#include "menu/world_clock_builder.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/menu/daily_rewards_fixture.h"
#include "tests/platform/web/local_http_server.h"

namespace highwire::testing {

namespace {

using Builder = WorldClockBuilder;

// The time has minutes but no seconds, and an offset of one hour; the tests expect it to read as
// 20:15:00.
const char* const GoodRecord =
    R"({"$id":"1","currentDateTime":"2026-12-24T20:15+01:00","utcOffset":"01:00:00",)"
    R"("isDayLightSavingsTime":false,"dayOfTheWeek":"Thursday","timeZoneName":"W. Europe",)"
    R"("currentFileTime":134110053000000000,"ordinalDate":"2026-358","serviceResponse":null})";

// A world-time service that fails its first `failures` answers in a chosen way, then answers `body`.
class WorldTimeServer : public testing_web::LocalHttpServer {
  public:
    enum class Failure { Status500, Slow, Huge };
    // Counted on the server's thread and read by the test, hence atomic.
    std::atomic<int> hits{0};
    std::atomic<bool> stopping{false};

    WorldTimeServer(std::string body, int failures = 0, Failure failure = Failure::Status500)
        : body_(std::move(body)), failures_(failures), failure_(failure) {
        server().Get("/api/now", [this](const httplib::Request&, httplib::Response& res) {
            // Each request is judged by its own number. With two failures, requests 1 and 2 fail
            // and request 3 gets the body.
            const int hit = ++hits;
            if (hit <= failures_) {
                if (failure_ == Failure::Status500) {
                    res.status = 500;
                    return;
                }
                if (failure_ == Failure::Slow) {
                    // Waits up to 100 times 10 ms, about one second, which is well past the 0.3
                    // second time-out the tests set. The normal body is sent afterwards, when the
                    // client has already given up.
                    for (int i = 0; i < 100 && !stopping; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                } else {
                    // Leading spaces are valid JSON, so with a good body only the size can be the
                    // reason for refusing it.
                    res.set_content(std::string(100 * 1024, ' ') + body_, "application/json");
                    return;
                }
            }
            res.set_content(body_, "application/json");
        });
        Start();
    }
    // Stopped here, before the body its handler copies is gone.
    ~WorldTimeServer() {
        // Set before Stop so that a slow handler leaves its waiting loop within about 10 ms
        // instead of holding up the shutdown.
        stopping = true;
        Stop();
    }

  private:
    std::string body_;
    int failures_;
    Failure failure_;
};

class WorldClockTest : public DailyRewardsFixture {
  protected:
    // The builder is fetched first so that the short time-out is in place before Open starts a
    // request. The loop relies on the order of the State values, where those up to Initializing
    // mean unfinished, and its limit of 20 frames keeps a stuck builder from hanging the test.
    void OpenWith(const WorldTimeServer& server) {
        auto& builder = Builder::Ensure(engine);
        builder.totalTimeoutSeconds = 0.3;
        CalendarConfig config;
        config.useWorldClockApi = true;
        config.worldClockUrl = server.Url("/api/now");
        config_ = config;
        Open(config);
        // A retry per frame at most; lockstep makes every answer arrive in the next frame.
        for (int i = 0; i < 20 && builder.state <= Builder::State::Initializing; ++i) engine.Frame();
        // One more frame lets the calendar act on the outcome before the test looks at it.
        engine.Frame();
    }
    Builder& builder() { return *Builder::instance(engine); }
    CalendarConfig config_;
};

TEST_F(WorldClockTest, AGoodAnswerSetsTheCalendarClock) {
    WorldTimeServer server(GoodRecord);
    OpenWith(server);
    EXPECT_EQ(builder().state, Builder::State::Initialized);
    EXPECT_EQ(builder().attempts, 1);
    EXPECT_EQ(builder().record.dayOfTheWeek, "Thursday");
    EXPECT_EQ(builder().record.timeZoneName, "W. Europe");
    EXPECT_EQ(builder().record.currentFileTime, 134110053000000000);
    EXPECT_EQ(builder().record.ordinalDate, "2026-358");
    EXPECT_TRUE(Logged(infos, "World Clock Time: 2026/12/24 20:15:00"));
    EXPECT_TRUE(calendar().isInitialized);
    EXPECT_FALSE(calendar().isErrorConnect);
    EXPECT_EQ(FormatRoundTrip(calendar().now).substr(0, 19), "2026-12-24T20:15:00");
    EXPECT_TRUE(WindowShown());
    ASSERT_TRUE(view().buttonClaim->Press());
    EXPECT_EQ(Coins(), 100);
    // Compared to the minute only, because the clock runs on with the frames and the seconds are
    // not fixed.
    EXPECT_EQ(prefs->GetString("LastRewardTime").substr(0, 16), "2026-12-24T20:15");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WorldClockTest, TheServiceIsAskedOncePerLaunchForEveryVisit) {
    WorldTimeServer server(GoodRecord);
    OpenWith(server);
    // At 60 frames a second, 600 frames make ten seconds. Opening the calendar again must then use
    // the running clock, with the server still at one hit.
    for (int i = 0; i < 600; ++i) engine.Frame();  // ten seconds
    Open(config_);
    EXPECT_EQ(server.hits, 1);
    EXPECT_TRUE(calendar().isInitialized);
    // The service's time ran on with the game meanwhile.
    const double ran = std::chrono::duration<double>(
                           calendar().now - *ParseCustom("2026-12-24T20:15+01:00", "yyyy-MM-dd'T'HH:mmzzz"))
                           .count();
    // Ten seconds plus about one frame of 1/60 second; the tolerance of 0.05 allows three frames
    // either way.
    EXPECT_NEAR(ran, 10.02, 0.05);
}

TEST_F(WorldClockTest, RetriesThenRecovers) {
    WorldTimeServer server(GoodRecord, 2);
    OpenWith(server);
    EXPECT_EQ(builder().state, Builder::State::Initialized);
    // Two failed attempts and the good third one, which is why two retry lines are logged.
    EXPECT_EQ(builder().attempts, 3);
    EXPECT_EQ(Count(errors, "Error Loading World Clock. Retrying connection "), 2);
    EXPECT_TRUE(WindowShown());
}

struct FailureCase {
    const char* name;
    std::string body;
    int failures;
    WorldTimeServer::Failure failure;
    int retryLines;
    const char* errorLine;  // a line that starts so, or nullptr
    int hits;
};

TEST_F(WorldClockTest, FailuresLeaveTheWindowClosed) {
    using F = WorldTimeServer::Failure;
    // The first three rows fail as requests, so each is tried three times. In the others an answer
    // arrives but cannot be read; asking again is not expected, so there is one hit and no retry
    // line.
    const FailureCase cases[] = {
        {"fails three times", GoodRecord, 3, F::Status500, 3, nullptr, 3},
        {"slow past the time-out", GoodRecord, 3, F::Slow, 3, nullptr, 3},
        {"over the size cap", GoodRecord, 3, F::Huge, 3, nullptr, 3},
        {"empty answer", "", 0, F::Status500, 0, "Error Loading World Clock:", 1},
        {"malformed JSON", "{\"currentDateTime\": ", 0, F::Status500, 0, "Error Loading World Clock:", 1},
        {"not a record", "[1, 2, 3]", 0, F::Status500, 0, "Error Loading World Clock:", 1},
        {"wrong date format", R"({"currentDateTime":"24/12/2026 20:15"})", 0, F::Status500, 0,
         "Error Loading World Clock:currentDateTime: \"24/12/2026 20:15\" does not match", 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a launch of its own: a fresh world clock.
        if (auto* old = Builder::instance(engine)) engine.Destroy(&old->gameObject());
        engine.Frame();
        // Lines are counted per case, so those of the case before must go.
        errors.clear();
        WorldTimeServer server(c.body, c.failures, c.failure);
        OpenWith(server);
        EXPECT_EQ(builder().state, Builder::State::FailedToInitialize);
        EXPECT_EQ(server.hits, c.hits);
        for (int n = 1; n <= c.retryLines; ++n)
            EXPECT_TRUE(
                Logged(errors, "Error Loading World Clock. Retrying connection " + std::to_string(n)));
        // The loop above finds each numbered line; the count shows that there are no others.
        EXPECT_EQ(Count(errors, "Error Loading World Clock. Retrying connection "), c.retryLines);
        if (c.errorLine) {
            EXPECT_EQ(Count(errors, c.errorLine), 1) << (errors.empty() ? "" : errors.back());
        }
        EXPECT_TRUE(calendar().isErrorConnect);
        EXPECT_FALSE(calendar().isInitialized);
        EXPECT_FALSE(calendar().errorMessage.empty());
        EXPECT_FALSE(WindowShown());
        // Pressing the button directly must fail too, not just be hidden. With no coins paid and
        // no reward time saved, the failure does not use up a claim.
        EXPECT_FALSE(view().buttonClaim->Press());
        EXPECT_EQ(Coins(), 0);
        EXPECT_FALSE(prefs->HasKey("LastRewardTime"));
    }
}

TEST_F(WorldClockTest, InitializeReportsTheError) {
    WorldTimeServer server(GoodRecord, 3);
    bool raised = false, error = false;
    std::string message;
    auto& builder = Builder::Ensure(engine);
    builder.totalTimeoutSeconds = 0.3;
    engine.RegisterScene("Probe", [&](hw::Scene& scene) {
        auto& calendar = scene.CreateRoot("Calendar").AddComponent<DailyRewards>();
        calendar.worldClockUrl = server.Url("/api/now");
        // Added while the scene is being built, so that the listener is in place before the
        // calendar can report.
        calendar.onInitialize.AddListener([&](bool e, std::string m) {
            raised = true;
            error = e;
            message = m;
        });
    });
    engine.LoadSceneNow("Probe");
    for (int i = 0; i < 10 && !raised; ++i) engine.Frame();
    ASSERT_TRUE(raised);
    EXPECT_TRUE(error);
    // All three attempts get status 500, and the listener receives that status as text.
    EXPECT_EQ(message, "HTTP 500");
}

}  // namespace
}  // namespace highwire::testing
