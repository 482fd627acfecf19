#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/render/quality_settings.h"

namespace hw {

namespace {
const glm::vec4 ConfettiColors[] = {{0.95f, 0.22f, 0.25f, 1}, {0.2f, 0.6f, 0.95f, 1},
                                    {1.0f, 0.85f, 0.15f, 1},  {0.3f, 0.85f, 0.35f, 1},
                                    {0.85f, 0.35f, 0.9f, 1},  {1.0f, 0.55f, 0.1f, 1}};
}

void ParticleSystem::Configure(ParticleKind k) {
    static_cast<ParticleLook&>(*this) = ParticleLook{};
    kind = k;
    switch (k) {
        case ParticleKind::Custom:
            break;
        case ParticleKind::Confetti:
            // Falls from a sheet above the podium, fluttering.
            shape = ParticleShape::Box;
            boxSize = {14.0f, 1.0f, 10.0f};
            rateOverTime = 90;
            bursts = {{0.0f, 120}};
            maxParticles = 700;
            startLifetime = {3.5f, 5.5f};
            startSpeed = {0.5f, 2.0f};
            startSize = {0.18f, 0.32f};
            startSpin = {-9.0f, 9.0f};
            startColorChoices.assign(std::begin(ConfettiColors), std::end(ConfettiColors));
            endColor = {1, 1, 1, 0.6f};
            gravityModifier = 0.25f;
            drag = 1.2f;
            renderMode = ParticleRenderMode::Flake;
            break;
        case ParticleKind::Explosion:
            shape = ParticleShape::Sphere;
            radius = 0.6f;
            looping = false;
            duration = 1.5f;
            rateOverTime = 0;
            bursts = {{0.0f, 80}, {0.08f, 40}};
            maxParticles = 160;
            startLifetime = {0.5f, 1.3f};
            startSpeed = {4.0f, 13.0f};
            startSize = {0.6f, 1.5f};
            startSpin = {-2.0f, 2.0f};
            startColorChoices = {{1.0f, 0.85f, 0.3f, 1}, {1.0f, 0.5f, 0.1f, 1}, {0.95f, 0.25f, 0.05f, 1}};
            endColor = {0.25f, 0.22f, 0.2f, 0.0f};
            endSize = 2.4f;
            gravityModifier = -0.15f;
            drag = 2.5f;
            blend = ParticleBlend::Alpha;
            break;
        case ParticleKind::SpeedLines:
            // Streaks rushing past a camera that looks along +z.
            shape = ParticleShape::Box;
            boxSize = {14.0f, 8.0f, 4.0f};
            worldSpace = false;
            rateOverTime = 45;
            maxParticles = 120;
            startLifetime = {0.35f, 0.55f};
            startSpeed = {-70.0f, -50.0f};
            startSize = {0.03f, 0.06f};
            startColor = {1, 1, 1, 0.55f};
            endColor = {1, 1, 1, 0};
            renderMode = ParticleRenderMode::Stretched;
            lengthScale = 0.06f;
            blend = ParticleBlend::Additive;
            break;
        case ParticleKind::GiftPickup:
            shape = ParticleShape::Sphere;
            radius = 0.4f;
            looping = false;
            duration = 1.0f;
            rateOverTime = 0;
            bursts = {{0.0f, 40}};
            maxParticles = 60;
            startLifetime = {0.6f, 1.0f};
            startSpeed = {2.0f, 5.0f};
            startSize = {0.15f, 0.3f};
            startColorChoices = {{1.0f, 0.9f, 0.3f, 1}, {1, 1, 1, 1}, {0.4f, 0.9f, 1.0f, 1}};
            endColor = {1, 1, 1, 0};
            endSize = 0.3f;
            gravityModifier = -0.2f;
            drag = 2.0f;
            blend = ParticleBlend::Additive;
            break;
        case ParticleKind::NitroFlame:
            // A jet along local +z; content points the object out of the exhaust.
            shape = ParticleShape::Cone;
            coneAngle = 8;
            radius = 0.08f;
            worldSpace = false;
            rateOverTime = 140;
            maxParticles = 90;
            startLifetime = {0.12f, 0.25f};
            startSpeed = {6.0f, 9.0f};
            startSize = {0.25f, 0.4f};
            startColor = {0.45f, 0.7f, 1.0f, 1.0f};
            endColor = {1.0f, 0.45f, 0.1f, 0.0f};
            endSize = 0.35f;
            blend = ParticleBlend::Additive;
            break;
    }
}

void ParticleSystem::Play() {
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
    EmitNow(static_cast<int>(std::lround(count * Fraction())));
}

void ParticleSystem::EmitNow(int count) {
    if (!seeded_) {
        random_.seed(seed == 0 ? 1 : seed);
        seeded_ = true;
    }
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
            p.velocity = glm::normalize(basis * dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        p.lifetime = std::max(0.01f, Draw(startLifetime));
        p.size = Draw(startSize);
        p.spin = Draw(startSpin);
        p.rotation = Draw({0.0f, glm::two_pi<float>()});
        if (!startColorChoices.empty()) {
            const int n = static_cast<int>(startColorChoices.size());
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
    emitCarry_ += rateOverTime * fraction * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    EmitNow(n);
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
    return p.color * glm::mix(glm::vec4(1.0f), endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(1.0f, endSize, t);
}

void ParticleSystem::Inspect(Inspector& in) const {
    in("kind", static_cast<int>(kind));
    in("isPlaying", isPlaying());
    in("isEmitting", emitting_);
    in("particleCount", particleCount());
}

}  // namespace hw
