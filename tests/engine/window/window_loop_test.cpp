/*
 * Runs the real window loop for 20 frames on a small scene and checks that SDL events reach the
 * engine's input, pointer and audio services. A component on the canvas button is both sender and
 * observer: its Update pushes events at fixed frame numbers and notes the effects in later frames.
 * The test reads those notes once the loop has returned, and skips itself when there is no
 * display.
 */
#include "engine/window/window_loop.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "tests/virtual_display.h"

namespace hw {
namespace {

// Sends the window a click on the button, the back key and a focus loss and return, one per frame.
struct Driver : Component, PointerHandler {
    int frame = 0;
    int clicks = 0;
    bool sawBack = false, pausedWhileAway = false, resumed = false;
    // The frame number is the script's clock. Events are only queued here and take effect when the
    // loop polls SDL, so each effect is looked for in a later frame than its cause.
    void Update() override {
        ++frame;
        SDL_Event e{};
        const glm::vec2 at = EventSystem::ScreenCenterOf(gameObject());
        auto mouse = [&](Uint32 type) {
            e = SDL_Event{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
        };
        auto window = [&](Uint8 what) {
            e = SDL_Event{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            SDL_PushEvent(&e);
        };
        // Press and release go to the same point in separate frames, which must add up to one
        // click.
        if (frame == 3) mouse(SDL_MOUSEBUTTONDOWN);
        if (frame == 4) mouse(SDL_MOUSEBUTTONUP);
        if (frame == 5) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        }
        // Asked in every frame and latched, because a key counts as newly down only briefly.
        if (engine().GetService<Input>()->GetKeyDown(Key::Back)) sawBack = true;
        // Both focus changes get two frames to act: lost in 8 and read in 10, gained in 11 and
        // read in 13.
        if (frame == 8) window(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 10) pausedWhileAway = engine().GetService<AudioMaster>()->paused;
        if (frame == 11) window(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 13) resumed = !engine().GetService<AudioMaster>()->paused;
    }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

TEST(WindowLoop, RunsFramesAndRoutesInput) {
    // Declared first so that it is destroyed last, after the engine that uses the display.
    testpaths::VirtualDisplay xvfb;
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no Xvfb";
    Engine engine;
    auto input = std::make_shared<Input>();
    // The system holds a raw pointer; registering the same input as a service keeps it alive for
    // as long as the engine.
    engine.AddSystem(Stage::Input, [raw = input.get()](float) { raw->BeginFrame(); });
    engine.SetService(input);
    engine.SetService(std::make_shared<EventSystem>(engine));
    engine.SetService(std::make_shared<UiScreen>());
    engine.SetService(std::make_shared<AudioMaster>());

    GameObject& cam = engine.CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 2, -6});
    engine.CreateObject("Sun").AddComponent<Light>();
    GameObject& box = engine.CreateObject("Box");
    box.AddComponent<MeshFilter>(MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, glm::vec4(1)).Build("box"));
    box.AddComponent<MeshRenderer>(MakeMaterial({1, 0.5f, 0, 1}));
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = canvas.AddChild("Button");
    auto& rt = button.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 120};
    button.AddComponent<Image>().sprite = "rounded";
    Driver& driver = button.AddComponent<Driver>();

    WindowOptions options;
    // The last scripted check is in frame 13, so 20 frames run the whole script.
    options.frames = 20;
    options.sound = true;
    ASSERT_TRUE(RunWindowLoop(engine, options));
    EXPECT_EQ(driver.frame, 20);
    EXPECT_EQ(driver.clicks, 1);
    EXPECT_TRUE(driver.sawBack);
    EXPECT_TRUE(driver.pausedWhileAway);
    EXPECT_TRUE(driver.resumed);
    // The engine is still alive here, so the renderer must have been torn down by the loop and not
    // by the engine's destructor.
    EXPECT_FALSE(RenderingStarted(engine)) << "the renderer must go with the window";
}

}  // namespace
}  // namespace hw
