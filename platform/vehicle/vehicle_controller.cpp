#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace highwire {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;
constexpr float kNitroThreshold = 5.0f;
constexpr float kNitroFull = 100.0f;
constexpr float kNitroPressed = 0.8f;
constexpr float kReverseTopSpeed = 12.0f;    // m/s
constexpr float kBrakeDeceleration = 16.0f;  // m/s² at full brake

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& n) {
    return v - n * glm::dot(v, n);
}

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

hw::Rigidbody* VehicleController::body() const {
    return body_.get();
}

void VehicleController::StopEngine() {
    engineRunning_ = false;
    input.throttle = 0.0f;
    input.nitro = 0.0f;
    SetNitroActive(false);
}

float VehicleController::ForwardSpeed() const {
    hw::Rigidbody* rb = body();
    if (!rb) return 0.0f;
    return glm::dot(rb->velocity(), transform().forward());
}

float VehicleController::SpeedKmh() const {
    hw::Rigidbody* rb = body();
    return rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
}

int VehicleController::GroundedWheels() const {
    return static_cast<int>(
        std::count_if(wheels_.begin(), wheels_.end(), [](const WheelState& w) { return w.grounded; }));
}

VehicleInput VehicleController::EffectiveInput() const {
    if (!ControlEnabled) return VehicleInput{};
    VehicleInput in = input;
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.nitro = std::clamp(in.nitro, 0.0f, 1.0f);
    if (!engineRunning_) {
        in.throttle = 0.0f;
        in.nitro = 0.0f;
    }
    return in;
}

void VehicleController::SetNitroActive(bool active) {
    if (active == nitroActive_) return;
    nitroActive_ = active;
    if (hw::GameObject* effect = speedEffect.get()) effect->SetActive(active);
    if (onNitroChanged) onNitroChanged(active);
}

bool VehicleController::UpdateNitro(const VehicleInput& in, float dt) {
    const bool burn = in.nitro >= kNitroPressed && in.throttle >= kNitroPressed && Nitro > kNitroThreshold;
    if (burn) {
        Nitro = std::max(0.0f, Nitro - nitroSpendPerSecond * dt);
        sinceNitro_ = 0.0f;
    } else {
        sinceNitro_ += dt;
        // The small tolerance keeps a 3 s delay from slipping a step on float sums of 0.02.
        if (sinceNitro_ + 1e-4f >= nitroRefillDelay && Nitro < kNitroFull)
            Nitro = std::min(kNitroFull, Nitro + nitroSpendPerSecond * (2.0f / 3.0f) * dt);
    }
    SetNitroActive(burn);
    return burn;
}

void VehicleController::LayOutWheels() {
    const float x = trackWidth * 0.5f, z = wheelBase * 0.5f;
    const glm::vec3 attach[4] = {
        {-x, attachHeight, z}, {x, attachHeight, z}, {-x, attachHeight, -z}, {x, attachHeight, -z}};
    for (int i = 0; i < 4; ++i) {
        wheels_[i].localAttach = attach[i];
        wheels_[i].front = i < 2;
        wheels_[i].springLength = suspensionTravel;
    }
}

void VehicleController::Awake() {
    hw::GameObject& car = gameObject();
    hw::Rigidbody* rb = car.GetComponent<hw::Rigidbody>();
    if (!rb) {
        rb = &car.AddComponent<hw::Rigidbody>();
        rb->mass = stats.mass;
    }
    rb->angularDrag = std::max(rb->angularDrag, 0.1f);
    // Low centre of mass: below the suspension tops, so cornering forces cannot roll the car over.
    if (rb->centerOfMass == glm::vec3(0.0f)) rb->centerOfMass = {0.0f, attachHeight - 0.2f, 0.0f};
    body_ = rb;
    bool hasSolid = false;
    std::vector<hw::Collider*> colliders;
    car.GetComponentsInChildren(colliders, true);
    for (auto* c : colliders)
        if (!c->isTrigger) hasSolid = true;
    if (!hasSolid) {
        auto& box = car.AddComponent<hw::BoxCollider>();
        box.size = {trackWidth + 0.2f, 0.55f, wheelBase + 1.4f};
        box.center = {0.0f, attachHeight + 0.15f, 0.0f};
    }
    LayOutWheels();
}

void VehicleController::OnDisable() {
    SetNitroActive(false);
}

