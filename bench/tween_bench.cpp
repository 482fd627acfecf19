/*
 * Measures how long the tween runner takes to advance a fixed load of tweens by one frame. Objects
 * are made and four tweens started on each before the loop, so the timed part is the Advance call
 * alone. The running count is checked afterwards, since the time per tween means something only if
 * none has ended.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace {

// 10,000 running tweens (scale, world position, colour and anchored position, with eases and
// callbacks); one iteration is one tween stage. ns_per_tween reads in seconds ("15n" = 15 ns).
void BM_TweenStage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    hw::Engine engine;
    auto& runner = highwire::TweenRunner::Of(engine);
    std::vector<hw::GameObject*> objects;
    for (int i = 0; i < count / 4; ++i) {
        auto& o = engine.CreateObject("o");
        o.AddComponent<hw::Image>();
        o.AddComponent<hw::RectTransform>();
        objects.push_back(&o);
    }
    int completions = 0;
    // At 1/60 s a step, a duration of 1e6 s takes 60 million steps, so the load stays constant
    // through the run.
    for (auto* o : objects) {
        highwire::ScaleTo(o->transform(), 2.0f, 1e6f).SetEase(highwire::Ease::OutBack).OnComplete([&] {
            ++completions;
        });
        highwire::MoveLocalTo(o->transform(), {1, 2, 3}, 1e6f).SetEase(highwire::Ease::InOutSine);
        highwire::ColorTo(*o->GetComponent<hw::Image>(), {1, 0, 0, 1}, 1e6f).SetIgnoreTimeScale(true);
        highwire::MoveAnchored(*o->GetComponent<hw::RectTransform>(), {5, 5}, 1e6f)
            .SetEase(highwire::Ease::OutBounce);
    }
    for (auto _ : state) runner.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    if (runner.runningCount() != objects.size() * 4) state.SkipWithError("tweens ended early");
    // The inverted rate is time / (iterations * tweens): a 150 us pass over 10,000 tweens gives 15
    // ns.
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(runner.runningCount()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_TweenStage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
