#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/pref_store.h"
#include "platform/vehicle/input_settings.h"

namespace highwire {
namespace {

constexpr float Degree = std::numbers::pi_v<float> / 180.0f;

// A device leaned sideways by `degrees` (positive to the right) and tipped back by `back` degrees.
glm::vec3 Leaned(float degrees, float back = 0.0f) {
    const float side = std::cos(back * Degree);
    return {side * std::sin(degrees * Degree), -side * std::cos(degrees * Degree), std::sin(back * Degree)};
}

TEST(TiltCalibration, ASlantCalibratedAsNeutralDrivesStraightAndAFurtherTiltSteers) {
    InputSettings s;
    s.GyroSensitivity = 1.0f;
    ASSERT_NEAR(s.TiltSteer(Leaned(25)), std::sin(25 * Degree), 1e-5f) << "uncalibrated: the rule as it was";
    s.CalibrateTilt(Leaned(25));
    struct Case {
        float degrees, back, sensitivity, steer;
    } cases[] = {
        {25, 0, 1, 0},                                   // the calibrated slant drives straight
        {26.5f, 0, 1, 0},                                // inside the dead zone: nothing
        {23.5f, 0, 1, 0},                                //   on either side
        {25, 30, 1, 0},                                  // tipped back at the same slant: still straight
        {35, 0, 1, std::sin(10 * Degree - 0.035f)},      // a further tilt to the right steers right
        {15, 0, 1, -std::sin(10 * Degree - 0.035f)},     //   and to the left, left
        {35, 0, 2, 2 * std::sin(10 * Degree - 0.035f)},  // the sensitivity applies on top
        {85, 0, 3, 1},                                   // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.degrees << " degrees, " << c.back << " back, x" << c.sensitivity);
        s.GyroSensitivity = c.sensitivity;
        const float back = std::cos(c.back * Degree);
        EXPECT_NEAR(s.TiltSteer(Leaned(c.degrees, c.back)), std::clamp(c.steer * back, -1.0f, 1.0f), 1e-5f);
    }
}

TEST(TiltCalibration, TheStoreKeepsItAndANewGameStartsWithIt) {
    hw::PrefStore store("");
    {
        hw::Engine engine;
        EXPECT_FALSE(InputSettings::Of(engine).TiltCalibrated) << "no engine store: nothing calibrated";
    }
    store.SetInt(InputSettings::TiltCalibratedKey, 1);
    store.SetFloat(InputSettings::TiltNeutralKey, -20 * Degree);
    InputSettings s;
    s.LoadCalibration(store);
    EXPECT_TRUE(s.TiltCalibrated);
    EXPECT_FLOAT_EQ(s.TiltNeutral, -20 * Degree);
    EXPECT_FLOAT_EQ(s.TiltSteer(Leaned(-20)), 0.0f);
    // A damaged value is no lean at all, never a steer that never centres.
    store.SetFloat(InputSettings::TiltNeutralKey, std::nanf(""));
    s.LoadCalibration(store);
    EXPECT_FLOAT_EQ(s.TiltNeutral, 0.0f);
}

}  // namespace
}  // namespace highwire
