/*
 * Makes the crowd's figures: a mesh put together from a few coloured primitives, and an animator's
 * set of looping moves. The mesh is chosen by a variant number that picks a row of the look table,
 * which sets colours, height and extras. The moves are built from the figure's present local pose,
 * so a figure must be placed and turned before its animations are added. Moving it later leaves
 * the clips at the old place.
 */
#include "content/spectator_figures.h"

#include <array>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/render/mesh_builder.h"

namespace highwire {

namespace {

// One row of the look table. The hat takes the shirt's colour and the flag takes the hair's, so
// neither has a colour of its own.
struct Look {
    glm::vec4 shirt, trousers, skin, hair;
    float height;
    bool hat;
    bool flag;
};

// The array's size is SpectatorVariants, so adding a look means raising that constant; a row too
// few would leave a figure with zero height.
const std::array<Look, SpectatorVariants> Looks{{
    {{0.9f, 0.2f, 0.2f, 1},
     {0.15f, 0.2f, 0.4f, 1},
     {0.96f, 0.8f, 0.66f, 1},
     {0.2f, 0.12f, 0.05f, 1},
     1.75f,
     false,
     true},
    {{0.2f, 0.6f, 0.95f, 1},
     {0.2f, 0.2f, 0.22f, 1},
     {0.55f, 0.38f, 0.25f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     1.82f,
     true,
     false},
    {{1.0f, 0.8f, 0.1f, 1},
     {0.3f, 0.3f, 0.35f, 1},
     {0.9f, 0.72f, 0.58f, 1},
     {0.85f, 0.6f, 0.2f, 1},
     1.62f,
     false,
     false},
    {{0.3f, 0.8f, 0.35f, 1},
     {0.45f, 0.32f, 0.2f, 1},
     {0.78f, 0.58f, 0.42f, 1},
     {0.1f, 0.06f, 0.03f, 1},
     1.7f,
     true,
     true},
    {{0.65f, 0.3f, 0.85f, 1},
     {0.1f, 0.1f, 0.12f, 1},
     {0.96f, 0.84f, 0.72f, 1},
     {0.6f, 0.1f, 0.1f, 1},
     1.58f,
     false,
     false},
    {{0.95f, 0.5f, 0.15f, 1},
     {0.2f, 0.25f, 0.5f, 1},
     {0.4f, 0.27f, 0.18f, 1},
     {0.08f, 0.08f, 0.08f, 1},
     1.9f,
     false,
     true},
    {{0.95f, 0.95f, 0.95f, 1},
     {0.6f, 0.1f, 0.15f, 1},
     {0.88f, 0.7f, 0.55f, 1},
     {0.95f, 0.9f, 0.6f, 1},
     1.66f,
     true,
     false},
    {{0.1f, 0.7f, 0.7f, 1},
     {0.25f, 0.25f, 0.25f, 1},
     {0.7f, 0.5f, 0.36f, 1},
     {0.3f, 0.2f, 0.1f, 1},
     1.78f,
     false,
     false},
    {{0.85f, 0.15f, 0.5f, 1},
     {0.15f, 0.15f, 0.3f, 1},
     {0.93f, 0.78f, 0.65f, 1},
     {0.15f, 0.1f, 0.05f, 1},
     1.6f,
     true,
     true},
}};

}  // namespace

hw::MeshPtr SpectatorMesh(int variant) {
    // The double remainder brings negative numbers into range as well: -1 % 9 is -1, plus 9 is 8,
    // so variant -1 takes the last look. Variant 10 takes look 1.
    const Look& l =
        Looks[static_cast<size_t>(((variant % SpectatorVariants) + SpectatorVariants) % SpectatorVariants)];
    // The measurements below are for a figure 1.75 tall and are scaled by k; a height of 1.9 gives
    // k of about 1.086.
    const float k = l.height / 1.75f;
    hw::MeshBuilder b;
    // Centred at 0.42 with a height of 0.84, the legs reach down to exactly 0, which puts the feet
    // on the origin.
    for (float side : {-1.0f, 1.0f})
        b.Box({side * 0.11f * k, 0.42f * k, 0}, {0.16f * k, 0.84f * k, 0.2f * k}, l.trousers);
    // Spans 0.82 to 1.38, so it overlaps the legs' top at 0.84 and leaves no gap at the waist.
    b.Box({0, 1.1f * k, 0}, {0.5f * k, 0.56f * k, 0.28f * k}, l.shirt);
    // Arms raised in a cheer.
    for (float side : {-1.0f, 1.0f})
        b.Box({side * 0.33f * k, 1.38f * k, 0}, {0.12f * k, 0.6f * k, 0.12f * k}, l.shirt,
              glm::angleAxis(glm::radians(side * -25.0f), glm::vec3(0, 0, 1)));
    b.Sphere({0, 1.55f * k, 0}, 0.17f * k, 1, l.skin);
    // Shifted towards -z, the back of the head, because the figure faces +z.
    b.Box({0, 1.68f * k, -0.03f * k}, {0.3f * k, 0.08f * k, 0.3f * k}, l.hair);
    if (l.hat) b.Cone({0, 1.7f * k, 0}, 0.2f * k, 0.0f, 0.28f * k, 6, l.shirt);
    if (l.flag) {
        b.Box({0.45f * k, 1.75f * k, 0}, {0.03f, 0.7f * k, 0.03f}, {0.3f, 0.3f, 0.3f, 1});
        b.Box({0.62f * k, 1.95f * k, 0}, {0.32f * k, 0.22f * k, 0.02f}, l.hair);
    }
    // The name keeps the number as it was passed, so variants 1 and 10 share a look but not a
    // name.
    return b.Build("Spectator " + std::to_string(variant));
}

void AddCheerAnimations(hw::Animator& animator, const hw::GameObject& figure) {
    const glm::vec3 p = figure.transform().localPosition;
    const glm::quat r = figure.transform().localRotation;
    // Makes a key relative to the figure's place. The turn is multiplied on the right of r, so yaw
    // and roll act about the figure's own axes whichever way it faces.
    auto key = [&](float t, glm::vec3 offset, float yaw = 0, float roll = 0, glm::vec3 scale = glm::vec3(1)) {
        hw::AnimationKey k;
        k.time = t;
        k.position = p + offset;
        k.rotation = r * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
        k.scale = scale;
        return k;
    };
    // Clips loop, so the moves below end in the pose they began with; otherwise the figure would
    // jump at each repeat. Scale is animated just where it is asked for, as in Stretch.
    auto clip = [](std::vector<hw::AnimationKey> keys, bool scale = false) {
        hw::AnimationClip c;
        c.keys = std::move(keys);
        c.loop = true;
        c.animateScale = scale;
        return c;
    };
    hw::AnimatorState idle{"Idle", clip({key(0, {0, 0, 0})}), {}};
    // The position in this list is the value of "ran0" that starts the move, so 3 starts Wave.
    // Spin goes round in steps of 120 degrees, because a single step from 0 to 360 would join two
    // equal orientations and show no turn.
    std::vector<hw::AnimatorState> moves = {
        {"Jump",
         clip({key(0, {0, 0, 0}), key(0.25f, {0, 0.45f, 0}), key(0.5f, {0, 0, 0}), key(0.8f, {0, 0, 0})}),
         {}},
        {"Sway",
         clip({key(0, {0, 0, 0}, 0, -10), key(0.6f, {0, 0, 0}, 0, 10), key(1.2f, {0, 0, 0}, 0, -10)}),
         {}},
        {"Bob", clip({key(0, {0, 0, 0}), key(0.2f, {0, -0.12f, 0}), key(0.4f, {0, 0, 0})}), {}},
        {"Wave", clip({key(0, {0, 0, 0}, -20), key(0.5f, {0, 0.1f, 0}, 20), key(1.0f, {0, 0, 0}, -20)}), {}},
        {"Spin",
         clip({key(0, {0, 0, 0}, 0), key(0.3f, {0, 0.3f, 0}, 120), key(0.6f, {0, 0.3f, 0}, 240),
               key(0.9f, {0, 0, 0}, 360), key(1.5f, {0, 0, 0}, 360)}),
         {}},
        {"Stretch",
         clip({key(0, {0, 0, 0}, 0, 0, {1, 1, 1}), key(0.3f, {0, 0, 0}, 0, 0, {0.9f, 1.15f, 0.9f}),
               key(0.6f, {0, 0, 0}, 0, 0, {1, 1, 1})},
              true),
         {}},
    };
    // This has to run before the moves are moved into the animator, as it still reads their names.
    // A "ran0" outside the list matches no transition from Idle.
    for (int i = 0; i < static_cast<int>(moves.size()); ++i)
        idle.transitions.push_back({hw::AnimatorTransition::When::IntEquals, "ran0", i, moves[i].name});
    animator.states.clear();
    animator.states.push_back(std::move(idle));
    for (auto& m : moves) animator.states.push_back(std::move(m));
}

}  // namespace highwire
