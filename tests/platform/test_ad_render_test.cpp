/*
 * Draws a green game screen, an ad and a toast into an offscreen context, saves the picture as a
 * PNG and reads it back to see what lies on top of what. Stacking is judged by the mean colour of
 * small boxes of pixels, which tolerates slight differences in drawing better than comparing whole
 * pictures. The test is skipped on a machine without a display.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/test_ad_network.h"
#include "platform/overlay_canvas.h"
#include "platform/toast/toast.h"

namespace {

// The mean colour of a box of pixels (origin bottom-left) of an RGBA picture.
glm::vec3 Mean(const unsigned char* rgba, int width, int height, glm::ivec2 min, glm::ivec2 max) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x, ++n) {
            // Rows of the loaded picture run from the top down while y counts from the bottom, so
            // the row is flipped: at height 720, y = 0 reads row 719.
            const unsigned char* p = rgba + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
        }
    // An empty box gives black instead of a division by zero.
    return sum / static_cast<float>(std::max(n, 1));
}

TEST(RenderedTestAd, CoversTheGameAndTheToastDrawsOverIt) {
    hw::OffscreenContext::Failure failure;
    std::string error;
    // Only a missing display skips the test. After another failure it goes on, so the trouble is
    // not passed over in silence.
    if (!hw::OffscreenContext::Create(&failure, &error) &&
        failure == hw::OffscreenContext::Failure::NoDisplay)
        GTEST_SKIP() << "no EGL display on this machine: " << error;
    hw::Engine engine;
    engine.SetService(std::make_shared<hw::UiScreen>());
    engine.SetService(std::make_shared<hw::EventSystem>(engine));
    engine.SetService(std::make_shared<hw::Device>(hw::DevicePlatform::Android, true));
    // A bright game screen underneath.
    auto& game = highwire::overlay::MakeCanvas(engine, "Game", 0);
    highwire::overlay::AddImage(game, "Back", highwire::overlay::Place::Fill(), {0.1f, 0.9f, 0.1f, 1});
    auto& networks = highwire::AdNetworks::Install(engine, {"a", "b", "c", "d", "e", "f"});
    // Lets the ad be ready for the show on the next line without running frames.
    networks.SetLoadingTime(0);
    ASSERT_TRUE(networks.network0().ShowInterstitial());
    highwire::Toast::Of(engine).ShowLong("No Internet Connction");
    engine.Frame();

    // The process id keeps two runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("highwire_ad_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ad.png").string();
    ASSERT_TRUE(hw::SaveScreenshot(engine, file));
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, which the step of four bytes in Mean relies on.
    // The deleter frees the pixels on every way out.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(file.c_str(), &w, &h, &channels, 4),
                                                           stbi_image_free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(w, 1280);
    // Two opposite corners and a spot near the left edge. The second box ends exactly at 1280 by
    // 720. The game's green is 0.9, so a mean below 0.2 shows that it is covered.
    for (glm::ivec2 at : {glm::ivec2{0, 0}, glm::ivec2{1276, 716}, glm::ivec2{20, 360}}) {
        const glm::vec3 c = Mean(pixels.get(), w, h, at, at + 4);
        EXPECT_LT(c.g, 0.2f) << "the backdrop hides the green game screen at " << at.x << "," << at.y;
    }
    const glm::vec3 panel = Mean(pixels.get(), w, h, {300, 450}, {360, 500});
    EXPECT_NEAR(panel.b, 0.28f, 0.08f) << "the ad's panel";
    // Lower down, where the toast crosses the panel. The panel's blue is near 0.28, so a value
    // under 0.2 means something darker lies over it.
    const glm::vec3 toast = Mean(pixels.get(), w, h, {300, 100}, {330, 120});
    EXPECT_LT(toast.b, 0.2f) << "the toast's dark strip is on top of the panel";
    // Setting KEEPSHOT to anything keeps the picture for a look. A failed ASSERT returns before
    // this line and leaves the folder too.
    if (!getenv("KEEPSHOT")) std::filesystem::remove_all(dir);
}

}  // namespace