void VehicleController::FixedUpdate() {
    const float dt = engine().time.fixedDeltaTime;
    hw::Rigidbody* rb = body();
    if (!rb) return;
    if (rb->mass != stats.mass && stats.mass > 0) rb->mass = stats.mass;
    UpdateNitro(EffectiveInput(), dt);
    if (rb->isKinematic) return;
    DriveStep(dt);
}

void VehicleController::DriveStep(float dt) {
    hw::Rigidbody& rb = *body();
    hw::PhysicsWorld& world = hw::PhysicsWorld::Of(engine());
    const VehicleInput in = EffectiveInput();
    hw::Transform& t = transform();
    const glm::quat rot = t.rotation();
    const glm::vec3 up = rot * glm::vec3(0, 1, 0);
    const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
    const glm::vec3 com = rb.worldCenterOfMass();
    const glm::vec3 velocity = rb.velocity();
    const float vForward = glm::dot(velocity, fwd);
    const float mass = std::max(rb.mass, 1.0f);
    const float handling = std::max(0.2f, stats.handling);
    const float topSpeed = std::max(1.0f, stats.topSpeed);
    const float boostTop = topSpeed * (1.0f + 0.35f * stats.nitroPower);
    const float wheelMass = mass * 0.25f;
    const float omega = 2.0f * kPi * suspensionFrequency;
    const float k = wheelMass * omega * omega;
    const float c = 2.0f * suspensionDamping * std::sqrt(k * wheelMass);

    // Steering: narrower with speed, eased towards the asked angle.
    const float speedShare = std::clamp(std::abs(vForward) / topSpeed, 0.0f, 1.0f);
    const float maxAngle =
        glm::mix(maxSteerAngle, highSpeedSteerAngle, speedShare) * std::clamp(handling, 0.6f, 1.4f);
    const float target = in.steer * maxAngle;
    const float rate = (std::abs(target) < std::abs(steerAngle_) ? 240.0f : 150.0f) * handling;
    steerAngle_ += std::clamp(target - steerAngle_, -rate * dt, rate * dt);

    // Suspension.
    hw::QueryFilter filter;
    filter.ignoreBody = &rb;
    std::array<float, 4> load{};
    int grounded = 0;
    // Each wheel is swept as a ball, so it rolls up a ramp's foot instead of sinking into it. The sweep
    // starts a little above the suspension top, clear of a fully compressed wheel's road.
    const float lift = wheelRadius * 0.5f;
    // The car does not move within the step, so each wheel's top is placed once.
    const glm::mat4 toWorld = t.localToWorld();
    std::array<glm::vec3, 4> attach;
    std::array<hw::SphereCastQuery, 4> sweeps;
    for (int i = 0; i < 4; ++i) {
        attach[i] = glm::vec3(toWorld * glm::vec4(wheels_[i].localAttach, 1.0f));
        sweeps[i] = {attach[i] + up * lift, wheelRadius, -up, suspensionTravel + lift};
    }
    std::array<hw::RaycastHit, 4> hits;
    std::array<bool, 4> onGround{};
    world.SphereCasts(sweeps, hits, onGround, filter);
    for (int i = 0; i < 4; ++i) {
        WheelState& w = wheels_[i];
        w.steerAngle = w.front ? steerAngle_ : 0.0f;
        const hw::RaycastHit& hit = hits[i];
        w.grounded = onGround[i];
        if (!w.grounded) {
            w.springLength = suspensionTravel;
            w.compression = 0.0f;
            lastCompression_[i] = 0.0f;
            continue;
        }
        ++grounded;
        w.springLength = std::max(0.0f, hit.distance - lift);
        const float x = suspensionTravel - w.springLength;
        const float xDot = (x - lastCompression_[i] * suspensionTravel) / dt;
        lastCompression_[i] = x / suspensionTravel;
        w.compression = lastCompression_[i];
        w.contactPoint = hit.point;
        w.contactNormal = hit.normal;
        // Stiffer on the way out than in, so a hard landing does not throw the car back up.
        // Damping is capped so the edge of a ramp does not kick the nose up.
        const float damper = std::clamp((xDot >= 0.0f ? c : c * 2.5f) * xDot, -wheelMass * kGravity * 2.0f,
                                        wheelMass * kGravity * 2.0f);
        float force = k * x + damper;
        if (w.compression > 0.9f) force += k * 6.0f * (w.compression - 0.9f) * suspensionTravel;  // bump stop
        force = std::clamp(force, 0.0f, wheelMass * kGravity * 12.0f);
        load[i] = force;
        rb.AddForceAtPosition(up * force, attach[i]);
    }

    // Anti-roll bars keep the body flat over crests and banked turns.
    for (int axle = 0; axle < 2; ++axle) {
        WheelState& l = wheels_[axle * 2];
        WheelState& r = wheels_[axle * 2 + 1];
        const float diff = (l.compression - r.compression) * k * suspensionTravel * 0.8f;
        if (l.grounded) rb.AddForceAtPosition(up * diff, attach[axle * 2]);
        if (r.grounded) rb.AddForceAtPosition(-up * diff, attach[axle * 2 + 1]);
    }

    if (grounded == 0) {
        airTime_ += dt;
        AirControl(rb, dt);
    } else {
        if (airTime_ > 0.2f) {
            // Landing: the suspension soaks up most of the fall and the flight's spin settles, so the
            // tyres bite again at once.
            glm::vec3 n(0.0f);
            for (const WheelState& w : wheels_)
                if (w.grounded) n += w.contactNormal;
            n = SafeNormalize(n, up);
            glm::vec3 v = rb.velocity();
            const float into = glm::dot(v, n);
            if (into < 0.0f) rb.SetVelocity(v - n * (into * 0.75f));
            const glm::vec3 w = rb.angularVelocity();
            const glm::vec3 yaw = up * glm::dot(w, up);
            rb.SetAngularVelocity(yaw + (w - yaw) * 0.3f);
        }
        airTime_ = 0.0f;
        if (grounded < 4) LevelTowardsGround(rb, dt);
        if (grounded >= 2) FollowSurface(rb);
    }

    // Drive, brake and coast forces, shared by the wheels on the ground.
    float driveTotal = 0.0f;
    bool hold = false;
    if (in.throttle > 0.0f) {
        if (vForward < -1.0f) {
            driveTotal = mass * kBrakeDeceleration * in.throttle;
        } else {
            const float top = nitroActive_ ? boostTop : topSpeed;
            const float accel = stats.acceleration * (nitroActive_ ? 1.0f + 0.8f * stats.nitroPower : 1.0f);
            const float share = std::clamp(vForward / top, 0.0f, 1.2f);
            driveTotal = mass * accel * in.throttle * std::max(0.0f, 1.0f - share * share);
        }
    } else if (in.brake > 0.0f) {
        if (vForward > 1.0f) {
            driveTotal = -mass * kBrakeDeceleration * in.brake;
        } else {
            const float share = std::clamp(-vForward / kReverseTopSpeed, 0.0f, 1.2f);
            driveTotal = -mass * stats.acceleration * 0.6f * in.brake * std::max(0.0f, 1.0f - share * share);
        }
    } else {
        // Rolling resistance and engine braking; a car at walking pace stands still, even on slopes.
        if (std::abs(vForward) < 1.5f)
            hold = true;
        else
            driveTotal = -std::copysign(mass * (0.6f + 0.015f * std::abs(vForward)), vForward);
    }

    const float gripBase = grip * std::clamp(handling, 0.6f, 1.6f);
    for (int i = 0; i < 4; ++i) {
        WheelState& w = wheels_[i];
        if (!w.grounded) continue;
        const glm::vec3 n = w.contactNormal;
        const glm::quat steer = glm::angleAxis(glm::radians(w.steerAngle), up);
        const glm::vec3 wheelFwd = SafeNormalize(ProjectOnPlane(steer * fwd, n), fwd);
        const glm::vec3 wheelSide = glm::cross(n, wheelFwd);
        const glm::vec3 pv = rb.GetPointVelocity(w.contactPoint);
        const float vs = glm::dot(pv, wheelSide);
        const float vf = glm::dot(pv, wheelFwd);
        const bool rearHandbrake = in.handbrake && !w.front;

        float lateral = -vs * wheelMass / dt * 0.6f;
        float longitudinal = driveTotal / static_cast<float>(grounded);
        // Holding still: cancel the creep and the slope's pull, within the tyre's grip.
        if (hold) longitudinal = -(vf / dt * 0.5f + glm::dot(world.gravity(), wheelFwd)) * wheelMass;
        if (rearHandbrake)
            longitudinal -= std::copysign(std::min(std::abs(vf) * wheelMass / dt, wheelMass * 12.0f), vf);

        float mu = gripBase * (rearHandbrake ? 0.35f : 1.0f);
        const float limit = mu * std::max(load[i], wheelMass * kGravity * 0.25f);
        const float total = std::sqrt(lateral * lateral + longitudinal * longitudinal);
        if (total > limit && total > 0.0f) {
            lateral *= limit / total;
            longitudinal *= limit / total;
        }
        // Tyre forces act at the height of the centre of mass: they steer the car without rolling it.
        const glm::vec3 at = w.contactPoint + up * glm::dot(com - w.contactPoint, up);
        rb.AddForceAtPosition(wheelSide * lateral + wheelFwd * longitudinal, at);
        w.spinAngle = std::fmod(w.spinAngle + glm::degrees(vf / std::max(0.05f, wheelRadius) * dt), 360.0f);
    }

    if (grounded > 0) {
        const float share = std::min(vForward * vForward / (topSpeed * topSpeed), 2.0f);
        rb.AddForce(-up * (mass * kGravity * downforce * share));
    }
    if (nitroActive_) {
        // The boost pushes even in the air, up to the boosted top speed.
        const float share = std::clamp(vForward / boostTop, 0.0f, 1.0f);
        rb.AddForce(fwd * (mass * stats.acceleration * 0.5f * stats.nitroPower * (1.0f - share)));
    }

    // A car lying on its side or roof at a standstill hops back onto its wheels after a moment; the
    // air control then lands it flat.
    const float uprightness = glm::dot(up, glm::vec3(0, 1, 0));
    if (grounded < 2 && uprightness < 0.5f && glm::length(velocity) < 3.0f) {
        stuckUpsideDown_ += dt;
        if (stuckUpsideDown_ > 1.0f) {
            stuckUpsideDown_ = -1.0f;  // another try two seconds later if this one fails
            const glm::vec3 axis = SafeNormalize(glm::cross(up, glm::vec3(0, 1, 0)), fwd);
            const float angle = std::acos(std::clamp(uprightness, -1.0f, 1.0f));
            rb.SetVelocity(velocity + glm::vec3(0, 5.0f, 0));
            rb.SetAngularVelocity(axis * (angle / 0.7f));
        }
    } else {
        stuckUpsideDown_ = 0.0f;
    }
}

