/*
 * Checks the in-game ad billboard in two ways: how it answers taps, and where it stands on the
 * twelve levels. The tap test builds a small scene with a camera and a board, lets an ad load,
 * then turns points on the board into screen positions and sends them through the event system.
 * What follows is read from the device's opened links, the log and the ad's own click count. The
 * placement test needs no ad; it lays out each course and measures the board against the road
 * samples.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ads/ad_ids.h"
#include "ads/native_ad_panel.h"
#include "content/content_files.h"
#include "content/game_setup.h"
#include "content/native_ad_billboard.h"
#include "content/track/course_layout.h"
#include "content/track/level_data.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/native_ad.h"
#include "tests/scratch_folder.h"
#include "tests/test_game.h"

namespace {

// The billboard on the game's services, a camera square in front of it, the ad delivered.
struct Billboard : ::testing::Test {
    // Member order matters: the folder is declared before the engine and so outlives it, and the
    // log exists before the sink that writes to it.
    testpaths::ScratchFolder dir{"billboard"};
    hw::Engine engine;
    std::vector<std::string> log;
    int sink = hw::PlatformLog::AddSink([this](hw::LogLevel, std::string_view m) { log.emplace_back(m); });

    Billboard() {
        testpaths::SetUpTestGame(engine, testpaths::TestGameOptions(dir.path(), hw::DevicePlatform::Android));
        // With no loading time the ad can arrive within the three frames run after the scene
        // loads. The app id here is repeated in the scene's AdIds.
        highwire::AdNetworks::Install(engine, highwire::AdNetworkIds{"app-0", "", "", "", "", ""})
            .SetLoadingTime(0);
        engine.RegisterScene("Billboard", [](hw::Scene& s) {
            auto& ids = s.CreateRoot("AdIds").AddComponent<highwire::AdIds>();
            ids.Network0AppId = "app-0";
            ids.Network0NativeId = "native-0";
            auto& cam = s.CreateRoot("Camera");
            cam.AddComponent<hw::Camera>();
            cam.transform().localPosition = {0, 6, -9};
            highwire::BuildNativeAdBillboard(s.CreateRoot("Spot"));
        });
        engine.LoadSceneNow("Billboard");
        engine.Frames(3);
    }
    // The sink captures this fixture, so it is removed before the members it writes to are
    // destroyed.
    ~Billboard() override { hw::PlatformLog::RemoveSink(sink); }

    // A tap at the centre of a part of the board, as the screen shows it.
    void Tap(const char* part) {
        const auto& camera = *engine.FindObjectsOfType<hw::Camera>().at(0);
        const glm::vec3 world =
            engine.FindByPath(std::string("Spot/NativeAdBillboard/Board/") + part)->transform().position();
        const glm::vec4 clip =
            camera.ProjectionMatrix(1280.0f / 720.0f) * camera.ViewMatrix() * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to a 1280 by 720 screen with y pointing down: (0, 0) lands on (640, 360) and
        // (-1, 1) on the top left corner (0, 0). The aspect ratio above must match this size.
        const glm::vec2 screen{(ndc.x + 1) * 640.0f, (1 - ndc.y) * 360.0f};
        auto* events = engine.GetService<hw::EventSystem>();
        // Press and release fall in separate frames at the same point, so the event system can
        // process each one by itself.
        events->PointerDown(0, screen);
        engine.Frame();
        events->PointerUp(0, screen);
        engine.Frame();
    }
    const std::vector<std::string>& opened() { return engine.GetService<hw::Device>()->openedUrls(); }
    // Only a log message equal to this text as a whole is counted, so the spelling has to match
    // the logged one exactly.
    int Clicked() { return static_cast<int>(std::count(log.begin(), log.end(), "Bilboard Button Clicked")); }
};

TEST_F(Billboard, TheImageOpensTheAdAndTheCallToActionIsAlsoThePanelsButton) {
    auto* panel = engine.FindObjectsOfType<highwire::NativeAdPanel>().at(0);
    ASSERT_TRUE(panel->nativeAdLoaded);
    const std::string url = panel->nativeAd->clickUrl();

    // The taps share one engine, so the counts build up: links go 0, 1, 2, while the button's log
    // line appears only with the last.
    Tap("Headline");
    EXPECT_TRUE(opened().empty()) << "the headline is not a click area";
    EXPECT_EQ(Clicked(), 0);

    Tap("Image");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], url);
    EXPECT_EQ(Clicked(), 0);

    Tap("CallToAction");
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_EQ(opened()[1], url);
    EXPECT_EQ(Clicked(), 1);
    // Two clicks for two opened links: the call to action is also a button, yet its tap must not
    // count twice.
    EXPECT_EQ(panel->nativeAd->clicks(), 2);
}

}  // namespace

namespace {

// Beside the road on every level: no part of the board stands over the deck of any stretch, and the
// board faces back along the road towards the grid.
TEST(BillboardPlacement, StandsClearOfTheDeckOnEveryLevel) {
    hw::Engine engine;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const highwire::LevelData level = highwire::LoadLevel(highwire::ContentFiles::Of(engine), n);
        const highwire::CourseLayout course = highwire::LayOutCourse(level);
        hw::GameObject& root = engine.CreateObject("Level");
        highwire::PlaceNativeAdBillboardAtStart(root, course);
        hw::GameObject* board = engine.FindByPath("Level/NativeAdSpot/NativeAdBillboard/Board");
        ASSERT_TRUE(board);
        // The board's corners and centre, in the level's space.
        const glm::mat4 m = board->transform().localToWorld();
        float nearest = 1e9f;
        // The four corners and the centre of a 9 by 5 rectangle around the board's origin.
        for (glm::vec3 local : {glm::vec3(-4.5f, -2.5f, 0), glm::vec3(4.5f, -2.5f, 0), glm::vec3(0, 0, 0),
                                glm::vec3(-4.5f, 2.5f, 0), glm::vec3(4.5f, 2.5f, 0)}) {
            const glm::vec3 p = glm::vec3(m * glm::vec4(local, 1));
            for (const auto& s : course.samples) {
                const glm::vec2 flat(p.x - s.position.x, p.z - s.position.z);
                // Height is left out, so a board high above the deck still counts as over it.
                // Subtracting half the width gives the distance from the road's edge: 6.5 from the
                // centre of a road 10 wide leaves 1.5, and a negative result lies over the deck.
                nearest = std::min(nearest, glm::length(flat) - s.width * 0.5f);
            }
        }
        EXPECT_GT(nearest, 1.0f) << "the billboard stands over the road";
        // The board's readable side looks against its forward axis, hence the minus sign. A dot
        // product above 0.5 between flat unit vectors means the board faces within 60 degrees of
        // the first course sample.
        const glm::vec3 front = -board->transform().forward();
        const glm::vec3 toGrid = course.samples.front().position - board->transform().position();
        EXPECT_GT(glm::dot(glm::normalize(glm::vec2(front.x, front.z)),
                           glm::normalize(glm::vec2(toGrid.x, toGrid.z))),
                  0.5f)
            << "the board turns its back on the grid";
        // One engine serves all levels, so the old tree has to go before the next turn, or the
        // path lookup could find the previous level's board.
        engine.Destroy(&root);
        engine.Frame();
    }
}

}  // namespace
