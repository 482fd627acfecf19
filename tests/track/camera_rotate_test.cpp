/*
 * Drives an orbiting camera around a still car with queued touches and checks its speed in degrees
 * per frame. The fixture registers the input service and a system that starts each input frame,
 * places the camera 10 m behind the car and 2 m above it, and names the car as the pivot. Tests
 * then queue a touch, run a frame and read either the orbit speed or the camera's bearing. The
 * order matters: a queued touch has no effect until a frame runs.
 */
#include "track/camera_rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/input.h"

namespace highwire {
namespace {

struct OrbitCamera : ::testing::Test {
    hw::Engine engine;
    std::shared_ptr<hw::Input> input = std::make_shared<hw::Input>();
    hw::GameObject& car = engine.CreateObject("Car");
    hw::GameObject& camera = engine.CreateObject("Camera");
    CameraRotate& orbit = camera.AddComponent<CameraRotate>();
    glm::vec2 finger{600, 300};

    // The camera starts at bearing atan2(0, -10), which is 180 degrees, right on the seam where
    // the angle jumps to -180. Differences between bearings therefore have to go through Wrap.
    OrbitCamera() {
        engine.SetService(input);
        engine.AddSystem(hw::Stage::Input, [raw = input.get()](float) { raw->BeginFrame(); });
        car.transform().localPosition = {5, 0, 5};
        camera.transform().localPosition = {5, 2, -5};
        camera.transform().LookAt({5, 0, 5});
        orbit.vehicleRoot = &car;
    }
    // The camera's bearing around the car, degrees.
    float Bearing() const {
        const glm::vec3 d = camera.transform().position() - car.transform().position();
        return glm::degrees(std::atan2(d.x, d.z));
    }
    // The touch goes down in a frame of its own, so each later frame carries one move of
    // `pixelsPerFrame`. The finger is still down on return, and its position carries over to the
    // next call.
    void Swipe(float pixelsPerFrame, int frames) {
        input->QueueTouchDown(1, finger);
        engine.Frame();
        for (int i = 0; i < frames; ++i) {
            finger.x += pixelsPerFrame;
            input->QueueTouchMove(1, finger);
            engine.Frame();
        }
    }
    void Lift() {
        input->QueueTouchUp(1, finger);
        engine.Frame();
    }
};

// Brings a difference into -180 to 180: a turn from 179 to -179 degrees reads as -358 and becomes
// 2.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

TEST_F(OrbitCamera, WithoutTouchItSettlesAtATenthOfADegreePerFrameAtAnyFrameRate) {
    struct Case {
        float frameStep;
        int framesPerSecond;
        float degreesPerSecond;
    };
    // A tenth of a degree per frame is 6 degrees a second at 60 frames but 3 at 30, so the turn
    // follows the frame count and not the time passed.
    for (const Case c : {Case{1.0f / 60, 60, 6.0f}, Case{1.0f / 30, 30, 3.0f}}) {
        hw::Engine e;
        auto& pivot = e.CreateObject("Car");
        auto& cam = e.CreateObject("Camera");
        cam.transform().localPosition = {0, 2, -10};
        auto& o = cam.AddComponent<CameraRotate>();
        o.vehicleRoot = &pivot;
        // Twenty seconds of frames let the speed settle before the bearing is measured over one
        // second.
        for (int i = 0; i < 20 * c.framesPerSecond; ++i) e.Frame(c.frameStep);
        EXPECT_NEAR(o.orbitSpeed(), 0.1f, 1e-3f);
        auto bearing = [&] {
            return glm::degrees(std::atan2(cam.transform().position().x, cam.transform().position().z));
        };
        const float before = bearing();
        for (int i = 0; i < c.framesPerSecond; ++i) e.Frame(c.frameStep);
        EXPECT_NEAR(Wrap(bearing() - before), c.degreesPerSecond, 0.05f)
            << c.framesPerSecond << " frames per second";
        EXPECT_NEAR(cam.transform().position().y, 2.0f, 1e-4f) << "about the vertical axis";
    }
}

TEST_F(OrbitCamera, AFastSwipeIsLimitedToTenDegreesPerFrame) {
    Swipe(80.0f, 240);
    EXPECT_LE(orbit.orbitSpeed(), 10.0f + 1e-4f);
    EXPECT_GT(orbit.orbitSpeed(), 9.9f);
    const float before = Bearing();
    finger.x += 80.0f;
    input->QueueTouchMove(1, finger);
    engine.Frame();
    EXPECT_NEAR(std::abs(Wrap(Bearing() - before)), 10.0f, 0.1f);
}

TEST_F(OrbitCamera, ARightwardSwipeTurnsTheViewTowardsItsRight) {
    const glm::vec3 right = camera.transform().right();
    const glm::vec3 forward = camera.transform().forward();
    Swipe(2.0f, 30);
    EXPECT_GT(orbit.orbitSpeed(), 0.0f);
    // At the start forward is at right angles to right, so a positive dot product means the view
    // has swung to that side.
    EXPECT_GT(glm::dot(camera.transform().forward() - forward, right), 0.0f);
}

TEST_F(OrbitCamera, AFingerRestingWithoutMovingKeepsTheSpeed) {
    Swipe(-40.0f, 60);
    const float speed = orbit.orbitSpeed();
    EXPECT_LT(speed, -5.0f);
    engine.Frames(60);  // the finger stays down, not moving
    EXPECT_FLOAT_EQ(orbit.orbitSpeed(), speed);
}

TEST_F(OrbitCamera, AfterASwipeItGlidesBackToTheSlowOrbitOrKeepsTurningWhenSelfOrbitIsOff) {
    // Both passes use the same camera, so the second swipe starts from the settled slow orbit.
    // Lift ends the touch first, which lets the next Swipe put finger 1 down anew.
    for (bool selfOrbit : {true, false}) {
        orbit.IsRotate = selfOrbit;
        Swipe(40.0f, 120);
        Lift();
        const float afterSwipe = orbit.orbitSpeed();
        engine.Frames(600);
        if (selfOrbit)
            EXPECT_NEAR(orbit.orbitSpeed(), 0.1f, 1e-3f);
        else
            EXPECT_FLOAT_EQ(orbit.orbitSpeed(), afterSwipe);
    }
}

TEST_F(OrbitCamera, TwoFingersCountAsNoSwipe) {
    input->QueueTouchDown(1, {100, 100});
    input->QueueTouchDown(2, {900, 100});
    engine.Frame();
    for (int i = 0; i < 300; ++i) {
        // Finger 1 moves 50 pixels every frame, which would speed the orbit up if it were alone;
        // with finger 2 held down the speed must end at the untouched 0.1.
        input->QueueTouchMove(1, {100.0f + 50 * i, 100});
        engine.Frame();
    }
    EXPECT_NEAR(orbit.orbitSpeed(), 0.1f, 1e-3f);
}

}  // namespace
}  // namespace highwire
