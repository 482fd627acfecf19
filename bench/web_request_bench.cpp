#include <benchmark/benchmark.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "platform/web/web_client.h"

namespace {

// What a web request costs the main thread: frames with requests in flight against frames with
// none, and the submit plus hand-over of one answer. The network wait itself is outside the timing.
class Server {
  public:
    std::atomic<bool> release{false};
    Server() {
        server_.set_keep_alive_max_count(1);
        server_.Get("/fast", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2048, 'x'), "text/plain");
        });
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 3000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        release = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

Server& Local() {
    static Server server;
    return server;
}

// range(0) requests held open by the server during every timed frame.
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    hw::Engine engine;
    auto web = std::make_shared<hw::WebClient>(engine);
    engine.SetService(web);
    Local().release = false;
    std::vector<hw::WebRequest> held;
    for (int i = 0; i < state.range(0); ++i) held.push_back(web->Get(Local().Url("/held")));
    for (auto _ : state) engine.Frame();
    if (web->pendingCount() != held.size()) state.SkipWithError("a held request finished");
    Local().release = true;  // the server's threads go back to work
    web->WaitForIdle(10);
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(1)->Arg(8)->Repetitions(5)->ReportAggregatesOnly(true);

// One GET started and its 2 KiB answer handed over at the next frame: the main thread's part only.
void BM_RequestSubmitAndDeliver(benchmark::State& state) {
    hw::Engine engine;
    auto web = std::make_shared<hw::WebClient>(engine);
    engine.SetService(web);
    for (auto _ : state) {
        hw::WebRequest r = web->Get(Local().Url("/fast"));
        state.PauseTiming();
        web->WaitForIdle(10);
        state.ResumeTiming();
        engine.Frame();
        if (!r.done() || r.response().body.size() != 2048) state.SkipWithError("no answer");
    }
}
BENCHMARK(BM_RequestSubmitAndDeliver)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame and timer pauses without the request: the difference is the request's part.
void BM_FrameAlone(benchmark::State& state) {
    hw::Engine engine;
    auto web = std::make_shared<hw::WebClient>(engine);
    engine.SetService(web);
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
        engine.Frame();
    }
}
BENCHMARK(BM_FrameAlone)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
