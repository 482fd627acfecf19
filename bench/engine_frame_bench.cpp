// One engine frame with many idle components, and with many pending delayed calls and running
// sequences. Report: ns per component per frame.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

// Overrides no callback, so a frame over many of these costs only what the engine spends on
// holding them.
class Idle : public hw::Component {};

class Busy : public hw::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public hw::Component {
public:
    void Ping() {}
    hw::Sequence Loop() {
        // The loop starts a new wait after each one ends, so the sequence has no end of its own
        // and stays pending through the long waits.
        for (;;) co_await hw::WaitSeconds(1000.0);
    }
};

void BM_FrameIdleComponents(benchmark::State& state) {
    hw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    auto& root = engine.CreateObject("Root");
    for (int i = 0; i < n; ++i) root.AddChild("O").AddComponent<Idle>();
    // Two frames run untimed, so first-frame work falls outside the loop below.
    engine.Frames(2);
    for (auto _ : state) engine.Frame();
    // The two flags turn n into time / (n x iterations), seconds per component: with 10,000
    // components a frame of 1 ms shows as 100 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);

void BM_FrameUpdatingComponents(benchmark::State& state) {
    hw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    auto& root = engine.CreateObject("Root");
    for (int i = 0; i < n; ++i) root.AddChild("O").AddComponent<Busy>();
    engine.Frames(2);
    for (auto _ : state) engine.Frame();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000);

void BM_FrameCallsAndSequences(benchmark::State& state) {
    hw::Engine engine;
    const int n = static_cast<int>(state.range(0));
    auto& root = engine.CreateObject("Root");
    for (int i = 0; i < n; ++i) {
        auto& w = root.AddChild("W").AddComponent<Waiter>();
        w.Invoke(&Waiter::Ping, 1000.0f);
        w.StartSequence("loop", w.Loop());
    }
    engine.Frames(2);
    for (auto _ : state) engine.Frame();
    // Each Waiter brings one delayed call and one sequence, hence 2 * n: 1000 waiters are 2000
    // items, and 100 us a frame reads as 50 ns.
    state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(2 * n),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCallsAndSequences)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