void VehicleController::AirControl(hw::Rigidbody& rb, float dt) {
    hw::Transform& t = transform();
    const glm::quat rot = t.rotation();
    const glm::vec3 up = rot * glm::vec3(0, 1, 0);
    const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
    const glm::vec3 v = rb.velocity();
    const glm::vec3 worldUp(0, 1, 0);
    const glm::vec3 flatFwd = SafeNormalize(ProjectOnPlane(fwd, worldUp), glm::vec3(0, 0, 1));

    // Where will the car come down? Follow the flight arc for a second and take that surface's slope,
    // so the wheels meet a landing ramp flat. With nothing below, keep the nose along the flight path.
    glm::vec3 targetUp = worldUp;
    bool surface = false;
    hw::PhysicsWorld& world = hw::PhysicsWorld::Of(engine());
    hw::QueryFilter filter;
    filter.ignoreBody = &rb;
    const glm::vec3 g = world.gravity();
    glm::vec3 from = rb.worldCenterOfMass();
    constexpr int kArcSteps = 5;
    constexpr float kArcStep = 0.25f;
    for (int i = 1; i <= kArcSteps && !surface; ++i) {
        const float tt = kArcStep * static_cast<float>(i);
        const glm::vec3 to = rb.worldCenterOfMass() + v * tt + 0.5f * g * tt * tt - up * 0.5f;
        hw::RaycastHit hit;
        if (world.Raycast(from, to - from, glm::length(to - from), hit, filter) && hit.normal.y > 0.3f) {
            targetUp = hit.normal;
            surface = true;
        }
        from = to;
    }
    glm::vec3 targetFwd;
    if (surface) {
        targetFwd = SafeNormalize(ProjectOnPlane(flatFwd, targetUp), flatFwd);
    } else {
        targetFwd = flatFwd;
        const float horizontal = glm::length(ProjectOnPlane(v, worldUp));
        if (horizontal > 4.0f) {
            const float pitch = std::clamp(std::atan2(v.y, horizontal), -0.5f, 0.4f);
            targetFwd = glm::normalize(flatFwd * std::cos(pitch) + worldUp * std::sin(pitch));
        }
        targetUp = glm::normalize(glm::cross(targetFwd, glm::cross(worldUp, targetFwd)));
    }
    // Steer the body's tumble (pitch and roll) towards the target frame; the yaw is left alone.
    const glm::vec3 correction = (glm::cross(fwd, targetFwd) + glm::cross(up, targetUp)) * airLeveling;
    const glm::vec3 w = rb.angularVelocity();
    const glm::vec3 yawRate = up * glm::dot(w, up);
    const glm::vec3 tumble = w - yawRate;
    const glm::vec3 wanted = correction - up * glm::dot(correction, up);
    const float blend = std::min(1.0f, airLeveling * dt);
    rb.SetAngularVelocity(yawRate * (1.0f - std::min(1.0f, 3.0f * dt)) + tumble + (wanted - tumble) * blend);
}

