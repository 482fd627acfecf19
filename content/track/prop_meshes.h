#pragma once
#include <glm/glm.hpp>

#include "engine/mesh.h"

namespace highwire {

// Low-poly props of the course, in their own space (+z ahead, +y up, standing on y = 0).

/// An arch over a deck `width` wide: two posts and a banner; chequered for the finish.
hw::MeshPtr GateMesh(float width, glm::vec4 color, bool chequered);
/// A wrapped present, about 1.2 m across.
hw::MeshPtr GiftMesh();
/// The frame a press or hammer hangs from: posts beside a deck `width` wide, `height` tall, and a beam.
hw::MeshPtr GantryMesh(float width, float height, glm::vec4 color);
/// A press head: a heavy block `size`, striped at its lower edge; centred on its origin.
hw::MeshPtr PressHeadMesh(glm::vec3 size);
/// A hammer hanging `length` below its pivot (the origin), its head centred at (0, -length, 0).
hw::MeshPtr HammerMesh(float length, glm::vec3 headSize);
/// A striped wall `size`, standing on its origin.
hw::MeshPtr BarrierMesh(glm::vec3 size);
/// A moving deck `size`, its top at y = 0, with kerbs along its sides.
hw::MeshPtr PlatformMesh(glm::vec3 size);
/// A signal lamp; its material's colour is the signal.
hw::MeshPtr LampMesh();
/// Chevrons of a speed zone, `width` by `length`, lying on y = 0 and pointing ahead.
hw::MeshPtr SpeedPadMesh(float width, float length);

}  // namespace highwire
