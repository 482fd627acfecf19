/*
 * Calibrates the tilt control at a slant through the settings panel, then drives a level and reads
 * the car's steering at several leans. Lean turns an angle into an accelerometer reading, and
 * SteerAt applies it and returns the steer value. Calibration has to come before the level is
 * loaded, and the expected values rest on the sensitivity read from the preferences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"

namespace {

using nlohmann::json;

constexpr double Degree = std::numbers::pi / 180.0;

struct Game {
    e2e::GameProcess game{{"--headless", "--seed", "5"}};

    json Ok(const json& request) { return game.Ok(request); }
    void Click(const std::string& path) { game.Click(path); }
    // The phone leaned sideways by `degrees`, as its accelerometer reports it.
    void Lean(double degrees) {
        // Upright gives (0, -1, 0); 10 degrees gives about (0.17, -0.98, 0), so a positive angle
        // leans to the right.
        Ok({{"cmd", "accel"},
            {"x", std::sin(degrees * Degree)},
            {"y", -std::cos(degrees * Degree)},
            {"z", 0.0}});
    }
    // What the player's car steers with after a couple of frames at a lean.
    float SteerAt(double degrees) {
        Lean(degrees);
        Ok({{"cmd", "frames"}, {"n", 2}});
        const json players = Ok({{"cmd", "find"}, {"tag", "Player"}})["paths"];
        // NAN equals nothing and is near nothing, so a missing player fails the checks instead of
        // passing as zero steer.
        if (players.empty()) return NAN;
        return Ok({{"cmd", "inspect"},
                   {"component", "VehicleController"},
                   {"path", players[0]}})["fields"]["steer"];
    }
};

TEST(TiltCalibration, CalibratedAtASlantTheSameSlantDrivesStraightAndAFurtherTiltSteers) {
    Game g;
    g.Ok({{"cmd", "seconds"}, {"s", 4}});
    ASSERT_EQ(g.Ok({{"cmd", "scene"}})["scene"], "MainMenu");
    g.Click("Canvas/HomePanel/SettingBtn");
    g.Click("Canvas/SettingsPanel/Controls/TiltOption");
    EXPECT_FALSE(
        g.Ok({{"cmd", "state"}, {"path", "Canvas/SettingsPanel/Tilt/CalibrateBtn/Calibrated"}})["active"]);
    // The player holds the phone leaned 20 degrees to the left and calibrates.
    g.Lean(-20);
    g.Click("Canvas/SettingsPanel/Tilt/CalibrateBtn");
    EXPECT_EQ(g.Ok({{"cmd", "pref"}, {"key", "TiltCalibrated"}})["value"], 1);
    // The neutral angle is stored in radians: -20 degrees is about -0.349.
    EXPECT_NEAR(g.Ok({{"cmd", "pref"}, {"key", "TiltNeutral"}, {"type", "float"}})["value"].get<double>(),
                -20 * Degree, 1e-5);
    EXPECT_TRUE(
        g.Ok({{"cmd", "state"}, {"path", "Canvas/SettingsPanel/Tilt/CalibrateBtn/Calibrated"}})["active"]);
    const double sensitivity = g.Ok({{"cmd", "pref"}, {"key", "Gyro"}, {"type", "float"}})["value"];
    ASSERT_GT(sensitivity, 0.0);
    g.Click("Canvas/SettingsPanel/CloseBtn");

    g.Ok({{"cmd", "setpref"}, {"key", "OneTimeTutorial"}, {"value", 1}});
    g.Ok({{"cmd", "setpref"}, {"key", "Mode"}, {"value", 0}});
    g.Ok({{"cmd", "setpref"}, {"key", "LevelNoSingle"}, {"value", 2}});
    g.Ok({{"cmd", "load"}, {"scene", "GamePlay"}});
    g.Ok({{"cmd", "seconds"}, {"s", 10}});  // past GO: tilt drives while the controls show

    EXPECT_EQ(g.SteerAt(-20), 0.0f) << "the calibrated slant drives straight";
    // The dead zone is 0.035 radians, about 2 degrees, so 1.5 degrees to either side of neutral
    // must give exactly zero.
    EXPECT_EQ(g.SteerAt(-21.5), 0.0f) << "inside the dead zone nothing";
    EXPECT_EQ(g.SteerAt(-18.5), 0.0f) << "inside the dead zone nothing";
    // The dead zone is taken off the angle before the sine: 0.1745 - 0.035 = 0.1395 radians, whose
    // sine is about 0.139, times the sensitivity.
    const double further = std::sin(10 * Degree - 0.035) * sensitivity;
    EXPECT_NEAR(g.SteerAt(-10), further, 1e-4) << "leaned 10 degrees right of neutral";
    EXPECT_NEAR(g.SteerAt(-30), -further, 1e-4) << "leaned 10 degrees left of neutral";
    EXPECT_NEAR(g.SteerAt(0), std::sin(20 * Degree - 0.035) * sensitivity, 1e-4)
        << "upright is now a lean of 20 degrees to the right";
}

}  // namespace
