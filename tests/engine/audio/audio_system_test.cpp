/*
 * Exercises sound playback at three levels: sources timed by engine frames with no output device,
 * the bank that makes clips from recipes, and a started SDL device. A source's Play, Pause or Stop
 * is followed by an engine frame, and the result is then read from the playhead or from the peak
 * of the mixed samples. The fixture mixes on request in the test itself, while the device tests
 * poll with a deadline because other threads work in real time.
 */
#include "engine/audio/audio_system.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sound_bank.h"
#include "engine/audio_source.h"
#include "engine/engine.h"

namespace hw {
namespace {

// SetUp registers the AudioMaster before it starts audio. The master pointer is borrowed from the
// engine's service and owns nothing.
struct AudioFixture : ::testing::Test {
    Engine engine;
    AudioMaster* master = nullptr;
    void SetUp() override {
        engine.SetService(std::make_shared<AudioMaster>());
        master = engine.GetService<AudioMaster>();
        StartAudio(engine, AudioOutput::None);
    }
    // The object is named after its clip and the source is not yet playing. Tests start it
    // themselves, so they can set pitch or other fields first.
    AudioSource& Source(const char* clip, bool loop = false) {
        auto& s = engine.CreateObject(clip).AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    float Peak(int frames = 2048) {
        // Two samples per frame, one for each stereo channel: the default 2048 frames fill 4096
        // floats. The peak is taken over both channels.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        MixAudioForTest(engine, out.data(), frames);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    }
};

TEST_F(AudioFixture, OneShotsEndWithTheirClipAndLoopsGoOn) {
    AudioSource& click = Source("click");
    AudioSource& hum = Source("engine", true);
    click.Play();
    hum.Play();
    // Two frames are about 0.033 s, still inside the 0.05 s click.
    engine.Frames(2);
    EXPECT_TRUE(click.isPlaying());
    engine.Frames(4);  // 0.1 s: past the 0.05 s click
    EXPECT_FALSE(click.isPlaying());
    engine.Frames(120);
    EXPECT_TRUE(hum.isPlaying());
    // About 2.1 s have been played by now, so a playhead under 1 shows that it wraps with the loop
    // instead of growing.
    EXPECT_LT(hum.playhead, 1.0);
}

// Headless, sounds keep their timing from the recipes' lengths; samples are made only when mixed.
TEST_F(AudioFixture, HeadlessTimingNeedsNoSamplesAndMixingMakesOnlyThePlayingOnes) {
    AudioSource& countdown = Source("countdown");
    AudioSource& music = Source("music", true);
    countdown.Play();
    music.Play();
    engine.Frames(12);  // 0.2 s of the 0.25 s count-down beep
    EXPECT_TRUE(countdown.isPlaying());
    engine.Frames(6);
    EXPECT_FALSE(countdown.isPlaying());
    // Both sources have been timed for 0.3 s without a single clip being made.
    EXPECT_EQ(MadeSoundClips(engine), 0);
    EXPECT_GT(Peak(), 0.0f);
    EXPECT_EQ(MadeSoundClips(engine), 1);  // the music only: the beep had ended
}

TEST_F(AudioFixture, PitchSpeedsThePlayheadAndPauseHoldsIt) {
    AudioSource& a = Source("music", true);
    AudioSource& b = Source("music", true);
    b.pitch = 2.0f;
    a.Play();
    b.Play();
    engine.Frames(60);
    // After one second the playheads stand near 1 and 2. The comparison needs a clip long enough
    // that the faster one has not wrapped.
    EXPECT_NEAR(b.playhead, 2.0 * a.playhead, 0.05);
    master->paused = true;
    const double held = a.playhead;
    engine.Frames(60);
    // Exact equality is meant: a paused master must add nothing at all, not merely very little.
    EXPECT_DOUBLE_EQ(a.playhead, held);
    master->paused = false;
    engine.Frames(1);
    EXPECT_GT(a.playhead, held);
}

TEST_F(AudioFixture, MixFollowsSourcesMuteAndMasterVolume) {
    // With no source playing the mix is exactly zero, which gives the later silence checks their
    // baseline.
    EXPECT_EQ(Peak(), 0.0f);
    AudioSource& music = Source("music", true);
    music.Play();
    engine.Frame();
    // The longer block gives the gain time to settle and covers more of the music than the default
    // one.
    const float full = Peak(8192);
    EXPECT_GT(full, 0.05f);
    master->volume = 0.25f;
    engine.Frame();
    const float quarter = Peak(8192);
    // A volume of 0.25 should give about a quarter of the peak. The limit of one half leaves room
    // for the gain still gliding and for a different stretch of music.
    EXPECT_LT(quarter, full * 0.5f);
    EXPECT_GT(quarter, 0.0f);
    music.mute = true;
    engine.Frame();
    Peak(4096);  // the gain glides down first
    EXPECT_LT(Peak(), 0.001f);
    music.mute = false;
    music.Stop();
    engine.Frame();
    EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(AudioFixture, SourcesAreHeardAgainAfterPauseStopAndReactivationAndGoSilentWhenDestroyed) {
    AudioSource& music = Source("music", true);
    // Runs a frame before mixing, so each call judges the state left by the lines just above it.
    auto heard = [&] {
        engine.Frame();
        return Peak(8192) > 0.05f;
    };
    music.Play();
    EXPECT_TRUE(heard());
    music.Pause();
    EXPECT_FALSE(heard());
    music.UnPause();
    EXPECT_TRUE(heard());
    music.Stop();
    EXPECT_FALSE(heard());
    music.Play();
    EXPECT_TRUE(heard());
    music.gameObject().SetActive(false);
    EXPECT_FALSE(heard());
    music.gameObject().SetActive(true);
    // Play is called again after reactivation, so the test does not depend on sound resuming by
    // itself.
    music.Play();
    EXPECT_TRUE(heard());
    // No frame runs between the two calls, so the source must come out playing although its pause
    // was never seen by a frame.
    music.Pause();
    music.Play();  // within one frame
    EXPECT_TRUE(heard());
    // After the next frame the music reference must not be used. The last call to heard touches
    // only the engine.
    engine.Destroy(&music.gameObject());
    engine.Frame();  // gone at the end of this frame
    EXPECT_FALSE(heard());
}

TEST_F(AudioFixture, UnknownClipsAreSilentAndEnd) {
    AudioSource& s = Source("no such sound");
    // Playing an unknown name is not an error: the source has simply ended by the next frame.
    s.Play();
    engine.Frame();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Peak(), 0.0f);
}

TEST(SoundBank, EveryClipIsAudibleInRangeAndLoopsJoin) {
    SoundBank bank;
    for (const char* name : {"engine", "click", "countdown", "go", "checkpoint", "gift", "coin", "nitro",
                             "explosion", "crash", "finish", "music"}) {
        SCOPED_TRACE(name);
        const AudioClip* clip = bank.Find(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0;
        for (float v : clip->samples) {
            // Float samples have full scale at 1.0, and anything beyond it would clip. An
            // assertion stops at the first bad sample instead of reporting thousands.
            ASSERT_LE(std::abs(v), 1.0f);
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.1f);
        if (clip->loops) {
            // A loop plays its first sample right after its last, and a large step between them
            // would be heard as a click.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 0.1f);
        }
    }
    EXPECT_EQ(bank.Find("nope"), nullptr);
}

TEST(SoundBank, AMakingGivenUpKeepsNothingAndTheNextAskMakesTheClip) {
    SoundBank bank;
    // The flag is set before the call, so the making is given up from the start.
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(bank.Find("music", cancelled), nullptr);
    // Made only looks a clip up, whereas Find makes it when needed. Asking Made therefore shows
    // that no partial clip was kept.
    EXPECT_EQ(bank.Made("music"), nullptr);
    EXPECT_EQ(bank.madeClips(), 0);
    const AudioClip* music = bank.Find("music");
    ASSERT_NE(music, nullptr);
    // The same pointer comes back, so the bank keeps the clip that Find made. Its real length must
    // equal the length known from the recipe, on which headless timing relies.
    EXPECT_EQ(bank.Made("music"), music);
    EXPECT_DOUBLE_EQ(music->length(), bank.Length("music"));
}

// On a sound device a long clip (the music) is made off the main thread, so its first frame is not
// held up; a short one is made at once so that it is heard on time.
TEST(AudioDevice, ALongClipIsMadeOffTheMainThreadAndAShortOneAtOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the machine's speakers
    Engine engine;
    engine.SetService(std::make_shared<AudioMaster>());
    ASSERT_TRUE(StartAudio(engine, AudioOutput::Device));
    SoundBank& bank = *SoundBankOf(engine);
    const std::thread::id mainThread = std::this_thread::get_id();
    // The counters are atomic because the recipes run on the maker's thread as well as on this
    // one. They are captured by reference and must outlive any making.
    std::atomic<int> longOnMain{0}, shortOnMain{0};
    bank.Define("long", 3.0f, [&](float) {
        // The comparison adds 1 for a sample made on the main thread and 0 otherwise.
        longOnMain += std::this_thread::get_id() == mainThread;
        return 0.2f;
    });
    bank.Define("short", 0.5f, [&](float) {
        shortOnMain += std::this_thread::get_id() == mainThread;
        return 0.2f;
    });
    for (const char* name : {"long", "short"}) {
        auto& source = engine.CreateObject(name).AddComponent<AudioSource>();
        source.clip = name;
        source.loop = true;
        source.Play();
    }
    engine.Frame();
    // One frame is enough for the short clip, and its counter proves that this thread made it.
    EXPECT_NE(bank.Made("short"), nullptr);
    EXPECT_GT(shortOnMain.load(), 0);
    // The maker's thread runs in real time: wait for it, bounded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!bank.Made("long") && std::chrono::steady_clock::now() < deadline) {
        engine.Frame();
        std::this_thread::yield();
    }
    ASSERT_NE(bank.Made("long"), nullptr);
    // Not one sample of the long clip may have been computed on the main thread.
    EXPECT_EQ(longOnMain.load(), 0);
    StopAudio(engine);
}

// A driver that cannot start leaves the game on SDL's dummy driver, which is started by name and
// still plays the mix; starting and stopping again leaves SDL's audio in a state that starts again.
TEST(AudioDevice, ADriverThatCannotStartFallsBackToTheDummyDriverAndIsHeard) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // The second round starts audio again with a new engine after the first has stopped it.
    for (int round = 0; round < 2; ++round) {
        Engine engine;
        engine.SetService(std::make_shared<AudioMaster>());
        ASSERT_TRUE(StartAudio(engine, AudioOutput::Device));
        SoundBank& bank = *SoundBankOf(engine);
        // A constant tone has no quiet stretch, so the peak does not depend on which part of the
        // clip was mixed.
        bank.Define("tone", 0.5f, [](float) { return 0.5f; });
        auto& source = engine.CreateObject("tone").AddComponent<AudioSource>();
        source.clip = "tone";
        source.loop = true;
        source.Play();
        EXPECT_EQ(AudioDriverName(engine), "dummy") << "round " << round;
        // The dummy device mixes in real time: wait for it, bounded.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        float peak = 0;
        while (peak <= 0 && std::chrono::steady_clock::now() < deadline) {
            engine.Frame();
            peak = TakeAudioPeak(engine);
            std::this_thread::yield();
        }
        EXPECT_GT(peak, 0.1f) << "round " << round;
        StopAudio(engine);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace hw
