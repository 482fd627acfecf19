// A race-like frame at 1280 x 720 on whatever GL the machine offers (Mesa's software rasteriser on
// CI): a track of 120 static pieces with kerbs and scenery, three cars of body, cabin and four
// wheels, nitro and speed-line particles, and a HUD. Reports draw calls, triangles and peak memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "content/particle_effects.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

using hw::GameObject;

// Reads the process's peak resident size from Linux's status file, where it stands in kB. "VmHWM:"
// is six characters long, so substr(6) starts just after the colon; stod skips the blanks and
// stops before the unit. A value of 204800 gives 200. Where the file or the line is missing, the
// loop ends and the result is 0.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Gives an object the filter and renderer pair that the scene's meshes are drawn through. Callers
// pass the same mesh and material again and again, so the moves here use up only this call's own
// copies. isStatic is true for scenery that never moves and false for the cars and their wheels.
void Place(GameObject& o, hw::MeshPtr mesh, hw::MaterialPtr material, bool isStatic) {
    o.AddComponent<hw::MeshFilter>(std::move(mesh));
    o.AddComponent<hw::MeshRenderer>(std::move(material)).isStatic = isStatic;
}

void BuildRace(hw::Engine& engine) {
    engine.SetService(std::make_shared<hw::UiScreen>());
    auto road = hw::MakeMaterial({0.45f, 0.45f, 0.5f, 1}, "road");
    road->mainTexture = "asphalt";
    auto kerb = hw::MakeMaterial({1, 1, 1, 1}, "kerb");
    auto scenery = hw::MakeMaterial({1, 1, 1, 1}, "scenery");
    auto grass = hw::MakeMaterial({0.45f, 0.75f, 0.35f, 1}, "grass");
    grass->mainTexture = "grass";

    // The box is centred 0.25 below the origin and is 0.5 high, so the road's surface lies at y =
    // 0. The kerbs below start at x = 6, exactly where the 12-wide road ends.
    auto piece = hw::MeshBuilder().Box({0, -0.25f, 0}, {12, 0.5f, 20}, glm::vec4(1)).Build("piece");
    auto kerbs = hw::MeshBuilder()
                     .Box({-6.3f, 0.05f, 0}, {0.6f, 0.2f, 20}, {0.9f, 0.15f, 0.15f, 1})
                     .Box({6.3f, 0.05f, 0}, {0.6f, 0.2f, 20}, {0.95f, 0.95f, 0.95f, 1})
                     .Build("kerbs");
    auto ramp = hw::MeshBuilder().Wedge({0, 0, 0}, {10, 2, 8}, glm::vec4(1)).Build("ramp");
    auto tree = hw::MeshBuilder()
                    .Cylinder({0, 1, 0}, 0.25f, 2, 6, {0.5f, 0.3f, 0.15f, 1}, {0.5f, 0.3f, 0.15f, 1},
                              glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)))
                    .Cone({0, 2, 0}, 1.4f, 0, 3, 7, {0.2f, 0.65f, 0.3f, 1})
                    .Build("tree");
    // The step of 20 equals the length of a piece, so the pieces meet end to end with centres from
    // z = 0 to 2380. Every tenth one, from i = 5, is a ramp, which makes 12 ramps.
    for (int i = 0; i < 120; ++i) {
        GameObject& p = engine.CreateObject("Piece");
        p.transform().SetPosition({0, 0, i * 20.0f});
        Place(p, i % 10 == 5 ? ramp : piece, road, true);
        Place(p.AddChild("Kerbs"), kerbs, kerb, true);
        for (float side : {-1.0f, 1.0f}) {
            GameObject& t = p.AddChild("Tree");
            // The trees stand 12, 14 or 16 units from the centre line as i % 3 goes through 0, 1
            // and 2, well outside the kerbs, which end at 6.6.
            t.transform().localPosition = {side * (12.0f + (i % 3) * 2.0f), 0, 0};
            Place(t, tree, scenery, true);
        }
    }
    GameObject& ground = engine.CreateObject("Ground");
    // At y = -0.6 the ground stays below the underside of the road at -0.5, so the two never share
    // a plane. Its 2600 length around z = 1200 reaches from -100 to 2500 and covers the whole
    // track.
    Place(ground, hw::MeshBuilder().Plane({0, -0.6f, 1200}, {600, 2600}, glm::vec4(1)).Build("ground"), grass,
          true);

    auto body = hw::MeshBuilder()
                    .Box({0, 0.6f, 0}, {1.8f, 0.6f, 4}, {0.95f, 0.3f, 0.1f, 1})
                    .Wedge({0, 0.9f, -0.3f}, {1.5f, 0.6f, 2}, {0.2f, 0.25f, 0.35f, 1}, 0.3f)
                    .Build("car");
    auto wheel = hw::MeshBuilder()
                     .Cylinder({0, 0, 0}, 0.4f, 0.3f, 12, {0.1f, 0.1f, 0.1f, 1}, {0.6f, 0.6f, 0.6f, 1})
                     .Build("wheel");
    auto paint = hw::MakeMaterial({1, 1, 1, 1}, "paint");
    auto rubber = hw::MakeMaterial({1, 1, 1, 1}, "rubber");
    for (int c = 0; c < 3; ++c) {
        GameObject& car = engine.CreateObject("Car");
        car.transform().SetPosition({(c - 1) * 3.5f, 0, 30.0f + c * 6});
        Place(car, body, paint, false);
        for (int w = 0; w < 4; ++w) {
            GameObject& wh = car.AddChild("Wheel");
            // Bit 0 of w picks the side and w < 2 the front axle: w = 2 gives x = -0.95, z = -1.3.
            // The height equals the wheel's radius of 0.4, so the wheels touch the road at y = 0.
            wh.transform().localPosition = {w % 2 ? 0.95f : -0.95f, 0.4f, w < 2 ? 1.3f : -1.3f};
            Place(wh, wheel, rubber, false);
        }
        GameObject& flame = car.AddChild("Nitro");
        flame.transform().localPosition = {0, 0.5f, -2.1f};
        // Half a turn about y points the flame's +z out of the car's rear, from a spot 0.1 behind
        // the body's end at z = -2.
        flame.transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
        flame.AddComponent<hw::ParticleSystem>(highwire::EffectLook(highwire::ParticleEffect::NitroFlame));
    }
    GameObject& cam = engine.CreateObject("Camera");
    auto& camera = cam.AddComponent<hw::Camera>();
    camera.farClipPlane = 1000;
    cam.transform().SetPosition({0, 4, 22});
    cam.transform().LookAt({0, 1, 40});
    GameObject& lines = cam.AddChild("SpeedLines");
    lines.transform().localPosition = {0, 0, 20};
    lines.AddComponent<hw::ParticleSystem>(highwire::EffectLook(highwire::ParticleEffect::SpeedLines));
    GameObject& sun = engine.CreateObject("Sun");
    sun.AddComponent<hw::Light>();
    sun.transform().SetEulerAngles({50, -30, 0});
    engine.CreateObject("PostProcessing").AddComponent<hw::PostProcessVolume>();

    GameObject& canvas = engine.CreateObject("HUD");
    canvas.AddComponent<hw::Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject& e = canvas.AddChild("Widget");
        auto& rt = e.AddComponent<hw::RectTransform>();
        // The columns sit at 0, 1/3, 2/3 and 1 of the width; the first eight widgets hang from the
        // top edge and the last four stand on the bottom one. With the pivot equal to the anchor,
        // a widget at an edge stays inside the screen: i = 3 puts its own top right corner in the
        // screen's.
        rt.anchorMin = rt.anchorMax = {static_cast<float>(i % 4) / 3.0f, i < 8 ? 1.0f : 0.0f};
        rt.pivot = rt.anchorMin;
        rt.sizeDelta = {180, 90};
        auto& img = e.AddComponent<hw::Image>();
        img.sprite = i % 2 ? "rounded" : "nitro";
        img.color = {0.1f, 0.1f, 0.2f, 0.7f};
        if (i < 5) {
            auto& t = e.AddChild("Label");
            t.AddComponent<hw::RectTransform>().Stretch();
            t.AddComponent<hw::Text>().text = "00:4" + std::to_string(i);
        }
    }
    engine.Frames(30);  // particles under way
}

void BM_RaceFrame(benchmark::State& state) {
    hw::Engine engine;
    BuildRace(engine);
    hw::QualitySettings::Of(engine).SetQualityLevel(static_cast<int>(state.range(0)));
    // One frame is drawn before timing starts. It shows whether a GL context can be had, and it
    // keeps the cost of setting one up out of the measured loop.
    if (!hw::RenderFrameOffscreen(engine, 1280, 720)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) {
        engine.Frame();
        hw::RenderFrameOffscreen(engine, 1280, 720);
    }
    const hw::RenderStats s = hw::LastRenderStats(engine);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["staticBatches"] = s.staticBatches;
    // The peak never falls within a process, so the figure for a later quality level also includes
    // whatever the earlier ones reached.
    state.counters["peakMB"] = PeakMegabytes();  // of the whole process so far
}
// The arguments are the quality levels. Wall time is used because a software rasteriser may work
// on threads whose time the main thread's CPU clock would miss.
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
