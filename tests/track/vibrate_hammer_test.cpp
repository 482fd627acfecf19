/*
 * Moves a tagged car in and out of a trigger zone, calls the hammer's strike by hand and reads the
 * number of vibrations from the device service. The result depends on what the hammer learned
 * about the zone during the frames that DriveTo runs. Each case builds a new fixture, so neither
 * the count nor the zone state carries over.
 */
#include "track/vibrate_hammer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace highwire {
namespace {

// A hammer with a 4 m trigger zone at the origin and a kinematic car that content moves around.
struct HammerFixture {
    hw::Engine engine;
    std::shared_ptr<hw::Device> device = std::make_shared<hw::Device>();
    hw::GameObject& zone = engine.CreateObject("HammerZone");
    VibrateHammer& hammer = zone.AddComponent<VibrateHammer>();
    hw::GameObject& car = engine.CreateObject("car");
    HammerFixture(const char* carTag) {
        engine.SetService(device);
        auto& trigger = zone.AddComponent<hw::BoxCollider>();
        trigger.size = {4, 4, 4};
        trigger.isTrigger = true;
        car.SetTag(carTag);
        // The 4 m box reaches 2 m to either side of the origin, so x = 0 and x = 1 lie inside and
        // 20 well outside.
        car.transform().localPosition = {20, 0, 0};
        car.AddComponent<hw::BoxCollider>();
        auto& body = car.AddComponent<hw::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
    }
    // The frames after each move let the physics step notice an entry or exit; without them the
    // stop at 0 in the path {0, 20} would leave no trace.
    void DriveTo(float x) {
        car.transform().localPosition = {x, 0, 0};
        engine.Frames(5);
    }
};

TEST(VibrateHammer, VibratesOnlyWhileThePlayersCarIsInTheZone) {
    struct Case {
        const char* name;
        const char* tag;
        std::vector<float> path;  // x positions the car stops at before the strike
        int vibrations;
    };
    for (const Case& c :
         {Case{"outside", "Player", {20}, 0}, Case{"inside", "Player", {0}, 1},
          Case{"left before the strike", "Player", {0, 20}, 0}, Case{"came back", "Player", {0, 20, 1}, 1},
          Case{"another car", "Untagged", {0}, 0}}) {
        SCOPED_TRACE(c.name);
        HammerFixture f(c.tag);
        for (float x : c.path) f.DriveTo(x);
        f.hammer.VibrateFunc();
        EXPECT_EQ(f.device->vibrations(), c.vibrations);
    }
}

}  // namespace
}  // namespace highwire
