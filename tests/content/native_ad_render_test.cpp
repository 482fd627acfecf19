/*
 * Renders two scenes offscreen and checks the colours in the saved pictures: a billboard with a
 * native ad, and a console pane full of text. The fixture skips a test when there is no display
 * and otherwise sets up a game in a scratch folder. Each test then loads its scene, runs a few
 * frames, saves a screenshot and reads it back as a Picture. Billboard parts are found by
 * projecting their world positions through the scene's camera, while the console is sampled at
 * fixed canvas coordinates. Colours are compared with loose thresholds instead of exact values,
 * and both tests sample only the 1280 x 720 picture.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../engine/render/render_test_picture.h"
#include "ads/ad_ids.h"
#include "ads/ads_loader.h"
#include "ads/native_ad_panel.h"
#include "content/game_setup.h"
#include "content/native_ad_billboard.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/native_ad.h"
#include "platform/ads/test_ad_network.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace {

// The folder is declared before the engine, so the engine is destroyed first, while its files
// still exist.
struct Rendered : ::testing::Test {
    testpaths::ScratchFolder dir{"native-shot"};
    hw::Engine engine;

    void SetUp() override {
        hw::OffscreenContext::Failure failure;
        std::string error;
        // Create serves as a probe here, and its result is not kept. Only a missing display skips
        // the test; other failures go on into the test, where they can show.
        if (!hw::OffscreenContext::Create(&failure, &error) &&
            failure == hw::OffscreenContext::Failure::NoDisplay)
            GTEST_SKIP() << "no EGL display on this machine: " << error;
        // The game's data goes into a subfolder, apart from the pictures, which Shot writes
        // directly into the folder.
        testpaths::SetUpTestGame(engine,
                                 testpaths::TestGameOptions(dir / "data", hw::DevicePlatform::Android));
    }
    void TearDown() override {
        // The variable only has to exist: an empty value keeps the folder too.
        if (getenv("KEEPSHOT")) dir.Keep();
    }

    // A failed save is recorded without stopping, and loading is still tried, so callers assert on
    // pic.data before they read pixels.
    render_test::Picture Shot(const char* name, int width = 1280, int height = 720) {
        const std::string file = (dir / name).string();
        EXPECT_TRUE(hw::SaveScreenshot(engine, file, width, height));
        return render_test::Load(file);
    }
};

// Where a point of the world lands on a 1280 x 720 picture (origin bottom-left).
glm::ivec2 OnScreen(const hw::Camera& camera, glm::vec3 world) {
    // The aspect ratio is fixed, so the result fits only pictures of Shot's default size. The
    // point must lie in front of the camera, because the next step divides by clip.w.
    const glm::vec4 clip =
        camera.ProjectionMatrix(1280.0f / 720.0f) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    // After the division the visible range is -1 to 1 on both axes. An x of 0.5 becomes 1.5 * 0.5
    // * 1280 = 960, and the centre (0, 0) becomes (640, 360).
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x + 1) * 0.5f * 1280), static_cast<int>((ndc.y + 1) * 0.5f * 720)};
}

// The mean over a small square keeps one edge pixel from deciding a colour check. The star passes
// a smaller radius because it is a small target.
glm::vec3 Around(const render_test::Picture& pic, glm::ivec2 at, int r = 4) {
    return pic.Mean(at - r, at + r);
}

TEST_F(Rendered, TheBillboardShowsTheAdsTexturesTextsAndStars) {
    engine.RegisterScene("Billboard", [](hw::Scene& s) {
        auto& ids = s.CreateRoot("AdIds").AddComponent<highwire::AdIds>();
        ids.Network0AppId = "app-0";
        ids.Network0NativeId = "native-0";
        auto& cam = s.CreateRoot("Camera");
        cam.AddComponent<hw::Camera>();
        cam.transform().localPosition = {0, 6, -9};
        auto& sun = s.CreateRoot("Sun");
        sun.AddComponent<hw::Light>();
        sun.transform().localRotation = hw::EulerDegrees({50, 20, 0});
        highwire::BuildNativeAdBillboard(s.CreateRoot("Spot"));
    });
    // The loading time is set to 0 before the scene loads, so that the ad has arrived within the
    // three frames run below.
    highwire::AdNetworks::Install(engine, highwire::AdNetworkIds{"app-0", "", "", "", "", ""})
        .SetLoadingTime(0);
    engine.LoadSceneNow("Billboard");
    engine.Frames(3);
    highwire::NativeAdPanel* panel = engine.FindObjectsOfType<highwire::NativeAdPanel>().at(0);
    // Without a loaded ad the colour checks below would say nothing about its textures and texts.
    ASSERT_TRUE(panel->nativeAdLoaded);
    const hw::Camera& camera = *engine.FindObjectsOfType<hw::Camera>().at(0);
    const render_test::Picture pic = Shot("billboard.png");
    ASSERT_TRUE(pic.data);
    // This picture is saved but not sampled, since OnScreen computes positions for a width of
    // 1280.
    Shot("billboard_wide.png", 1600, 720);

    auto centre = [&](const char* part) {
        return OnScreen(
            camera,
            engine.FindByPath(std::string("Spot/NativeAdBillboard/Board/") + part)->transform().position());
    };
    // The icon's star in its accent colour, the image's sky above its middle.
    const glm::vec3 icon = Around(pic, centre("Icon"));
    // Red must be strong and blue at most 70 percent of it: with red at 0.9, blue has to stay
    // under 0.63. White fails, as its blue equals its red.
    EXPECT_GT(icon.r, 0.6f) << "icon centre";
    EXPECT_LT(icon.b, icon.r * 0.7f) << "icon centre: the yellow star";
    // The offsets count upwards from the bottom left, so this point is right of and above the
    // middle; the ground point below is left of and under it.
    const glm::vec3 sky = Around(pic, centre("Image") + glm::ivec2(150, 70));
    EXPECT_GT(sky.b, sky.r + 0.2f) << "image: its blue sky";
    const glm::vec3 ground = Around(pic, centre("Image") + glm::ivec2(-180, -70));
    EXPECT_GT(ground.g, ground.b) << "image: its green hills";
    // A rating of 4.5 lights all five stars.
    const glm::vec3 star = Around(pic, centre("Star4"), 2);
    EXPECT_GT(star.r, 0.7f);
    EXPECT_GT(star.g, 0.5f);
    EXPECT_LT(star.b, 0.35f);
    // The headline and the call to action are drawn on their surfaces: light ink on their backing.
    for (const char* part : {"Headline", "CallToAction"}) {
        const glm::ivec2 at = centre(part);
        // The extremes start beyond any real sample, as a colour with channels up to 1 is at most
        // about 1.73 long. The first sample therefore replaces both.
        float brightest = 0, darkest = 3;
        for (int dy = -24; dy <= 24; dy += 2)
            for (int dx = -60; dx <= 60; dx += 2) {
                // The length of the colour stands for brightness. At counts rows from the top,
                // hence the flip: row 360 from the bottom is row 359 here.
                const float v = glm::length(pic.At(at.x + dx, 719 - (at.y + dy)));
                brightest = std::max(brightest, v);
                darkest = std::min(darkest, v);
            }
        // A blank surface is nearly even and leaves a small difference; glyphs on a contrasting
        // backing open a wide one.
        EXPECT_GT(brightest - darkest, 0.4f) << part << ": no text on the surface";
    }
}

TEST_F(Rendered, TheConsolePaneKeepsItsNewestLinesInsideItsBox) {
    engine.LoadSceneNow("Test");
    engine.Frame();
    auto* networks = engine.GetService<highwire::AdNetworks>();
    for (int n = 0; n < 4; ++n) networks->network(n)->SetReadiness(highwire::AdReadiness::NoFill);
    // The presses have to produce more lines than the pane can hold, or the check at its top edge
    // would prove nothing.
    for (int i = 0; i < 60; ++i)
        engine.FindByPath("Canvas/Console/Placements/PauseMenuAdsBtn")->GetComponent<hw::Button>()->Press();
    engine.Frame();
    const render_test::Picture pic = Shot("console.png");
    ASSERT_TRUE(pic.data);
    Shot("console_wide.png", 1600, 720);
    // The pane spans x 620..1240, y 220..620 of the reference canvas; its text is green.
    auto greenIn = [&](glm::ivec2 min, glm::ivec2 max) {
        int n = 0;
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x) {
                // Canvas units equal pixels at this picture size, so only the row needs flipping.
                // The limits on red and blue keep white text out of the count.
                const glm::vec3 c = pic.At(x, 719 - y);
                n += c.g > 0.6f && c.r < 0.8f && c.b < 0.8f;
            }
        return n;
    };
    EXPECT_GT(greenIn({640, 230}, {1230, 300}), 100) << "the newest lines at the bottom of the pane";
    // Between the title and the clear button, from the top of the pane's text box up: nothing.
    EXPECT_EQ(greenIn({830, 607}, {1010, 660}), 0) << "older lines are cut at the pane's top edge";
}

}  // namespace
