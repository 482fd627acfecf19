/*
 * Steps particle systems through engine frames, 60 to the second, and checks how many particles
 * live, where they are and whether the system still plays. The fixture's Make puts each system on
 * a new object in one engine, so systems made earlier in a test keep running beside later ones.
 * Start ranges with equal ends take chance out of the expected numbers. The last test checks the
 * quality levels that scale emission.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "content/particle_effects.h"
#include "engine/engine.h"
#include "engine/render/quality_settings.h"

namespace hw {
namespace {

struct ParticleFixture : ::testing::Test {
    Engine engine;
    ParticleSystem& Make(const ParticleLook& look = {}) {
        GameObject& o = engine.CreateObject("fx");
        auto& ps = o.AddComponent<ParticleSystem>(look);
        return ps;
    }
};

TEST_F(ParticleFixture, BurstsFireOncePerCycleAndNonLoopingEffectsEnd) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 0;
    ps.looping = false;
    ps.duration = 1;
    // Listed out of time order on purpose of the check: the burst at 0 s must still fire first.
    ps.bursts = {{0.5f, 7}, {0.0f, 5}};
    ps.startLifetime = {0.4f, 0.4f};
    ps.Play();
    engine.Frame();
    EXPECT_EQ(ps.particleCount(), 5);
    engine.Frames(30);  // 0.5 s: the second burst
    // The first five lived 0.4 s and are gone by now, so 7 remain and not 12.
    EXPECT_EQ(ps.particleCount(), 7);
    EXPECT_TRUE(ps.isPlaying());
    // About 1.5 s in all: emission ended at 1 s, and the second burst's particles died at about
    // 0.9 s.
    engine.Frames(60);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleFixture, LoopingBurstsRepeatEveryCycle) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 0;
    ps.duration = 0.5f;
    // The bursts fall at 0.1 s and 0.6 s, and a lifetime of 10 s keeps both alive: 2 x 3 = 6.
    ps.bursts = {{0.1f, 3}};
    ps.startLifetime = {10, 10};
    ps.Play();
    engine.Frames(60);  // one second: two cycles
    EXPECT_EQ(ps.particleCount(), 6);
}

TEST_F(ParticleFixture, RateEmitsOverTimeUpToTheCap) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 30;
    ps.startLifetime = {100, 100};
    ps.maxParticles = 1000;
    ps.Play();
    engine.Frames(120);
    // 30 per second for 2 s makes 60; the tolerance covers a particle falling just before or after
    // the last frame.
    EXPECT_NEAR(ps.particleCount(), 60, 1);
    ps.maxParticles = 20;
    ps.Clear();
    // Emission goes on after Clear without another Play, and the 60 particles due in these 2 s
    // stop at the cap of 20.
    engine.Frames(120);
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleFixture, QualityLevelScalesEmission) {
    int counts[QualitySettings::LevelCount];
    for (int level = 0; level < QualitySettings::LevelCount; ++level) {
        QualitySettings::Of(engine).SetQualityLevel(level);
        // A fresh system for each level keeps the counts from adding up.
        ParticleSystem& ps = Make();
        ps.Emit(100);
        counts[level] = ps.particleCount();
    }
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[1], counts[2]);
    EXPECT_EQ(counts[2], 100);
}

TEST_F(ParticleFixture, GravityAndDragMoveParticles) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 0;
    ps.startSpeed = {0, 0};
    ps.radius = 0;
    ps.gravityModifier = 1;
    ps.startLifetime = {10, 10};
    ps.Emit(1);
    engine.Frames(60);
    const float fallen = -ps.particles()[0].position.y;
    // Free fall for 1 s is 0.5 x 9.81 = 4.9. Stepping at 1/60 s can be off by about 0.08, which
    // the tolerance covers.
    EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.25f);

    ParticleSystem& slowed = Make();
    slowed.startSpeed = {10, 10};
    slowed.drag = 5;
    slowed.startLifetime = {10, 10};
    slowed.Emit(1);
    engine.Frames(60);
    // The limit is 0.2. Drag of 5 over one second leaves roughly e^-5 of the speed, about 0.07 of
    // the initial 10.
    EXPECT_LT(glm::length(slowed.particles()[0].velocity), 10.0f / 50.0f);
}

TEST_F(ParticleFixture, SwitchingOffClearsAndSwitchingOnReplays) {
    ParticleSystem& ps = Make(highwire::EffectLook(highwire::ParticleEffect::Confetti));
    engine.Frames(10);
    EXPECT_GT(ps.particleCount(), 0);
    ps.gameObject().SetActive(false);
    // Checked without a frame in between: switching off clears at once.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().SetActive(true);
    engine.Frame();
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleFixture, WorldSpaceParticlesStayWhenTheEmitterMoves) {
    for (bool world : {true, false}) {
        ParticleSystem& ps = Make();
        ps.worldSpace = world;
        ps.startSpeed = {0, 0};
        ps.radius = 0;
        ps.startLifetime = {10, 10};
        ps.transform().SetPosition({5, 0, 0});
        ps.Emit(1);
        ps.transform().SetPosition({50, 0, 0});
        engine.Frame();
        // In local space the position is relative to the emitter, so it stays 0 wherever the
        // emitter goes; in world space it keeps the 5 where it was emitted.
        EXPECT_FLOAT_EQ(ps.particles()[0].position.x, world ? 5.0f : 0.0f);
    }
}

TEST_F(ParticleFixture, SameSeedSameParticles) {
    ParticleSystem& a = Make(highwire::EffectLook(highwire::ParticleEffect::Explosion));
    ParticleSystem& b = Make(highwire::EffectLook(highwire::ParticleEffect::Explosion));
    engine.Frames(5);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0);
    // Compared exactly: the random sequence must not depend on the object or on creation order.
    for (int i = 0; i < a.particleCount(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

TEST(QualitySettings, RefusesLevelsOutsideTheRange) {
    QualitySettings q;
    q.SetQualityLevel(2);
    q.SetQualityLevel(3);
    // Clamping would turn -1 into level 0; the level must stay at 2 instead.
    q.SetQualityLevel(-1);
    EXPECT_EQ(q.GetQualityLevel(), 2);
    EXPECT_TRUE(q.current().postProcessing);
    q.SetQualityLevel(0);
    EXPECT_FALSE(q.current().postProcessing);
    EXPECT_LT(QualitySettings::Levels[0].shadowMapSize, QualitySettings::Levels[2].shadowMapSize);
}

}  // namespace
}  // namespace hw