void VehicleController::FollowSurface(hw::Rigidbody& rb) {
    // At the foot of a ramp the road turns up faster than the springs can lift the car; turn the
    // motion with the road instead of letting the body hit it and bounce. Steeper than a ramp is a wall.
    glm::vec3 n(0.0f);
    for (const WheelState& w : wheels_)
        if (w.grounded) n += w.contactNormal;
    const float len = glm::length(n);
    if (len < 1e-4f) return;
    n /= len;
    const glm::vec3 v = rb.velocity();
    const float speed = glm::length(v);
    const float into = glm::dot(v, n);
    if (speed < 2.0f || into >= -0.05f * speed || -into > 0.6f * speed) return;
    rb.SetVelocity(glm::normalize(v - n * into) * speed);
}

void VehicleController::LevelTowardsGround(hw::Rigidbody& rb, float dt) {
    // Some wheels down, some up (a ramp's foot, a crest): ease the body onto the surface under the
    // touching wheels before it rocks over.
    glm::vec3 n(0.0f);
    for (const WheelState& w : wheels_)
        if (w.grounded) n += w.contactNormal;
    const float len = glm::length(n);
    if (len < 1e-4f) return;
    n /= len;
    const glm::vec3 up = transform().up();
    const glm::vec3 correction = glm::cross(up, n) * (airLeveling * 0.6f);
    const glm::vec3 w = rb.angularVelocity();
    const glm::vec3 yawRate = up * glm::dot(w, up);
    const glm::vec3 tumble = w - yawRate;
    const float blend = std::min(1.0f, airLeveling * 0.6f * dt);
    rb.SetAngularVelocity(yawRate + tumble + (correction - tumble) * blend);
}

