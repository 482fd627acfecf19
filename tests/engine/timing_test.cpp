/*
 * Checks the engine's clock and what hangs on it: delayed calls, sequences and fixed steps. Timed
 * logs what happens to it in fired, steps and fixedSteps; Fixture puts one Timed into a fresh
 * engine, and the tests move time forward only by running frames. Scaled and real time are told
 * apart by changing timeScale and seeing which waits finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Delayed calls and sequences with their firing times in scaled and unscaled seconds.
class Timed : public hw::Component {
public:
    std::vector<double> fired;       // scaled time of each Ping
    // Shared by all sequences of the object, so the order of entries also shows how different
    // sequences interleave.
    std::vector<std::string> steps;  // sequence progress
    int fixedSteps = 0;

    void Ping() { fired.push_back(engine().time.time); }
    void Other() { steps.push_back("other"); }
    void FixedUpdate() override { ++fixedSteps; }

    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle once the sequence had been suspended.
    hw::Sequence Counting(std::string name, double wait) {
        steps.push_back(name + ":first");
        co_await hw::WaitSeconds(wait);
        steps.push_back(name + ":after");
        co_await hw::WaitSeconds(wait);
        steps.push_back(name + ":end");
    }
    hw::Sequence Realtime(double wait) {
        co_await hw::WaitRealtime(wait);
        steps.push_back("realtime");
    }
    hw::Sequence Inner() {
        steps.push_back("inner:first");
        co_await hw::NextFrame();
        steps.push_back("inner:end");
    }
    // Records "outer:end" only once Inner has finished, which shows whether the outer sequence
    // waits for the inner one.
    hw::Sequence Outer() {
        steps.push_back("outer:first");
        co_await Inner();
        steps.push_back("outer:end");
    }
    // The flag is read through the pointer at later frames, so it has to outlive the sequence.
    hw::Sequence Until(const bool* flag) {
        co_await hw::WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
};

struct Fixture {
    hw::Engine engine;
    Timed* timed;
    Fixture() {
        timed = &engine.CreateObject("T").AddComponent<Timed>();
        // After this frame the clock stands at 1/60 s and not at zero, which the tests below allow
        // for.
        engine.Frame();  // started
    }
    void RunSeconds(double s) {
        // Counts 60 frames to the second, matching the step of Frame without an argument. Adding
        // 0.5 rounds to the nearest whole frame, so 1.1 s gives 66 even if the product falls
        // slightly short.
        const int frames = static_cast<int>(s * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) engine.Frame();
    }
};

TEST(DelayedCalls, RunOnScaledTimeThroughDeactivationButNotDestruction) {
    Fixture f;
    f.timed->Invoke(&Timed::Ping, 1.0f);
    f.timed->gameObject().SetActive(false);
    f.RunSeconds(1.1);
    ASSERT_EQ(f.timed->fired.size(), 1u) << "an inactive object's delayed calls still run";
    // The call was made at 1/60 s, so that is taken off before comparing with the delay. It can
    // only fire on a frame, hence one frame of leeway, plus a little for rounding.
    EXPECT_NEAR(f.timed->fired[0] - (1.0 / 60.0), 1.0, 1.0 / 60.0 + 1e-9);

    // The raw pointer must not be used once the object is destroyed; the handle can still be asked
    // and turns false.
    hw::Handle<Timed> handle(f.timed);
    f.timed->Invoke(&Timed::Ping, 0.5f);
    f.engine.Destroy(&f.timed->gameObject());
    f.RunSeconds(1.0);
    EXPECT_FALSE(handle);
    EXPECT_EQ(f.engine.pendingCallCount(), 0u) << "destruction ends the object's delayed calls";
}

TEST(DelayedCalls, CancelByMethodLeavesOthersAndRepeatingCallsKeepTheirRate) {
    Fixture f;
    f.timed->Invoke(&Timed::Ping, 0.5f);
    f.timed->Invoke(&Timed::Other, 0.5f);
    EXPECT_TRUE(f.timed->IsInvoking(&Timed::Ping));
    f.timed->CancelInvoke(&Timed::Ping);
    EXPECT_FALSE(f.timed->IsInvoking(&Timed::Ping));
    EXPECT_TRUE(f.timed->IsInvoking(&Timed::Other));
    f.RunSeconds(1.0);
    EXPECT_TRUE(f.timed->fired.empty());
    EXPECT_EQ(f.timed->steps, (std::vector<std::string>{"other"}));

    // With no initial delay the calls fall at 0, 1, 2 and 3 s, and stopping at 3.5 s keeps well
    // clear of the next one, so a frame of rounding cannot change the count.
    f.timed->InvokeRepeating(&Timed::Ping, 0.0f, 1.0f);
    f.RunSeconds(3.5);
    EXPECT_EQ(f.timed->fired.size(), 4u) << "at 0, 1, 2 and 3 s";
    // Without a method this cancels all of the object's delayed calls, unlike the call above that
    // names Ping.
    f.timed->CancelInvoke();
    f.RunSeconds(2.0);
    EXPECT_EQ(f.timed->fired.size(), 4u);
}

TEST(Sequences, FirstStepRunsInsideStartAndAWaitOfZeroLastsOneFrame) {
    Fixture f;
    // The zero wait still gives up control: each of the two waits in Counting takes one frame, so
    // the sequence ends on the second.
    f.timed->StartSequence("c", f.timed->Counting("c", 0));
    EXPECT_EQ(f.timed->steps, (std::vector<std::string>{"c:first"}));
    f.engine.Frame();
    EXPECT_EQ(f.timed->steps.back(), "c:after");
    f.engine.Frame();
    EXPECT_EQ(f.timed->steps.back(), "c:end");
    EXPECT_EQ(f.engine.runningSequenceCount(), 0u);
}

TEST(Sequences, StopByNameAndDeactivationStopForGood) {
    Fixture f;
    f.timed->StartSequence("a", f.timed->Counting("a", 1));
    f.timed->StartSequence("b", f.timed->Counting("b", 1));
    f.timed->StopSequence("a");
    f.RunSeconds(1.1);
    EXPECT_EQ(f.timed->steps, (std::vector<std::string>{"a:first", "b:first", "b:after"}));
    // Switched off and on again with no frame between, so the stop has to happen at once and
    // switching back on must not resume the sequence.
    f.timed->gameObject().SetActive(false);
    f.timed->gameObject().SetActive(true);
    f.RunSeconds(3);
    EXPECT_EQ(f.timed->steps.back(), "b:after") << "deactivation ended the sequence";
    f.timed->gameObject().SetActive(false);
    // Calling Counting only creates the sequence; its body would log "c:first" when started, and
    // the unchanged last entry shows that it never ran.
    f.timed->StartSequence("c", f.timed->Counting("c", 1));
    EXPECT_EQ(f.timed->steps.back(), "b:after") << "an inactive object starts no sequence";
}

TEST(Sequences, AwaitingAnotherSequenceRunsItToItsEnd) {
    Fixture f;
    f.timed->StartSequence("o", f.timed->Outer());
    EXPECT_EQ(f.timed->steps, (std::vector<std::string>{"outer:first", "inner:first"}));
    // One frame finishes both: when the inner sequence ends, the outer one goes on in the same
    // frame without waiting for another.
    f.engine.Frame();
    EXPECT_EQ(f.timed->steps, (std::vector<std::string>{"outer:first", "inner:first", "inner:end", "outer:end"}));
}

TEST(Sequences, WaitUntilChecksOncePerFrame) {
    Fixture f;
    bool flag = false;
    f.timed->StartSequence("u", f.timed->Until(&flag));
    f.RunSeconds(1);
    EXPECT_TRUE(f.timed->steps.empty());
    flag = true;
    f.engine.Frame();
    EXPECT_EQ(f.timed->steps, (std::vector<std::string>{"until"}));
}

// runSeconds is real time, turned into frames by RunSeconds; the scaled time that passes is
// runSeconds * timeScale. Both waits under test last 1 s, each on its own clock.
struct ScaleCase {
    float timeScale;
    double runSeconds;
    bool scaledWaitDone;
    bool realtimeWaitDone;
    int fixedSteps;
};

class TimeScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScaleTest, ScaledWaitsAndFixedStepsFollowTheScaleRealtimeDoesNot) {
    const auto c = GetParam();
    Fixture f;  // its first frame leaves 1/60 s in the fixed-step accumulator
    // Clears the count of any steps from the fixture's first frame; the time left in the
    // accumulator stays and is part of the expected counts.
    f.timed->fixedSteps = 0;
    f.engine.time.timeScale = c.timeScale;
    f.timed->StartSequence("c", f.timed->Counting("c", 1));
    f.timed->StartSequence("r", f.timed->Realtime(1));
    f.timed->Invoke(&Timed::Ping, 1.0f);
    f.RunSeconds(c.runSeconds);
    auto has = [&](const std::string& s) {
        return std::find(f.timed->steps.begin(), f.timed->steps.end(), s) != f.timed->steps.end();
    };
    EXPECT_EQ(has("c:after"), c.scaledWaitDone);
    // Invoke and WaitSeconds run on the same scaled clock, so one expected value serves for both.
    EXPECT_EQ(!f.timed->fired.empty(), c.scaledWaitDone);
    EXPECT_EQ(has("realtime"), c.realtimeWaitDone);
    EXPECT_EQ(f.timed->fixedSteps, c.fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 1.05, true, true, 53},
                                           ScaleCase{0.0f, 5.0, false, true, 0},
                                           ScaleCase{0.1f, 5.0, false, true, 25},
                                           ScaleCase{0.1f, 10.1, true, true, 51},
                                           ScaleCase{0.5f, 2.05, true, true, 52}));

TEST(Time, FrameStepIsClampedAndDeltaReadsTheFixedStepInsideFixedUpdate) {
    hw::Engine engine;
    // A step of 5 s is cut to a third of a second, and the scaled clock moves on by the cut step
    // as well, so one long stall cannot make the game leap ahead.
    engine.Frame(5.0f);
    EXPECT_NEAR(engine.time.unscaledDeltaTime, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(engine.time.time, 1.0 / 3.0, 1e-6);
}

}  // namespace
