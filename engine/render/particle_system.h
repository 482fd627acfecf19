#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace hw {

// Where new particles start and which way they fly (local +z for the cone and the box).
enum class ParticleShape { Sphere, Hemisphere, Cone, Box };
enum class ParticleRenderMode { Billboard, Stretched, Flake };  // Flake: a spinning coloured card
enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};  // world space, or local to the system when not simulated in world space
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};  // start colour
    float size = 1;         // start size
    float age = 0;
    float lifetime = 1;
    float rotation = 0;                // radians
    float spin = 0;                    // radians per second
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // flake spin axis
};

// What an effect looks like and how it emits; the configuration of a ParticleSystem.
struct ParticleLook {
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // starts whenever the object is switched on
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;

    // Start values, drawn uniformly from [x, y].
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec2 startSpin{0.0f, 0.0f};
    glm::vec4 startColor{1.0f};
    std::vector<glm::vec4> startColorChoices;  // when not empty, each particle takes one of these

    // Over the lifetime: colour blends towards endColor (multiplied), size towards startSize * endSize.
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // per second, the same rule as rigid bodies

    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.5f;
    float coneAngle = 25.0f;  // degrees
    glm::vec3 boxSize{1.0f};
    bool worldSpace = true;  // particles stay where they were emitted when the object moves

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleBlend blend = ParticleBlend::Alpha;
    float lengthScale = 0.05f;  // stretched: metres of streak per metre per second
    bool useUnscaledTime = false;
    std::uint32_t seed = 1;
};

// CPU particles, simulated in LateUpdate so headless runs move them as well. The render quality
// level scales how many are emitted.
class ParticleSystem : public Component, public ParticleLook {
  public:
    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleLook& look) : ParticleLook(look) {}

    /// Replaces every field of the look.
    void Configure(const ParticleLook& look) { static_cast<ParticleLook&>(*this) = look; }
    void Play();
    /// Stops emitting; the living particles finish unless cleared.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits count particles at once (scaled by the quality level).
    void Emit(int count);
    /// True while emitting or while particles live.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// The colour and size of a particle now.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    /// Advances the system by dt seconds.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) const override;

  private:
    void EmitNow(int count);
    float Fraction() const;
    int Cap() const;
    float Draw(glm::vec2 range);

    std::vector<Particle> particles_;
    std::minstd_rand random_{1};
    bool seeded_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace hw
