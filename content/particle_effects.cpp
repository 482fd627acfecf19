/*
 * Holds the settings of the game's particle effects in one switch. A call starts from a default
 * ParticleLook, overwrites what the chosen effect needs and returns the result by value, so
 * callers may change their copy freely. Fields that a case does not set keep the defaults of
 * ParticleLook, so a change to those defaults reaches the effects too.
 */
#include "content/particle_effects.h"

#include <iterator>

namespace highwire {

namespace {

const glm::vec4 ConfettiColors[] = {{0.95f, 0.22f, 0.25f, 1}, {0.2f, 0.6f, 0.95f, 1},
                                    {1.0f, 0.85f, 0.15f, 1},  {0.3f, 0.85f, 0.35f, 1},
                                    {0.85f, 0.35f, 0.9f, 1},  {1.0f, 0.55f, 0.1f, 1}};

}  // namespace

hw::ParticleLook EffectLook(ParticleEffect effect) {
    using namespace hw;
    ParticleLook look;
    switch (effect) {
        case ParticleEffect::Confetti:
            // Falls from a sheet above the podium, fluttering.
            look.shape = ParticleShape::Box;
            look.boxSize = {14.0f, 1.0f, 10.0f};
            look.rateOverTime = 90;
            look.bursts = {{0.0f, 120}};
            // Room for the steady stream and a burst: 90 a second living at most 5.5 seconds is
            // 495, and 120 more makes 615. A lower cap could thin the fall.
            look.maxParticles = 700;
            look.startLifetime = {3.5f, 5.5f};
            look.startSpeed = {0.5f, 2.0f};
            look.startSize = {0.18f, 0.32f};
            look.startSpin = {-9.0f, 9.0f};
            look.startColorChoices.assign(std::begin(ConfettiColors), std::end(ConfettiColors));
            look.endColor = {1, 1, 1, 0.6f};
            look.gravityModifier = 0.25f;
            look.drag = 1.2f;
            look.renderMode = ParticleRenderMode::Flake;
            break;
        case ParticleEffect::Explosion:
            look.shape = ParticleShape::Sphere;
            look.radius = 0.6f;
            look.looping = false;
            look.duration = 1.5f;
            // With no steady rate the two bursts are the only source: 80 + 40 = 120 particles,
            // under the cap of 160. The last of them is gone by 0.08 + 1.3 = 1.38 seconds, within
            // the duration.
            look.rateOverTime = 0;
            look.bursts = {{0.0f, 80}, {0.08f, 40}};
            look.maxParticles = 160;
            look.startLifetime = {0.5f, 1.3f};
            look.startSpeed = {4.0f, 13.0f};
            look.startSize = {0.6f, 1.5f};
            look.startSpin = {-2.0f, 2.0f};
            look.startColorChoices = {
                {1.0f, 0.85f, 0.3f, 1}, {1.0f, 0.5f, 0.1f, 1}, {0.95f, 0.25f, 0.05f, 1}};
            look.endColor = {0.25f, 0.22f, 0.2f, 0.0f};
            look.endSize = 2.4f;
            // Negative, so the fireball drifts upwards as drag slows it.
            look.gravityModifier = -0.15f;
            look.drag = 2.5f;
            // Alpha blending lets the dark grey end colour read as smoke; additive blending can
            // only brighten what is behind it.
            look.blend = ParticleBlend::Alpha;
            break;
        case ParticleEffect::SpeedLines:
            // Streaks rushing past a camera that looks along +z.
            look.shape = ParticleShape::Box;
            look.boxSize = {14.0f, 8.0f, 4.0f};
            // Particles stay in the emitter's space, so the streaks keep their place before a
            // moving camera.
            look.worldSpace = false;
            look.rateOverTime = 45;
            look.maxParticles = 120;
            look.startLifetime = {0.35f, 0.55f};
            // Negative speeds send the streaks towards -z, against the view. The slowest and
            // shortest-lived still covers 50 * 0.35 = 17.5 units, more than the box's depth of 4.
            look.startSpeed = {-70.0f, -50.0f};
            look.startSize = {0.03f, 0.06f};
            look.startColor = {1, 1, 1, 0.55f};
            look.endColor = {1, 1, 1, 0};
            look.renderMode = ParticleRenderMode::Stretched;
            look.lengthScale = 0.06f;
            look.blend = ParticleBlend::Additive;
            break;
        case ParticleEffect::GiftPickup:
            look.shape = ParticleShape::Sphere;
            look.radius = 0.4f;
            look.looping = false;
            look.duration = 1.0f;
            look.rateOverTime = 0;
            // One burst of 40 fits the cap of 60, and the longest life of 1 second equals the
            // duration.
            look.bursts = {{0.0f, 40}};
            look.maxParticles = 60;
            look.startLifetime = {0.6f, 1.0f};
            look.startSpeed = {2.0f, 5.0f};
            look.startSize = {0.15f, 0.3f};
            look.startColorChoices = {{1.0f, 0.9f, 0.3f, 1}, {1, 1, 1, 1}, {0.4f, 0.9f, 1.0f, 1}};
            look.endColor = {1, 1, 1, 0};
            look.endSize = 0.3f;
            look.gravityModifier = -0.2f;
            look.drag = 2.0f;
            look.blend = ParticleBlend::Additive;
            break;
        case ParticleEffect::NitroFlame:
            // A jet along local +z; content points the object out of the exhaust.
            look.shape = ParticleShape::Cone;
            look.coneAngle = 8;
            look.radius = 0.08f;
            // In local space the flame stays attached to the exhaust; in world space a fast car
            // would leave it behind.
            look.worldSpace = false;
            look.rateOverTime = 180;
            // At most about 180 * 0.3 = 54 are alive at once, so the cap does not cut the jet.
            look.maxParticles = 120;
            look.startLifetime = {0.14f, 0.3f};
            look.startSpeed = {7.0f, 11.0f};
            look.startSize = {0.35f, 0.6f};
            look.startColor = {0.45f, 0.7f, 1.0f, 1.0f};
            // Blue at the nozzle, turning orange as it fades out and shrinks.
            look.endColor = {1.0f, 0.45f, 0.1f, 0.0f};
            look.endSize = 0.35f;
            look.blend = ParticleBlend::Additive;
            break;
    }
    // A value that matches no case comes back as the plain defaults.
    return look;
}

}  // namespace highwire
