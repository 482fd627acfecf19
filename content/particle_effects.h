#pragma once
#include "engine/render/particle_system.h"

namespace highwire {

// The looks of the game's particle effects.
enum class ParticleEffect { Confetti, Explosion, SpeedLines, GiftPickup, NitroFlame };

/// Every field of a particle system for one effect.
hw::ParticleLook EffectLook(ParticleEffect effect);

}  // namespace highwire
