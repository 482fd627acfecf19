/*
 * Runs ObjectRotation for whole frames and compares the resulting orientation with one worked out
 * by hand. Together the tests fix its speed in degrees per second, its dependence on the time
 * scale and the order of its axes.
 */
#include "track/object_rotation.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"

namespace highwire {
namespace {

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them. abs
    // treats q and -q as the same rotation, and min keeps a rounding excess over 1 from turning
    // acos into NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(ObjectRotation, NinetyDegreesPerSecondAboutYTurnsAQuarterInOneSecond) {
    hw::Engine engine;
    auto& prop = engine.CreateObject("Prop");
    auto& spin = prop.AddComponent<ObjectRotation>();
    spin.speed = 90;
    spin.y = true;
    // 60 default frames make one second, so +Z swings round to +X.
    engine.Frames(60);
    const glm::vec3 forward = prop.transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

TEST(ObjectRotation, StandsStillAtTimeScaleZeroAndRunsSlowInSlowMotion) {
    struct Case {
        float timeScale;
        float degreesAfterOneSecond;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.2f, 18.0f}, Case{1.0f, 90.0f}}) {
        hw::Engine engine;
        auto& prop = engine.CreateObject("Prop");
        auto& spin = prop.AddComponent<ObjectRotation>();
        spin.speed = 90;
        spin.y = true;
        engine.time.timeScale = c.timeScale;
        engine.Frames(60);
        EXPECT_NEAR(AngleBetween(prop.transform().localRotation, glm::quat(1, 0, 0, 0)),
                    c.degreesAfterOneSecond, 1e-2f)
            << "time scale " << c.timeScale;
    }
}

// Own axes, in the order X, Y, Z, each frame.
TEST(ObjectRotation, TurnsAboutItsOwnAxesInTheOrderXYZ) {
    hw::Engine engine;
    auto& prop = engine.CreateObject("Prop");
    prop.transform().localRotation = hw::EulerDegrees({0, 0, 40});
    auto& spin = prop.AddComponent<ObjectRotation>();
    spin.speed = 600;  // 10 degrees per frame
    spin.x = spin.y = spin.z = true;
    engine.Frame();
    const float a = glm::radians(10.0f);
    // Multiplying on the right turns about the object's own, already turned axes; the starting
    // tilt of 40 degrees exposes a turn about world axes.
    const glm::quat expected = hw::EulerDegrees({0, 0, 40}) * glm::angleAxis(a, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(a, glm::vec3(0, 1, 0)) * glm::angleAxis(a, glm::vec3(0, 0, 1));
    EXPECT_LT(AngleBetween(prop.transform().localRotation, expected), 0.01f);
}

}  // namespace
}  // namespace highwire
