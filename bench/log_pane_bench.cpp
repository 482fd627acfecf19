// The ad test console's log pane as it grows: one frame (UI drawn offscreen at 1280 x 720) with the
// pane holding 0 to 100,000 lines, cut at its box (as the console has it) and, for comparison, laid
// out whole. A cut pane costs the same however long its text grows.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

void BM_LogPaneFrame(benchmark::State& state) {
    const long lines = state.range(0);
    const bool truncate = state.range(1) != 0;
    hw::Engine engine;
    engine.SetService(std::make_shared<hw::UiScreen>());
    engine.CreateObject("Camera").AddComponent<hw::Camera>();
    hw::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<hw::Canvas>();
    hw::GameObject& pane = canvas.AddChild("DebugText");
    auto& rt = pane.AddComponent<hw::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.anchoredPosition = {-54, -114};
    rt.sizeDelta = {592, 372};
    auto& text = pane.AddComponent<hw::Text>();
    text.fontSize = 20;
    text.outline = false;
    text.alignment = hw::TextAnchor::LowerLeft;
    text.verticalOverflow = truncate ? hw::VerticalWrapMode::Truncate : hw::VerticalWrapMode::Overflow;
    for (long i = 0; i < lines; ++i)
        text.text += "\nAd network " + std::to_string(i % 4) + " interstitial: failed to load: no fill";
    if (!hw::RenderFrameOffscreen(engine, 1280, 720)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) hw::RenderFrameOffscreen(engine, 1280, 720);
    state.counters["uiQuads"] = hw::LastRenderStats(engine).uiQuads;
    state.counters["textKB"] = static_cast<double>(text.text.size()) / 1024.0;
}
BENCHMARK(BM_LogPaneFrame)
    ->ArgsProduct({{0, 100, 1000, 10000, 100000}, {1}})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
