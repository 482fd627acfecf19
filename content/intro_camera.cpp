/*
 * Creates the intro camera and writes its fly-over. BuildIntroCamera gives it a still pose in
 * three states, Idle, Fly and Hold. Once a course is known, SetIntroFlight replaces them with a
 * real flight under the same names and trigger, so whatever fires "StartAnimation" works with
 * either set.
 */
#include "content/intro_camera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace highwire {

namespace {

// The frame of the centre line `d` metres from the start (clamped to the course).
TrackFrame AtDistance(const CourseLayout& course, float d) {
    // The samples must be in rising order of distance. Positions before the first or past the last
    // return that sample, and an empty course gives a default frame.
    const auto& s = course.samples;
    if (s.empty()) return {};
    if (d <= s.front().distance) return s.front();
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i].distance < d) continue;
        const float span = s[i].distance - s[i - 1].distance;
        // Between samples at 10 and 20, d = 13 gives u = 0.3. Two samples at the same distance
        // give 1 instead of a division by zero.
        const float u = span > 0 ? (d - s[i - 1].distance) / span : 1.0f;
        TrackFrame f = s[i - 1];
        f.position = glm::mix(s[i - 1].position, s[i].position, u);
        f.forward = glm::normalize(glm::mix(s[i - 1].forward, s[i].forward, u));
        f.right = glm::normalize(glm::mix(s[i - 1].right, s[i].right, u));
        f.distance = d;
        return f;
    }
    return s.back();
}

// Rotation that turns +z from one point towards the other. Points that nearly coincide give no
// turn, and for a nearly vertical view +z replaces the up axis, as the cross product would
// otherwise vanish.
glm::quat Facing(glm::vec3 from, glm::vec3 to) {
    glm::vec3 dir = to - from;
    if (glm::length(dir) < 1e-4f) return glm::quat(1, 0, 0, 0);
    dir = glm::normalize(dir);
    glm::vec3 up{0, 1, 0};
    if (std::abs(glm::dot(dir, up)) > 0.999f) up = {0, 0, 1};
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir)));
}

}  // namespace

hw::GameObject& BuildIntroCamera(hw::Scene& scene) {
    auto& cam = scene.CreateRoot("CutSceneCam");
    cam.SetTag("CutSceneCam");
    cam.transform().localPosition = {0, 40, -40};
    cam.transform().localRotation = Facing({0, 40, -40}, {0, 0, 40});
    auto& camera = cam.AddComponent<hw::Camera>();
    camera.depth = 5;
    camera.fieldOfView = 55;
    camera.farClipPlane = 1500;
    auto& animator = cam.AddComponent<hw::Animator>();
    hw::AnimationClip hold;
    // Reads the pose back from the transform, so it must follow the two lines that set it.
    hold.keys = {{0, cam.transform().localPosition, cam.transform().localRotation}};
    animator.states = {{"Idle", hold, {{hw::AnimatorTransition::When::Trigger, "StartAnimation", 0, "Fly"}}},
                       {"Fly", hold, {{hw::AnimatorTransition::When::ClipEnd, "", 0, "Hold"}}},
                       {"Hold", hold, {}}};
    return cam;
}

void SetIntroFlight(hw::Animator& animator, const CourseLayout& course, const glm::mat4& courseToWorld,
                    float seconds) {
    // At least 1, so that an empty course still yields a flight.
    const float length = std::max(course.length, 1.0f);
    auto world = [&](glm::vec3 p) { return glm::vec3(courseToWorld * glm::vec4(p, 1.0f)); };
    hw::AnimationClip flight;
    flight.smooth = true;
    const int sweep = 6;  // keys over the course, from the finish back towards the start
    for (int k = 0; k < sweep; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(sweep - 1);
        // For a course of 1000 m the keys lie at 1000, 816, 632, 448, 264 and 80 m.
        const float d = length * (1.0f - 0.92f * u);
        const TrackFrame f = AtDistance(course, d);
        const float height = glm::mix(42.0f, 14.0f, u);
        // The side alternates while the swing shrinks: 26 right, 22.8 left, 19.6 right, down to 10
        // left.
        const float side = (k % 2 == 0 ? 1.0f : -1.0f) * glm::mix(26.0f, 10.0f, u);
        const glm::vec3 pos =
            world(f.position + glm::vec3(0, height, 0) + f.right * side + f.forward * 12.0f);
        // Looks 30 m further towards the start; near the start AtDistance clamps this to the first
        // sample.
        const glm::vec3 look = world(AtDistance(course, d - 30.0f).position);
        // The sweep takes the first 80 percent of the time: 6 of 7.5 seconds, leaving 1.5 for the
        // descent to the grid.
        flight.keys.push_back({seconds * 0.8f * u, pos, Facing(pos, look)});
    }
    // Low behind the start grid, where the chase camera takes over at GO.
    const TrackFrame start = AtDistance(course, 5.0f);
    const glm::vec3 behind = world(start.Point(0, 2.6f, -7.5f));
    flight.keys.push_back({seconds, behind, Facing(behind, world(start.Point(0, 1.0f, 6.0f)))});

    hw::AnimationClip first, last;
    // Taken from the finished flight, so Idle and Hold match its two ends and the camera does not
    // jump when the state changes.
    first.keys = {flight.keys.front()};
    last.keys = {flight.keys.back()};
    animator.states = {{"Idle", first, {{hw::AnimatorTransition::When::Trigger, "StartAnimation", 0, "Fly"}}},
                       {"Fly", flight, {{hw::AnimatorTransition::When::ClipEnd, "", 0, "Hold"}}},
                       {"Hold", last, {}}};
}

}  // namespace highwire
