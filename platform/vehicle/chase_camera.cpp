/*
 * Places the camera once a frame in LateUpdate, on unscaled time, so it keeps moving while game
 * time is slowed. A frame finds the car, decides whether to snap, turns the lagging heading, asks
 * Desired for a pose, blends towards it, pulls the camera clear of obstacles and then sets the
 * field of view. Orbit and Snap just store state for the next LateUpdate. Desired reads the
 * heading and the orbit, so both must be up to date before it is called.
 */
#include "platform/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace highwire {

namespace {

// Drops the height and normalises. A car pointing almost straight up or down has no usable flat
// direction, so the caller's fallback is returned.
glm::vec3 Flat(const glm::vec3& v, const glm::vec3& fallback) {
    glm::vec3 f(v.x, 0.0f, v.z);
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : fallback;
}

}  // namespace

hw::GameObject* ChaseCamera::Target() const {
    if (hw::GameObject* t = target.get()) return t;
    return engine().FindWithTag("Player");
}

void ChaseCamera::Orbit(const glm::vec2& degrees) {
    orbit_.x = std::fmod(orbit_.x + degrees.x, 360.0f);
    orbit_.y = std::clamp(orbit_.y + degrees.y, -10.0f, 50.0f);
    sinceOrbit_ = 0.0f;
}

void ChaseCamera::Snap() {
    snap_ = true;
}

void ChaseCamera::Desired(hw::GameObject& car, glm::vec3& position, glm::vec3& lookAt) const {
    const hw::Transform& ct = car.transform();
    const glm::vec3 carPos = ct.position();
    const glm::vec3 fwd = Flat(ct.forward(), glm::vec3(0, 0, 1));
    switch (Mode) {
        case CameraMode::ThirdPerson: {
            // This is the smoothed heading, not the car's own forward that Top uses, so the camera
            // swings round late in a turn.
            const glm::vec3 fwd = heading_;
            const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
            const float yaw = glm::radians(orbit_.x);
            const glm::vec3 back = -(fwd * std::cos(yaw) + right * std::sin(yaw));
            // Orbit pitch adds height without shortening the distance behind: at 50° the lift is
            // 2.2 + 7.6 × 0.766 ≈ 8.0 m, at -10° about 0.9 m.
            const float lift = height + distance * std::sin(glm::radians(orbit_.y));
            position = carPos + back * distance + glm::vec3(0, lift, 0);
            lookAt = carPos + glm::vec3(0, lookHeight, 0) + fwd * lookAhead;
            break;
        }
        case CameraMode::Wheel:
            position = ct.TransformPoint(glm::vec3(-1.25f, 0.45f, 0.9f));
            lookAt = ct.TransformPoint(glm::vec3(-0.9f, 0.35f, 12.0f));
            break;
        case CameraMode::Top:
            position = carPos + glm::vec3(0, 16.0f, 0) - fwd * 4.0f;
            lookAt = carPos + fwd * 3.0f;
            break;
    }
}

