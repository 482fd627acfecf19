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

}  // namespace
}  // namespace highwire
