/*
 * Tests the screenshot and renderstats commands in two ways: by handing JSON requests to an
 * Automation in this process, and by running the game binary headless with a screenshot option.
 * Both write into a temporary directory that is removed after each test.
 */
#include "engine/render/render_commands.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/automation.h"
#include "engine/engine.h"
#include "engine/render/offscreen_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/game_binary.h"

namespace hw {
namespace {

// True only when the failure is a missing display. Other failures return false, so the tests run
// and fail instead of being skipped.
bool NoEglDisplay(std::string* why) {
    OffscreenContext::Failure failure;
    return !OffscreenContext::Create(&failure, why) && failure == OffscreenContext::Failure::NoDisplay;
}

struct RenderCommands : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hw_cmd_" + std::to_string(getpid()));
    void SetUp() override {
        std::string why;
        if (NoEglDisplay(&why)) GTEST_SKIP() << why;
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RenderCommands, ScreenshotAnswersWithTheFileAndTheFrameCost) {
    Engine engine;
    engine.SetService(std::make_shared<UiScreen>());
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = canvas.AddChild("Panel");
    // One visible image gives the frame something to draw, which the check for at least one draw
    // call relies on.
    panel.AddComponent<RectTransform>().sizeDelta = {200, 100};
    panel.AddComponent<Image>();
    Automation automation;
    RegisterRenderCommands(automation, engine);

    const std::string file = (dir / "shot.png").string();
    // The size is passed in the request; the answer repeats the path and carries the cost of the
    // frame.
    const auto answer =
        automation.Handle({{"cmd", "screenshot"}, {"file", file}, {"width", 320}, {"height", 180}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["file"], file);
    EXPECT_GE(answer["drawCalls"].get<int>(), 1);
    EXPECT_GT(std::filesystem::file_size(file), 100u);

    // Both a name that does not end in .png and a request without a file must be answered with ok
    // set to false.
    const auto bad = automation.Handle({{"cmd", "screenshot"}, {"file", (dir / "shot.jpg").string()}});
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_FALSE(automation.Handle({{"cmd", "screenshot"}})["ok"].get<bool>());
    EXPECT_TRUE(automation.Handle({{"cmd", "renderstats"}})["ok"].get<bool>());
}

TEST_F(RenderCommands, HeadlessRunWritesTheLastFrame) {
    const std::string file = (dir / "menu.png").string();
    // The data directory lies inside the test's own, so the run neither reads nor changes a
    // player's saved data.
    const std::string command = testpaths::GameBinary() + " --headless --frames 30 --data-dir " +
                                (dir / "data").string() + " --screenshot " + file + " 2>/dev/null";
    // Zero means that the shell started the game and the game itself ended with success.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    // No partly written file may stay beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
}

}  // namespace
}  // namespace hw