void ChaseCamera::LateUpdate() {
    hw::GameObject* car = Target();
    if (!car) return;
    const float dt = engine().time.unscaledDeltaTime;
    if (Mode != lastMode_ || lastTarget_.get() != car) snap_ = true;
    lastMode_ = Mode;
    lastTarget_ = car;
    sinceOrbit_ += dt;
    if (sinceOrbit_ > 1.5f) {
        // After a drag the view drifts back behind the car.
        const float step = orbitReturnSpeed * dt;
        // The remainder lies between -180 and 180, so the view returns the short way: 300° becomes
        // -60° and needs 60 / 45 ≈ 1.3 s.
        float yaw = std::remainder(orbit_.x, 360.0f);
        orbit_.x = std::abs(yaw) <= step ? 0.0f : yaw - std::copysign(step, yaw);
        orbit_.y = std::abs(orbit_.y) <= step ? 0.0f : orbit_.y - std::copysign(step, orbit_.y);
    }

    const glm::vec3 carFwd = Flat(car->transform().forward(), heading_);
    heading_ =
        snap_ ? carFwd : Flat(glm::mix(heading_, carFwd, 1.0f - std::exp(-headingSharpness * dt)), carFwd);
    glm::vec3 wanted, lookAt;
    Desired(*car, wanted, lookAt);
    hw::Transform& t = transform();
    glm::vec3 pos = t.position();
    // The exponential share keeps the follow speed alike at different frame rates: a 1/60 s frame
    // covers 1 - e^(-0.1) ≈ 9.5% of the gap. Wheel and Top take the wanted position at once.
    const float blend =
        snap_ || Mode != CameraMode::ThirdPerson ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
    pos = glm::mix(pos, wanted, blend);

    // Keep a clear line from the car to the camera, and the camera above the track.
    auto* world = engine().GetService<hw::PhysicsWorld>();
    if (world && Mode != CameraMode::Wheel) {
        hw::QueryFilter filter;
        filter.ignoreBody = car->GetComponent<hw::Rigidbody>();
        const glm::vec3 from = car->transform().position() + glm::vec3(0, lookHeight, 0);
        const glm::vec3 toCam = pos - from;
        const float len = glm::length(toCam);
        hw::RaycastHit hit;
        // The ray runs on past the camera by the clearance, so a wall just behind it counts too.
        // With the camera 8 m out and a hit at 5 m, it moves in to 4.6 m; the 0.3 m floor stops it
        // from landing on the start point or behind it.
        if (len > 1e-3f && world->Raycast(from, toCam, len + clearance, hit, filter))
            pos = from + toCam / len * std::max(0.3f, hit.distance - clearance);
        // Starts 2 m higher to find a surface the camera is already beneath; the result can raise
        // the camera but not lower it.
        if (world->Raycast(pos + glm::vec3(0, 2.0f, 0), glm::vec3(0, -1, 0), 2.0f + clearance, hit, filter))
            pos.y = std::max(pos.y, hit.point.y + clearance);
    }
    t.SetPosition(pos);
    if (glm::length(lookAt - pos) > 1e-3f) t.LookAt(lookAt);

    if (auto* cam = GetComponent<hw::Camera>()) {
        float wantedFov = minFieldOfView;
        if (Mode == CameraMode::ThirdPerson) {
            auto* rb = car->GetComponent<hw::Rigidbody>();
            const float speed = rb ? glm::length(rb->velocity()) : 0.0f;
            const float share = std::clamp(speed / std::max(1.0f, fullSpeed), 0.0f, 1.0f);
            wantedFov = glm::mix(minFieldOfView, std::max(minFieldOfView, MaxFieldOfView), share);
        }
        const float fovBlend = snap_ ? 1.0f : 1.0f - std::exp(-fovSharpness * dt);
        // Last frame's kick is taken off first, so the slow blend works on the speed part alone
        // and the kick isn't counted twice.
        const float base = cam->fieldOfView - kick_;
        // The kick comes and goes faster than the speed's widening: a boost is felt as a jolt.
        auto* vc = car->GetComponent<VehicleController>();
        const float kickWanted =
            Mode == CameraMode::ThirdPerson && vc && vc->NitroActive() ? nitroKick : 0.0f;
        kick_ = snap_ ? kickWanted : glm::mix(kick_, kickWanted, 1.0f - std::exp(-kickSharpness * dt));
        cam->fieldOfView = std::min(glm::mix(base, wantedFov, fovBlend) + kick_, 125.0f);
    }
    // Cleared last, as heading, position and field of view all read it; a frame without a car
    // returns early and keeps the request.
    snap_ = false;
}

void ChaseCamera::Inspect(hw::Inspector& in) const {
    in("Mode", Mode);
    in("MaxFieldOfView", MaxFieldOfView);
    in("minFieldOfView", minFieldOfView);
    in("target", target);
    in("distance", distance);
    in("height", height);
    in("lookAhead", lookAhead);
    in("nitroKick", nitroKick);
    in("orbit", orbit_);
    in("fullSpeed", fullSpeed);
    in("lookHeight", lookHeight);
    in("headingSharpness", headingSharpness);
    in("kickSharpness", kickSharpness);
    in("followSharpness", followSharpness);
    in("fovSharpness", fovSharpness);
    in("clearance", clearance);
    in("orbitReturnSpeed", orbitReturnSpeed);
}

}  // namespace highwire
