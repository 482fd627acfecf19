/*
 * Emits, ages and moves particles on the CPU. LateUpdate passes the frame time to Simulate, which
 * moves the living particles, drops the expired ones and only then emits, so freed places can be
 * reused and new particles start the next step at age zero. Bursts, the steady rate and Emit all
 * end in EmitNow, which applies the particle cap. Play has to run before timed emission, since it
 * sorts the bursts and resets the cycle.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/render/quality_settings.h"

namespace hw {

void ParticleSystem::Play() {
    // Simulate walks the bursts with a single index and stops at the first one still to come, so
    // they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::LateUpdate() {
    const Time& t = engine().time;
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// An object outside a scene, or an engine without the quality service, emits the full amount.
float ParticleSystem::Fraction() const {
    if (!gameObject().scene()) return 1.0f;
    auto* quality = engine().GetService<QualitySettings>();
    return quality ? quality->current().particleFraction : 1.0f;
}

int ParticleSystem::Cap() const {
    int cap = maxParticles;
    if (gameObject().scene())
        if (auto* quality = engine().GetService<QualitySettings>())
            cap = std::min(cap, quality->current().maxParticles);
    return std::max(cap, 0);
}

float ParticleSystem::Draw(glm::vec2 range) {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return range.x + (range.y - range.x) * d(random_);
}

void ParticleSystem::Emit(int count) {
    // Rounds to the nearest whole particle: 3 at a fraction of 0.5 gives 1.5 and emits 2.
    EmitNow(static_cast<int>(std::lround(count * Fraction())));
}

void ParticleSystem::EmitNow(int count) {
    // Seeding waits for the first emission, so a seed set after construction still counts. Each
    // Draw advances the generator, so adding or reordering draws changes what a given seed
    // produces.
    if (!seeded_) {
        random_.seed(seed == 0 ? 1 : seed);
        seeded_ = true;
    }
    // With a cap of 100 and 80 alive, a request for 50 emits 20. Room turns negative if the cap
    // drops below the living count; nothing is emitted then, and the living are left alone.
    const int room = Cap() - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const glm::mat4 world = transform().localToWorld();
    const glm::mat3 basis(world);
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 pos{0.0f}, dir{0.0f, 0.0f, 1.0f};
        switch (shape) {
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                // A uniform height and a uniform angle spread directions evenly over the sphere.
                // The cube root further down does the same for the volume, which would otherwise
                // crowd at the centre.
                const float z = Draw({shape == ParticleShape::Hemisphere ? 0.0f : -1.0f, 1.0f});
                const float a = Draw({0.0f, glm::two_pi<float>()});
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                // Hemisphere opens upwards (local +y), the way pick-ups and dust rise.
                dir = shape == ParticleShape::Hemisphere ? glm::vec3(r * std::cos(a), z, r * std::sin(a))
                                                         : glm::vec3(r * std::cos(a), r * std::sin(a), z);
                pos = dir * radius * std::cbrt(Draw({0.0f, 1.0f}));
                break;
            }
            case ParticleShape::Cone: {
                // The clamp keeps the tangent finite. The same disc point sets start and
                // direction: at 45 degrees the spread is 1, so a rim particle leans out by 45
                // degrees while a central one flies straight along +z.
                const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
                const float a = Draw({0.0f, glm::two_pi<float>()});
                const float r = std::sqrt(Draw({0.0f, 1.0f}));
                const glm::vec2 disc{r * std::cos(a), r * std::sin(a)};
                pos = glm::vec3(disc * radius, 0.0f);
                dir = glm::normalize(glm::vec3(disc * spread, 1.0f));
                break;
            }
            case ParticleShape::Box:
                pos = {Draw({-0.5f, 0.5f}) * boxSize.x, Draw({-0.5f, 0.5f}) * boxSize.y,
                       Draw({-0.5f, 0.5f}) * boxSize.z};
                break;
        }
        const float speed = Draw(startSpeed);
        if (worldSpace) {
            p.position = glm::vec3(world * glm::vec4(pos, 1.0f));
            // Normalized again so that the object's scale does not change the speed.
            p.velocity = glm::normalize(basis * dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        // ColorOf and SizeOf divide by the lifetime, so it must stay above zero.
        p.lifetime = std::max(0.01f, Draw(startLifetime));
        p.size = Draw(startSize);
        p.spin = Draw(startSpin);
        p.rotation = Draw({0.0f, glm::two_pi<float>()});
        if (!startColorChoices.empty()) {
            const int n = static_cast<int>(startColorChoices.size());
            // With three choices a draw of 0.5 gives 1.5 and picks index 1. The min guards against
            // a product that rounds up to n.
            p.color = startColorChoices[std::min(n - 1, static_cast<int>(Draw({0.0f, 1.0f}) * n))];
        } else {
            p.color = startColor;
        }
        p.axis = glm::normalize(glm::vec3(Draw({-1, 1}), Draw({-1, 1}), 1.0f));
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living particles.
    const glm::vec3 accel = gravity * gravityModifier;
    // For drag of zero or more this factor stays within (0, 1], so even a long step slows a
    // particle without reversing it. Drag 1 and dt 0.5 give 1 / 1.5, about 0.67.
    const float damping = 1.0f / (1.0f + drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + accel * dt) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_ || dt == 0) return;
    const float before = cycleTime_;
    float after = before + dt;
    const float fraction = Fraction();
    // Bursts whose time falls in (before, after], and at the very start of a cycle.
    auto fireBursts = [&](float from, float to) {
        while (nextBurst_ < bursts.size()) {
            const auto& b = bursts[nextBurst_];
            if (b.time > to) break;
            if (b.time >= from) EmitNow(static_cast<int>(std::lround(b.count * fraction)));
            ++nextBurst_;
        }
    };
    fireBursts(before, std::min(after, duration));
    // The carry keeps fractions of a particle between steps. At rate 10 and dt 0.016 each step
    // adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * fraction * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    EmitNow(n);
    // With a duration of 5, a step from 4.95 to 5.05 first fires bursts up to 5, then wraps to
    // 0.05 and fires those from 0 to 0.05.
    if (after >= duration) {
        if (looping && duration > 0) {
            after = std::fmod(after, duration);
            nextBurst_ = 0;
            fireBursts(0.0f, after);
        } else {
            emitting_ = false;
            after = duration;
        }
    }
    cycleTime_ = after;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // endColor multiplies the start colour: with an end alpha of 0, a particle at half its life
    // has half its alpha.
    return p.color * glm::mix(glm::vec4(1.0f), endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(1.0f, endSize, t);
}

void ParticleSystem::Inspect(Inspector& in) const {
    in("isPlaying", isPlaying());
    in("isEmitting", emitting_);
    in("particleCount", particleCount());
}

}  // namespace hw
