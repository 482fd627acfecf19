/*
 * Builds the 3D side of the race as root objects of the scene and returns plain pointers to them
 * in a RaceWorld. The work splits in two. The objects, level shells and time limits are made at
 * once, while whatever depends on a laid-out course waits in a callback stored on each level's
 * builder. Those callbacks need the intro camera, so it is built before the levels.
 */
#include "content/race_world.h"

#include <string>

#include "content/cars/car_templates.h"
#include "content/finish_scenery.h"
#include "content/intro_camera.h"
#include "content/native_ad_billboard.h"
#include "content/particle_effects.h"
#include "content/track/course_layout.h"
#include "content/track/level_builder.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/speed_streaks.h"
#include "race/level_handler.h"

namespace highwire {

namespace {

constexpr int LevelCount = 12;

// Both lists grow by one entry per level in the same pass, so they stay aligned: level 1 adds the
// first entry to Levels and LevelTimer, level 12 the last.
void BuildLevels(hw::Scene& scene, _LevelHandler& setup, hw::GameObject& introCamera) {
    hw::Engine& engine = scene.engine();
    auto& levels = scene.CreateRoot("Levels");
    hw::Handle<hw::GameObject> intro(&introCamera);
    for (int n = 1; n <= LevelCount; ++n) {
        hw::GameObject& shell = BuildLevelShell(levels, n);
        setup.Levels.push_back(&shell);
        setup.LevelTimer.push_back(LevelTimeLimit(engine, n));
        auto* builder = shell.GetComponent<LevelBuilder>();
        // A shell without a builder has already taken its place in both lists, so the levels after
        // it keep their positions; it just gets no finish callback.
        if (!builder) continue;
        // The callback runs long after this function has returned, so it captures handles and
        // looks the objects up again, instead of trusting pointers taken now.
        hw::Handle<LevelBuilder> self(builder);
        // Runs once the course stands, when the level is switched on.
        builder->buildFinishScenery = [n, intro, self](hw::GameObject& anchor) {
            BuildFinishScenery(anchor, n);
            LevelBuilder* level = self.get();
            if (!level) return;
            // The billboard and the intro flight below share this one layout, so both follow the
            // same course.
            const CourseLayout course = LayOutCourse(level->level());
            PlaceNativeAdBillboardAtStart(level->gameObject(), course);
            hw::GameObject* cam = intro.get();
            auto* animator = cam ? cam->GetComponent<hw::Animator>() : nullptr;
            if (!animator) return;
            SetIntroFlight(*animator, course, level->transform().localToWorld());
        };
    }
}

}  // namespace

RaceWorld BuildRaceWorld(hw::Scene& scene) {
    hw::Engine& engine = scene.engine();
    RaceWorld world;

    // The set-up comes first, so it wakes before every other component of the scene.
    auto& setupObject = scene.CreateRoot("LevelHandler");
    auto& setup = setupObject.AddComponent<_LevelHandler>();
    world.setup = &setup;
    setup.CarPrefab = PlayerCarTemplates(engine);
    setup.AICar = OpponentCarTemplates(engine);
    setup.DestroyCarPrefab = OpponentWreckTemplates(engine);
    auto& pick = setupObject.AddComponent<hw::AudioSource>();
    pick.clip = "checkpoint";
    setup.PickCheckPoint = &pick;

    auto& main = scene.CreateRoot("Main Camera");
    main.SetTag("MainCamera");
    main.transform().localPosition = {0, 3, -8};
    auto& camera = main.AddComponent<hw::Camera>();
    camera.farClipPlane = 1000;
    camera.SetEnabled(false);  // the intro camera shows until GO
    world.mainCamera = &main;
    world.camera = &camera;
    world.chase = &main.AddComponent<ChaseCamera>();
    auto& speed = main.AddChild("SpeedParticles");
    speed.transform().localPosition = {0, 0, 9};
    speed.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::SpeedLines));
    speed.SetActive(false);
    world.speedParticles = &speed;
    auto& streaks = main.AddChild("SpeedStreaks");
    streaks.transform().localPosition = {0, 0, 10};
    // Same look as SpeedParticles, but this object stays active, and the zero rate keeps the
    // system from emitting steadily by itself.
    streaks.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::SpeedLines)).rateOverTime = 0;
    streaks.AddComponent<SpeedStreaks>();

    auto& sun = scene.CreateRoot("Directional Light");
    sun.transform().localRotation = hw::EulerDegrees({48, -35, 0});
    world.light = &sun.AddComponent<hw::Light>();
    auto& post = scene.CreateRoot("PostProcessing");
    post.AddComponent<hw::PostProcessVolume>();
    world.postprocessing = &post;

    world.introCamera = &BuildIntroCamera(scene);
    BuildLevels(scene, setup, *world.introCamera);
    return world;
}

}  // namespace highwire
