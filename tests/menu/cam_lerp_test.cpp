/*
 * Checks a camera that glides between the children of a station object: it must arrive within the
 * glide time, stay there, and not step past the first or last station.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "menu/cam_lerp.h"

namespace highwire {
namespace {

struct GlideFixture {
    hw::Engine engine;
    hw::Handle<CamLerp> lerp;
    hw::Handle<hw::GameObject> stations;
    GlideFixture() {
        auto& parent = engine.CreateObject("Stations");
        for (auto p : {glm::vec3(0, 5, -10), glm::vec3(8, 3, -4), glm::vec3(-6, 9, 2)})
            parent.AddChild("Station").transform().localPosition = p;
        auto& cam = engine.CreateObject("Camera");
        // The camera starts exactly on station 0, so the first frame has no distance to cover.
        cam.transform().localPosition = {0, 5, -10};
        auto& c = cam.AddComponent<CamLerp>();
        c.parent = &parent;
        c.time2reach = 1.0f;
        lerp = &c;
        stations = &parent;
        engine.Frame();
    }
    glm::vec3 At() { return lerp->transform().position(); }
};

TEST(CamLerp, LandsExactlyOnTheStationOnceTheGlideTimeHasPassed) {
    GlideFixture f;
    f.lerp->OnNext();
    EXPECT_EQ(f.lerp->num, 1);
    f.engine.Frames(10);
    const glm::vec3 target = f.stations->GetChild(1)->transform().position();
    // Ten frames are too few for a glide of 1 second, which rules out a jump straight to the
    // station.
    EXPECT_GT(glm::length(f.At() - target), 0.5f);
    f.engine.Frames(55);
    EXPECT_LT(glm::length(f.At() - target), 1e-3f);
    // Further frames after arrival would show an overshoot or drift.
    f.engine.Frames(30);
    EXPECT_LT(glm::length(f.At() - target), 1e-3f);
}

TEST(CamLerp, StationStepsStopAtBothEnds) {
    GlideFixture f;
    // Five steps over three stations must stop at index 2, and five back at 0, without wrapping
    // round.
    for (int i = 0; i < 5; ++i) f.lerp->OnNext();
    EXPECT_EQ(f.lerp->num, 2);
    for (int i = 0; i < 5; ++i) f.lerp->OnPrevious();
    EXPECT_EQ(f.lerp->num, 0);
    EXPECT_FLOAT_EQ(f.lerp->t, 0.0f);
}

}  // namespace
}  // namespace highwire
