/*
 * Plays generated clips through the video player while the engine steps game time, and checks
 * frame counter, texture, events and logged errors. The fixture supplies a temporary folder, a
 * loaded scene and a log sink that collects error messages. Looping is wired from outside through
 * the player's own events, so the tests also cover stopping and preparing again from inside a
 * callback.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/video/video_player.h"
#include "tests/platform/video/test_video_file.h"

namespace highwire {
namespace {

class VideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // is copied to dir only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "highwire-video-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        sink = hw::PlatformLog::AddSink([this](hw::LogLevel level, std::string_view m) {
            if (level == hw::LogLevel::Error) errors.emplace_back(m);
        });
        hw::PlatformLog::SetQuiet(true);
        engine.RegisterScene("S", [](hw::Scene&) {});
        engine.LoadSceneNow("S");
    }
    void TearDown() override {
        // The sink captures this fixture, so it must go before the fixture and its error list are
        // destroyed.
        hw::PlatformLog::RemoveSink(sink);
        hw::PlatformLog::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }
    VideoPlayer& MakePlayer(const std::string& file) {
        auto& p = engine.CreateObject("Player").AddComponent<VideoPlayer>();
        p.url = file;
        return p;
    }
    // The loop the cross-promotion wires: stopped and prepared again at the end, played once prepared.
    static void Loop(VideoPlayer& p) {
        p.loopPointReached.AddListener([](VideoPlayer& v) {
            v.Stop();
            v.Prepare();
        });
        p.prepareCompleted.AddListener([](VideoPlayer& v) { v.Play(); });
    }

    hw::Engine engine;
    std::string dir;
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PictureFollowsGameTimeAndTheLoopWrapsTheFrameCounter) {
    const std::string file = dir + "/clip.mp4";
    testing::WriteTestVideo(file, 64, 48, 10, 10);  // one second
    auto& p = MakePlayer(file);
    Loop(p);
    int ends = 0;
    p.loopPointReached.AddListener([&ends](VideoPlayer&) { ++ends; });
    p.Play();
    engine.Frame();
    ASSERT_TRUE(p.isPlaying()) << p.lastError();
    EXPECT_EQ(p.frame(), 0);
    EXPECT_EQ(p.frameCount(), 10);
    EXPECT_EQ(p.texture->width, 64);
    EXPECT_EQ(p.texture->height, 48);
    // The auto makes a copy of the pixels, so the later comparison is with the first picture and
    // not with the live texture.
    const auto firstPixels = p.texture->rgba;

    // 0.5 s of game time: frame 5 of the 10 per second.
    engine.Frames(30);
    EXPECT_EQ(p.frame(), 5);
    EXPECT_NE(p.texture->rgba, firstPixels);

    // Paused game time holds the picture.
    engine.time.timeScale = 0;
    // An unchanged version shows that the texture was not even rewritten, which equal pixels alone
    // could not tell.
    const auto version = p.texture->version;
    engine.Frames(30);
    EXPECT_EQ(p.frame(), 5);
    EXPECT_EQ(p.texture->version, version);
    engine.time.timeScale = 1;

    std::vector<std::int64_t> seen;
    for (int i = 0; i < 120; ++i) {
        engine.Frame();
        // Records a frame number only when it changes. The 120 engine frames are 2 s, twice the
        // clip's length, so at least one wrap falls inside.
        if (seen.empty() || seen.back() != p.frame()) seen.push_back(p.frame());
    }
    EXPECT_GE(ends, 1);
    // The counter reaches the last frame, wraps to the first and climbs again.
    std::string trace;
    for (auto f : seen) trace += std::to_string(f) + " ";
    SCOPED_TRACE(trace);
    // Each search starts where the previous one stopped, so 9, 0 and 5 must appear in that order.
    // A plain search for 0 or 5 could match frames from before the wrap.
    auto wrap = std::find(seen.begin(), seen.end(), 9);
    ASSERT_NE(wrap, seen.end());
    ASSERT_NE(std::find(wrap, seen.end(), 0), seen.end());
    EXPECT_NE(std::find(std::find(wrap, seen.end(), 0), seen.end(), 5), seen.end());
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VideoPlayerTest, LargePicturesAreScaledIntoTheBox) {
    const std::string file = dir + "/big.mp4";
    testing::WriteTestVideo(file, 1600, 900, 2, 10);
    auto& p = MakePlayer(file);
    p.Play();
    engine.Frame();
    // 1600 x 900 shrinks by 0.8 on both sides to 1280 x 720, which keeps the shape. The buffer
    // holds 4 bytes per pixel.
    EXPECT_EQ(p.texture->width, 1280);
    EXPECT_EQ(p.texture->height, 720);
    EXPECT_EQ(p.texture->rgba.size(), 1280u * 720u * 4u);
}

TEST_F(VideoPlayerTest, FilesThatCannotBePlayedAreOneLoggedErrorAndNoLoop) {
    const std::string good = dir + "/good.mp4";
    testing::WriteTestVideo(good, 64, 48, 10, 10);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* name;
        std::string content;
        bool exists;
    };
    // The cases range from no file to a partly valid one. The truncated clip keeps only its first
    // fifth, and the mp4 muxer by default writes the index at the end, so that index is lost.
    const std::vector<Case> cases = {
        {"missing.mp4", "", false},
        {"garbage.mp4", std::string(4096, '\x5a'), true},
        {"text.mp4", "this is not a video\n", true},
        {"truncated.mp4", bytes.substr(0, bytes.size() / 5), true},
        {"empty.mp4", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name;
        if (c.exists) std::ofstream(file, std::ios::binary) << c.content;
        errors.clear();
        auto& p = MakePlayer(file);
        // The loop is wired here on purpose: a failure that raised the end event would prepare
        // again and fail again. Over 120 frames the count must still be 1.
        Loop(p);
        int failures = 0;
        p.errorReceived.AddListener([&failures](VideoPlayer&, const std::string&) { ++failures; });
        const auto version = p.texture->version;
        p.Play();
        engine.Frames(120);
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(p.isPlaying());
        EXPECT_FALSE(p.isPrepared());
        EXPECT_FALSE(p.lastError().empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        EXPECT_EQ(p.texture->version, version);
        // The error listener refers to the local failure count, so the player has to be gone
        // before this pass of the loop ends.
        engine.Destroy(&p.gameObject());
        engine.Frame();
    }
}

TEST_F(VideoPlayerTest, DestroyingAPlayingPlayerStopsItsDecoder) {
    const std::string file = dir + "/clip.mp4";
    testing::WriteTestVideo(file, 320, 240, 30, 30);
    auto& p = MakePlayer(file);
    p.Play();
    // Three engine frames are 0.05 s of a one-second clip, so the player is destroyed in the
    // middle of playback.
    engine.Frames(3);
    ASSERT_TRUE(p.isPlaying());
    engine.Destroy(&p.gameObject());
    engine.Frames(2);
    EXPECT_EQ(engine.Find("Player"), nullptr);
}

}  // namespace
}  // namespace highwire
