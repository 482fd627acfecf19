#include "platform/vehicle/ai_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/car_detector.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace highwire {

namespace {

constexpr float kStuckSpeed = 1.0f;  // m/s
constexpr float kReverseSeconds = 1.8f;
constexpr float kCurveWindow = 8.0f;  // m over which a heading change is measured

float AheadOf(float target, float from, float length, bool closed) {
    float x = target - from;
    if (closed && length > 0) {
        x = std::fmod(x, length);
        if (x < 0) x += length;
    }
    return x;
}

}  // namespace

void AiDriver::CreateDetector() {
    hw::GameObject& detector = gameObject().AddChild("Detector");
    detector.transform().localPosition = {0.0f, 0.8f, 8.0f};
    auto& box = detector.AddComponent<hw::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.6f, 1.6f, 11.0f};
    detector.AddComponent<CarDetector>();
    Detector = &detector;
}

void AiDriver::Start() {
    car_ = GetComponent<VehicleController>();
    if (!Path) Path = engine().FindObjectOfType<WaypointPath>();
    if (!car_) hw::LogWarning("AiDriver on \"" + gameObject().name + "\" has no VehicleController to drive");
    if (!Path)
        hw::LogWarning("AiDriver on \"" + gameObject().name +
                       "\" found no WaypointPath; it will stand still");
    CreateDetector();
}

float AiDriver::SpeedLimitAhead(const WaypointPath& path, float from, float speed) const {
    const float grip = cornerAcceleration * (0.8f + 0.4f * difficulty) *
                       std::clamp(car_ ? car_->stats.handling : 1.0f, 0.6f, 1.5f);
    const float range = std::min(speed * speed / (2.0f * brakeDeceleration) + 20.0f, 400.0f);
    float limit = 1e6f;
    // Speed hints of the points ahead hold from their point to the next.
    const float length = path.Length();
    const auto [first, last] = path.MarkedAround(from, from + range);
    for (std::size_t k = first; k < last; ++k) {
        const std::size_t i = path.markedPoints()[k];
        const Waypoint& w = path.points()[i];
        float hint = w.speedHint > 0.0f ? w.speedHint : 1e6f;
        if (holdsForHazards && w.holdHint > 0.0f) hint = std::min(hint, w.holdHint);
        if (hint >= 1e6f) continue;
        const float start = path.DistanceAtPoint(i);
        const std::size_t next = (i + 1) % path.count();
        const float end = next == 0 ? length : path.DistanceAtPoint(next);
        const float x = AheadOf(start, from, length, path.closed);
        // On an open path a point behind the car comes out negative: it neither holds nor lies ahead.
        const float past = AheadOf(from, start, length, path.closed);
        const bool inside = past >= 0.0f && past <= end - start;
        if (inside)
            limit = std::min(limit, hint);
        else if (x >= 0.0f && x <= range)
            limit = std::min(limit, std::sqrt(hint * hint + 2.0f * brakeDeceleration * x));
    }

    // A sample's limit depends only on the two segments it looks along, and grows with its distance:
    // of a run of samples over the same two segments only the first can lower the limit.
    constexpr std::size_t None = ~std::size_t{0};
    std::size_t lastA = None, lastB = None;
    std::size_t sa = path.SegmentAt(from), sb = sa;
    for (float x = 0.0f; x <= range; x += 3.0f) {
        // A sample's limit is at least the braking term alone, which grows with the distance: once that
        // reaches the limit found so far, no sample further on can lower it.
        if (std::sqrt(2.0f * brakeDeceleration * x) >= limit) break;
        sa = path.SegmentAt(from + x, sa);
        sb = path.SegmentAt(from + x + kCurveWindow, sb);
        if (sa == lastA && sb == lastB) continue;
        lastA = sa;
        lastB = sb;
        const glm::vec3 a = path.SegmentHeading(sa), b = path.SegmentHeading(sb);
        const float cosTurn = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
        const float curvature = std::acos(cosTurn) / kCurveWindow;
        if (curvature < 1e-3f) continue;
        const float vCurve = std::sqrt(grip / curvature);
        limit = std::min(limit, std::sqrt(vCurve * vCurve + 2.0f * brakeDeceleration * x));
    }
    return limit;
}

bool AiDriver::JumpAhead(const WaypointPath& path, float from, float range, float& hint) const {
    const float length = path.Length();
    bool found = false;
    const auto [first, last] = path.MarkedAround(from, from + range);
    for (std::size_t k = first; k < last; ++k) {
        const std::size_t i = path.markedPoints()[k];
        const Waypoint& w = path.points()[i];
        if (!w.jump) continue;
        const float x = AheadOf(path.DistanceAtPoint(i), from, length, path.closed);
        if (x >= 0.0f && x <= range) {
            found = true;
            if (w.speedHint > 0) hint = std::min(hint, w.speedHint);
        }
    }
    return found;
}

