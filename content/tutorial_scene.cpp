#include <algorithm>
#include <string>
#include <vector>

#include "content/cars/car_catalog.h"
#include "content/cars/car_templates.h"
#include "content/content_files.h"
#include "content/finish_scenery.h"
#include "content/intro_camera.h"
#include "content/scenes.h"
#include "content/track/course_layout.h"
#include "content/track/level_builder.h"
#include "content/tutorial_screens.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/light.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/scene.h"
#include "menu/saved_state.h"
#include "platform/vehicle/chase_camera.h"
#include "race/tutorial_car.h"
#include "track/chr_ramdom.h"

namespace highwire {

namespace {

constexpr const char* CourseFile = "tutorial.json";
// The intro's show car starts in the right-hand lane of the grid, beside the player's car.
constexpr int ShowCarLane = 1;

LevelData TutorialCourse(hw::Engine& engine) {
    const auto& json = ContentFiles::Of(engine).Json(std::string("levels/") + CourseFile);
    std::vector<std::string> errors;
    if (!json.is_null())
        if (auto level = ReadLevel(json, CourseFile, &errors)) return *level;
    for (const auto& e : errors) hw::LogError(e);
    hw::LogError(std::string(CourseFile) + ": the tutorial uses the built-in fallback course");
    return FallbackLevel(1);
}

int SavedCar(hw::Engine& engine) {
    const int saved = SavedState::Of(engine).GetInt(keys::WeaponNo);
    return std::clamp(saved, 0, CarCatalog::Of(engine).size() - 1);
}

// The ending: the player's car on the podium of the finish scenery, the orbiting podium camera and
// fireworks. Hidden until the car's script shows it.
hw::GameObject& PrepareEnding(hw::GameObject& scenery, int car) {
    hw::GameObject& end = *scenery.FindChild("EndScene");
    if (hw::GameObject* first = end.GetChild(2)) {
        first->SetActive(true);
        if (hw::GameObject* model = first->GetChild(static_cast<size_t>(car))) model->SetActive(true);
    }
    for (size_t shown : {6u, 12u})
        if (hw::GameObject* o = end.GetChild(shown)) o->SetActive(true);
    // The crowd's spots pick their figures from the race's set-up; here each shows one of its own.
    if (hw::GameObject* crowd = end.GetChild(10)) {
        std::vector<ChrRamdom*> spots;
        crowd->GetComponentsInChildren(spots, true);
        hw::Random& random = hw::Engine::Current().random();
        for (ChrRamdom* spot : spots) {
            spot->SetEnabled(false);
            if (spot->Char.empty()) continue;
            const int figure = random.Range(0, static_cast<int>(spot->Char.size()));
            if (hw::GameObject* o = spot->Char[static_cast<size_t>(figure)].get()) o->SetActive(true);
        }
    }
    end.SetActive(false);
    return end;
}

}  // namespace

// The tutorial drive. Roots in waking order: the course first (it builds itself and wires the finish
// into the car's script), the car, the intro, the driving camera, the light and the screens.
void BuildTutorialScene(hw::Scene& scene) {
    hw::Engine& engine = scene.engine();
    const LevelData level = TutorialCourse(engine);
    const CourseLayout layout = LayOutCourse(level);
    const int carIndex = SavedCar(engine);

    auto& course = scene.CreateRoot("Course");
    hw::GameObject& levelRoot = BuildLevelShell(course, level);
    levelRoot.SetActive(true);

    // The course root stands at the origin, so grid places are world places.
    const GridSlot grid = StartGridSlot(level, layout, 0);
    hw::GameObject& car = scene.Spawn(TutorialCarTemplate(engine, carIndex), grid.position, grid.rotation);
    auto& script = *car.GetComponent<TutorialCar>();

    auto& intro = scene.CreateRoot("StartingScene");
    auto& flyover = intro.AddChild("IntroCamera");
    auto& introCamera = flyover.AddComponent<hw::Camera>();
    introCamera.depth = 5;
    introCamera.fieldOfView = 55;
    introCamera.farClipPlane = 1500;
    auto& flight = flyover.AddComponent<hw::Animator>();
    SetIntroFlight(flight, layout, glm::mat4(1.0f), TutorialIntroSeconds);
    flight.SetTrigger("StartAnimation");
    const GridSlot lane = StartGridSlot(level, layout, ShowCarLane);
    scene.Spawn(ShowCarTemplate(engine, (carIndex + 3) % CarCatalog::Of(engine).size()), lane.position,
                lane.rotation, &intro);
    BuildTutorialTitle(intro, script);

    auto& driving = scene.CreateRoot("Main Camera");
    driving.SetTag("MainCamera");
    driving.SetActive(false);
    auto& camera = driving.AddComponent<hw::Camera>();
    camera.farClipPlane = 1000;
    auto& chase = driving.AddComponent<ChaseCamera>();
    BuildTutorialHud(driving, chase, layout);

    auto& sun = scene.CreateRoot("Directional Light");
    sun.transform().localRotation = hw::EulerDegrees({48, -35, 0});
    auto& light = sun.AddComponent<hw::Light>();
    auto& post = scene.CreateRoot("PostProcessing");
    post.AddComponent<hw::PostProcessVolume>();
    // The saved shadows and quality, as the race applies them at its start.
    const SavedState saved = SavedState::Of(engine);
    light.shadows = saved.GetInt(keys::Shadow) != 0 ? hw::LightShadows::Soft : hw::LightShadows::None;
    const int quality = saved.GetInt(keys::QualitySetting);
    if (quality >= 0 && quality <= 2) {
        post.SetActive(false);
        camera.farClipPlane = hw::QualitySettings::FarClip(quality);
    }

    hw::GameObject& complete = BuildTutorialComplete(scene);

    script.StartingScene = &intro;
    script.cam = &driving;
    script.maincamera = &driving;
    script.tutorialComplete = &complete;

    hw::Handle<TutorialCar> handle(&script);
    // Runs while the course wakes, before the car does.
    levelRoot.GetComponent<LevelBuilder>()->buildFinishScenery = [handle, carIndex](hw::GameObject& anchor) {
        hw::GameObject& scenery = BuildFinishScenery(anchor, 1);
        hw::GameObject* confetti = scenery.FindChild("Confetti");
        if (confetti) confetti->SetActive(false);
        if (TutorialCar* s = handle.get()) {
            s->confettiparticle = confetti;
            s->EndingScene = &PrepareEnding(scenery, carIndex);
        }
    };
}

}  // namespace highwire
