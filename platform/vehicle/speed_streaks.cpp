/*
 * Sets a particle system's emission rate every frame from the player's car. LateUpdate looks the
 * car up anew each time and passes its forward speed and nitro state to RateFor; without a car or
 * its controller the rate is 0.
 */
#include "platform/vehicle/speed_streaks.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/render/particle_system.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {

float SpeedStreaks::RateFor(float speed, bool nitro) const {
    // Nitro overrides the speed, even below fromSpeed.
    if (nitro) return nitroRate;
    if (speed <= fromSpeed) return 0.0f;
    // Rises in a straight line: with the defaults, 34 m/s is a share of 0.5 and 35 streaks a
    // second. The floor of 1 keeps the divisor positive when fullSpeed is not above fromSpeed.
    const float share = std::clamp((speed - fromSpeed) / std::max(1.0f, fullSpeed - fromSpeed), 0.0f, 1.0f);
    return fullRate * share;
}

void SpeedStreaks::Awake() {
    particles_ = GetComponent<hw::ParticleSystem>();
}

void SpeedStreaks::LateUpdate() {
    hw::ParticleSystem* p = particles_.get();
    if (!p) return;
    hw::GameObject* car = engine().FindWithTag("Player");
    const VehicleController* vc = car ? car->GetComponent<VehicleController>() : nullptr;
    p->rateOverTime = vc ? RateFor(vc->ForwardSpeed(), vc->NitroActive()) : 0.0f;
}

void SpeedStreaks::Inspect(hw::Inspector& in) const {
    in("fromSpeed", fromSpeed);
    in("fullSpeed", fullSpeed);
    in("fullRate", fullRate);
    in("nitroRate", nitroRate);
}

}  // namespace highwire
