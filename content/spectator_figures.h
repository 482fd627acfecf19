#pragma once
#include "engine/mesh.h"

namespace hw {
class Animator;
class GameObject;
}  // namespace hw

namespace highwire {

constexpr int SpectatorVariants = 9;

/// A low-poly spectator, standing on its origin and facing +z; nine looks (shirts, hair, hats, heights).
hw::MeshPtr SpectatorMesh(int variant);

/// Six cheering moves, chosen by the animation parameter "ran0" (0..5): jump, sway, bob, wave, spin and
/// stretch, each a looping clip of the figure's pose around its place.
void AddCheerAnimations(hw::Animator& animator, const hw::GameObject& figure);

}  // namespace highwire
