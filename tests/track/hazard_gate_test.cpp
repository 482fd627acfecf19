#include "track/hazard_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/tween/tween_animation.h"
#include "track/hurdle_hydrolic.h"
#include "ui/animation_delay.h"

namespace highwire {
namespace {

// A hazard moving out (1 s, in the way) and back (1 s, clear), held by its animation delay after
// every second step and, when it has a hydraulic part, vanishing and coming back every second step.
// The gate beside it is told only the shape of each step; the hold and the vanishing it reads.
struct GatedHazard {
    hw::Engine engine;
    hw::GameObject& solid = engine.CreateObject("Press");
    TweenAnimation& motion = solid.AddComponent<TweenAnimation>();
    AnimationDelay& delay = solid.AddComponent<AnimationDelay>();
    hw::GameObject& gateObject = engine.CreateObject("Gate");
    HazardGate* gate = nullptr;

    GatedHazard(float builtDelay, bool hydraulic) {
        motion.steps = {{TweenAnimationStep::Kind::Move, {0, 3, 0}, 1.0f, Ease::Linear},
                        {TweenAnimationStep::Kind::Move, {0, 0, 0}, 1.0f, Ease::Linear}};
        HurdleHydrolic* hider = nullptr;
        if (hydraulic) {
            hider = &solid.AddComponent<HurdleHydrolic>();
            motion.AddStepListener(*hider, &HurdleHydrolic::com);
        }
        motion.AddStepListener(delay, &AnimationDelay::com);
        delay.Delay = builtDelay;
        gateObject.SetActive(false);  // wakes once it is wired
        gate = &gateObject.AddComponent<HazardGate>();
        gate->steps = {{1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}};
        gate->animation = &motion;
        gate->delay = &delay;
        if (hider) gate->hydrolic = hider;
        gate->solid = &solid;
        gateObject.SetActive(true);
    }
    bool InTheWay() const { return solid.activeSelf() && motion.isPlaying() && motion.currentStep() == 0; }
};

// Tuning the hazard after the gate was built (here: its hold) must not make the gate promise a clear
// way the hazard breaks, nor hide the hold from drivers waiting for it.
TEST(HazardGate, PromisesFollowTheHazardsOwnHoldAndVanishing) {
    struct Case {
        float builtDelay, tunedDelay;
        bool hydraulic;
    };
    for (const Case& c :
         {Case{2.0f, 4.0f, false}, Case{2.0f, 0.5f, false}, Case{0.0f, 3.0f, true}, Case{3.0f, 3.0f, true}}) {
        GatedHazard h(c.builtDelay, c.hydraulic);
        h.delay.Delay = c.tunedDelay;
        struct Sample {
            double time;
            float safe;
            bool danger;
        };
        std::vector<Sample> samples;
        for (int frame = 0; frame < 60 * 40; ++frame) {
            h.engine.Frame();
            samples.push_back({h.engine.time.time, h.gate->SafeFor(), h.InTheWay()});
        }
        float longest = 0.0f;
        int dangers = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            longest = std::max(longest, s.safe);
            dangers += s.danger;
            if (s.danger) {
                EXPECT_LT(s.safe, 0.05f) << c.tunedDelay << ": in the way at " << s.time;
            }
            for (size_t k = i + 1; k < samples.size() && samples[k].time < s.time + s.safe - 0.05; ++k)
                if (samples[k].danger) {
                    ADD_FAILURE() << c.tunedDelay << ": at " << s.time << " promised " << s.safe
                                  << " s, in the way at " << samples[k].time;
                    break;
                }
        }
        EXPECT_GT(dangers, 60) << c.tunedDelay;
        // The clear step back and the hold after it are promised as one stretch; a hidden press
        // adds its hidden cycle.
        const float expected = c.hydraulic ? 1.0f + c.tunedDelay + 2.0f + c.tunedDelay : 1.0f + c.tunedDelay;
        EXPECT_NEAR(longest, expected, 0.05f) << c.tunedDelay;
    }
}

// The first stretch of clear way long enough to pass is where the gate says it begins: clear for the
// whole stretch, and right after the hazard was last in the way. A hazard clear for 3 s at a time
// (1 s back and its 2 s hold) never gives 3.5 s, unless its press vanishes for a cycle.
TEST(HazardGate, ClearInFindsTheFirstLongEnoughStretch) {
    struct Case {
        float need;
        bool hydraulic, never;
    };
    for (const Case& c : {Case{0.5f, false, false}, Case{2.5f, false, false}, Case{3.5f, false, true},
                          Case{0.5f, true, false}, Case{3.5f, true, false}}) {
        const float need = c.need;
        const bool hydraulic = c.hydraulic;
        GatedHazard h(2.0f, hydraulic);
        struct Sample {
            double time;
            float clearIn;
            bool danger;
        };
        std::vector<Sample> samples;
        for (int frame = 0; frame < 60 * 40; ++frame) {
            h.engine.Frame();
            samples.push_back({h.engine.time.time, h.gate->ClearIn(need), h.InTheWay()});
        }
        const double end = samples.back().time;
        if (c.never) {
            for (const Sample& s : samples) EXPECT_GE(s.clearIn, 59.9f) << need << ": at " << s.time;
            continue;
        }
        int waits = 0;
        for (const Sample& s : samples) {
            const double from = s.time + s.clearIn;
            if (from + need > end) continue;
            bool clear = true, justEnded = s.clearIn <= 0.0f;
            for (const Sample& o : samples) {
                if (o.time > from + 0.02 && o.time < from + need - 0.02 && o.danger) clear = false;
                if (o.time > from - 0.05 && o.time <= from + 0.02 && o.danger) justEnded = true;
            }
            EXPECT_TRUE(clear) << need << " " << hydraulic << ": at " << s.time << " said clear from "
                               << from;
            EXPECT_TRUE(justEnded) << need << " " << hydraulic << ": at " << s.time << " waits to " << from
                                   << " for nothing";
            waits += s.clearIn > 0.0f;
        }
        EXPECT_GT(waits, 60) << need << " " << hydraulic;
    }
}

// Drivers read the gates that have woken instead of searching the scene: a level not yet shown adds
// its gates when it wakes, in tree order, and a destroyed gate drops out.
TEST(HazardGate, TheAwakeListFollowsWakingAndDestruction) {
    hw::Engine engine;
    auto& shown = engine.CreateObject("Shown");
    auto& later = engine.CreateObject("Later");
    later.SetActive(false);
    HazardGate& first = shown.AddChild("A").AddComponent<HazardGate>();
    HazardGate& second = later.AddChild("B").AddComponent<HazardGate>();
    HazardGate& third = later.AddChild("C").AddComponent<HazardGate>();
    auto listed = [&] {
        std::vector<HazardGate*> out;
        for (const auto& g : HazardGate::AllAwake(engine)) out.push_back(g.get());
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<HazardGate*>{&first}));
    later.SetActive(true);
    EXPECT_EQ(listed(), (std::vector<HazardGate*>{&first, &second, &third}));
    engine.Destroy(&second.gameObject());
    engine.Frame();
    EXPECT_EQ(listed(), (std::vector<HazardGate*>{&first, &third}));
}

}  // namespace
}  // namespace highwire
