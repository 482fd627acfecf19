#pragma once
#include <string>
#include <vector>

#include "engine/scene.h"

namespace hw {
class Engine;
class GameObject;
}  // namespace hw

namespace highwire {

// Where the suspension of a car sits, so that its wheels rest on the ground with the car's origin
// close above it: the wheel centre hangs `RestDrop` below the suspension top when the car stands.
constexpr float SuspensionAboveWheel = 0.12f;
constexpr float RestDrop = 0.2f;

/// The player's car `index`: the car tagged "Player" with its controller, its driver input, its race
/// rules and its hidden wreck (tagged "PlayerDestroyCar").
hw::Template PlayerCarTemplate(hw::Engine& engine, int index);
/// The car of the tutorial drive: tagged "Player" with its controller (controls off until the intro
/// ends), its driver input and the tutorial's script; no race rules and no wreck.
hw::Template TutorialCarTemplate(hw::Engine& engine, int index);
/// A car that drives the course by itself (the tutorial's intro), with no race rules.
hw::Template ShowCarTemplate(hw::Engine& engine, int index);
/// The opponent car `index`, held at the start until released.
hw::Template OpponentCarTemplate(hw::Engine& engine, int index);
/// The wreck of opponent car `index`: inactive, it frees itself, flies apart and hides 5 s later.
hw::Template OpponentWreckTemplate(hw::Engine& engine, int index);

/// The see-through ghost of car `index`: its looks only, with no body, collider, tag or rules.
hw::Template GhostCarTemplate(hw::Engine& engine, int index);
std::vector<hw::Template> GhostCarTemplates(hw::Engine& engine);

/// One template per car of the catalogue, in garage order.
std::vector<hw::Template> PlayerCarTemplates(hw::Engine& engine);
std::vector<hw::Template> OpponentCarTemplates(hw::Engine& engine);
std::vector<hw::Template> OpponentWreckTemplates(hw::Engine& engine);

/// A still model of car `index` standing with its wheels on its parent's ground, without physics.
hw::GameObject& BuildCarModel(hw::GameObject& parent, const std::string& name, int index);
/// A car of the finish scenery: it stands on its own body, and a hazard that hits it turns it into its
/// wreck.
hw::GameObject& BuildFinishCar(hw::GameObject& parent, const std::string& name, int index);

}  // namespace highwire