void VehicleController::LateUpdate() {
    for (std::size_t i = 0; i < wheelVisuals.size() && i < wheels_.size(); ++i) {
        hw::GameObject* visual = wheelVisuals[i].get();
        if (!visual) continue;
        const WheelState& w = wheels_[i];
        const glm::vec3 local = w.localAttach - glm::vec3(0, w.springLength, 0);
        hw::Transform& vt = visual->transform();
        if (visual->parent() == &gameObject()) {
            vt.localPosition = local;
            vt.localRotation = glm::angleAxis(glm::radians(w.steerAngle), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(w.spinAngle), glm::vec3(1, 0, 0));
        } else {
            vt.SetPosition(transform().TransformPoint(local));
            vt.SetRotation(transform().rotation() *
                           glm::angleAxis(glm::radians(w.steerAngle), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(w.spinAngle), glm::vec3(1, 0, 0)));
        }
    }
}

void VehicleController::Inspect(hw::Inspector& in) const {
    in("ControlEnabled", ControlEnabled);
    in("Nitro", Nitro);
    in("topSpeed", stats.topSpeed);
    in("acceleration", stats.acceleration);
    in("handling", stats.handling);
    in("nitroPower", stats.nitroPower);
    in("mass", stats.mass);
    in("throttle", input.throttle);
    in("brake", input.brake);
    in("steer", input.steer);
    in("handbrake", input.handbrake);
    in("nitro", input.nitro);
    in("engineRunning", engineRunning_);
    in("nitroActive", nitroActive_);
    in("speedKmh", SpeedKmh());
    in("groundedWheels", GroundedWheels());
    in("speedEffect", speedEffect);
    in("wheelVisuals", wheelVisuals);
    in("nitroSpendPerSecond", nitroSpendPerSecond);
    in("nitroRefillDelay", nitroRefillDelay);
    in("wheelBase", wheelBase);
    in("trackWidth", trackWidth);
    in("wheelRadius", wheelRadius);
    in("attachHeight", attachHeight);
    in("suspensionTravel", suspensionTravel);
    in("suspensionFrequency", suspensionFrequency);
    in("suspensionDamping", suspensionDamping);
    in("maxSteerAngle", maxSteerAngle);
    in("highSpeedSteerAngle", highSpeedSteerAngle);
    in("grip", grip);
    in("downforce", downforce);
    in("airLeveling", airLeveling);
}

}  // namespace highwire