void AiDriver::FixedUpdate() {
    VehicleController* car = car_.get();
    WaypointPath* path = Path.get();
    if (!car) return;
    // What the car was last given: another component may have corrected this driver's choice since.
    const VehicleInput applied = car->input;
    VehicleInput in;
    hw::Rigidbody* rb = car->body();
    if (!path || path->count() < 2 || !rb) {
        car->input = in;
        return;
    }
    const float dt = engine().time.fixedDeltaTime;
    hw::Transform& t = transform();
    const glm::vec3 pos = t.position();
    const glm::vec3 fwd = t.forward();
    const glm::vec3 right = t.right();
    const float speed = car->ForwardSpeed();

    const PathLocation loc = located_ ? path->Closest(pos, segment_, 3) : path->Closest(pos);
    // A driver knocked far from where it was looks over the whole path again.
    const PathLocation here = loc.offset > 25.0f ? path->Closest(pos) : loc;
    if (!located_) lastDistance_ = here.distance;
    located_ = true;
    segment_ = here.segment;
    const float length = path->Length();
    float delta = here.distance - lastDistance_;
    if (path->closed && length > 0) {
        if (delta < -length * 0.5f) {
            delta += length;
            ++laps_;
        } else if (delta > length * 0.5f) {
            delta -= length;
            --laps_;
        }
    }
    travelled_ += delta;
    lastDistance_ = here.distance;

    // Steering at a point ahead, shifted sideways to pass a slower car in the detector.
    float offset = laneOffset + avoidOffset_;
    if (hw::GameObject* det = Detector.get(); det && det->activeInHierarchy())
        if (auto* sensor = det->GetComponent<CarDetector>())
            if (VehicleController* other = sensor->Nearest())
                if (other->ForwardSpeed() < speed - 1.0f) {
                    const float side =
                        glm::dot(other->transform().position() - pos, right) > 0 ? -1.0f : 1.0f;
                    offset += side * 2.5f;
                }
    const float ahead = lookAhead + lookAheadPerSpeed * std::max(0.0f, speed);
    const float aimDistance = here.distance + ahead;
    const glm::vec3 pathRight = glm::normalize(glm::cross(
        glm::vec3(0, 1, 0), path->SegmentHeading(path->SegmentAt(aimDistance)) + glm::vec3(1e-6f)));
    const glm::vec3 aim = path->PointAt(aimDistance) + pathRight * offset;
    const glm::vec3 toAim = aim - pos;
    const float angle = std::atan2(glm::dot(toAim, right), glm::dot(toAim, fwd));
    float steer = std::clamp(glm::degrees(angle) / 22.0f, -1.0f, 1.0f);

    // Speed: curves and hints ahead, jumps at their hinted speed.
    const float dared = car->stats.topSpeed * (0.85f + 0.15f * std::clamp(difficulty, 0.0f, 1.0f));
    const float top = dared * pace;
    float target = std::min(top, SpeedLimitAhead(*path, here.distance, std::max(speed, 0.0f)) * pace);
    float jumpHint = 1e6f;
    const bool jump = JumpAhead(*path, here.distance, std::max(15.0f, speed * 1.5f), jumpHint);
    const bool airborne = car->GroundedWheels() == 0;
    if (airborne) steer = 0.0f;  // wheels in the air steer nothing; straight wheels land cleanly
    // A jump wants its speed exactly: too slow falls into the gap, too fast overshoots the landing.
    // A slow pace would fall short of the far side: jumps are taken at their speed whatever the pace.
    if (jump && jumpHint < 1e5f) target = std::min(jumpHint, dared);
    targetSpeed_ = target;

    if (speed < target - 0.5f) {
        in.throttle = 1.0f;
    } else if (speed > target + 1.5f) {
        in.brake = std::clamp((speed - target) / 3.0f, 0.3f, 1.0f);
    } else {
        in.throttle = 0.4f;
    }
    if (useNitro && !airborne && !jump && in.throttle >= 1.0f && target > speed + 8.0f &&
        car->Nitro > 30.0f && std::abs(steer) < 0.3f) {
        in.nitro = 1.0f;
    }
    in.steer = steer;

    // Stuck against something: back up turning the nose to one side, then pass on that side of the
    // path for a while. Each retry tries the other side, a little wider.
    // A car held by the race (immovable while it waits for a hazard, or not yet released at the
    // start) is not stuck, nor is one held back on purpose (its gas taken or its brake put on after
    // this driver chose).
    const bool heldBack = applied.throttle <= 0.5f || applied.brake > 0.0f;
    if (rb->isKinematic || !car->ControlEnabled) {
        stuckTime_ = 0.0f;
    } else if (reverseTime_ > 0.0f) {
        reverseTime_ -= dt;
        in = VehicleInput{};
        in.brake = 1.0f;
        in.steer = reverseSteer_;
    } else if (in.throttle > 0.5f && !heldBack && std::abs(speed) < kStuckSpeed && !airborne) {
        stuckTime_ += dt;
        if (stuckTime_ > recoverySeconds) {
            stuckTime_ = 0.0f;
            reverseTime_ = kReverseSeconds;
            ++retries_;
            const float side = retries_ % 2 ? 1.0f : -1.0f;
            avoidOffset_ = side * (5.0f + 3.0f * static_cast<float>((retries_ - 1) / 2));
            avoidTime_ = 4.0f;
            reverseSteer_ = -side;  // backing up with the wheels turned left points the nose right
        }
    } else {
        stuckTime_ = 0.0f;
        if (avoidTime_ > 0.0f && speed > 3.0f) {
            avoidTime_ -= dt;
            if (avoidTime_ <= 0.0f) {
                avoidOffset_ = 0.0f;
                retries_ = 0;
            }
        }
    }
    car->input = in;
}

void AiDriver::Inspect(hw::Inspector& in) const {
    in("Path", Path);
    in("difficulty", difficulty);
    in("pace", pace);
    in("lookAhead", lookAhead);
    in("cornerAcceleration", cornerAcceleration);
    in("laneOffset", laneOffset);
    in("recoverySeconds", recoverySeconds);
    in("useNitro", useNitro);
    in("holdsForHazards", holdsForHazards);
    in("Detector", Detector);
    in("laps", laps_);
    in("targetSpeed", targetSpeed_);
    in("lookAheadPerSpeed", lookAheadPerSpeed);
    in("brakeDeceleration", brakeDeceleration);
}

}  // namespace highwire
