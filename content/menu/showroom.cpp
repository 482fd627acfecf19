/*
 * Builds the 3D scene behind the menu: camera and stations, light, floor, turntable, sounds, the
 * menu manager and one model for each car in the catalogue. Saved settings are read once during
 * the build, for the shadows and the two volumes. The objects belong to the scene; the manager
 * gets pointers to those it works with, and the caller gets references to wire the panels. Cars
 * and lamps hang under the turntable, so they follow its rotation.
 */
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/cars/car_catalog.h"
#include "content/cars/car_templates.h"
#include "content/menu/menu_parts.h"
#include "content/particle_effects.h"
#include "content/scenes.h"
#include "content/ui_factory.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene.h"
#include "menu/cam_lerp.h"
#include "menu/saved_state.h"
#include "track/object_rotation.h"

namespace highwire::main_menu {

using ui_factory::Rgb;

namespace {

// Cylinders are built along x (wheels): stood on end, they make discs.
const glm::quat Upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));

// Three stacked discs, each narrower and a little higher than the last: their tops are at 0.2,
// 0.215 and 0.225. The steps keep the surfaces from flickering into each other and leave an orange
// band between radius 3.7 and 4.0.
hw::MeshPtr TurntableMesh() {
    hw::MeshBuilder b;
    b.Cylinder({0, 0.1f, 0}, 4.3f, 0.2f, 40, Rgb(58, 62, 78), Rgb(150, 156, 176), Upright);
    b.Cylinder({0, 0.205f, 0}, 4.0f, 0.02f, 40, Rgb(255, 170, 40), Rgb(255, 170, 40), Upright);
    b.Cylinder({0, 0.21f, 0}, 3.7f, 0.03f, 40, Rgb(96, 102, 124), Rgb(118, 124, 148), Upright);
    return b.Build("Turntable");
}

// Little lamps round the turntable's edge; they glow.
hw::MeshPtr TurntableLightsMesh() {
    hw::MeshBuilder b;
    constexpr int Lamps = 28;
    for (int i = 0; i < Lamps; ++i) {
        // Even steps round the circle, starting at +z: lamp 0 is at z = 4.3 and lamp 7, a quarter
        // turn on, at x = 4.3. The radius matches the lowest disc, so the lamps sit on its rim.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / Lamps;
        const glm::quat turn = glm::angleAxis(-a, glm::vec3(0, 1, 0));
        b.Box(glm::vec3(std::sin(a) * 4.3f, 0.1f, std::cos(a) * 4.3f), {0.28f, 0.08f, 0.06f},
              Rgb(255, 236, 190), turn);
    }
    return b.Build("TurntableLights");
}

hw::MeshPtr FloorMesh() {
    hw::MeshBuilder b;
    b.Plane({0, 0, 0}, {80, 80}, Rgb(34, 40, 62));
    // The pool of light the turntable stands in, fading out in rings.
    for (int ring = 0; ring < 4; ++ring) {
        const float k = static_cast<float>(ring) / 4.0f;
        const glm::vec4 c = glm::mix(Rgb(78, 88, 128), Rgb(40, 46, 70), k);
        // Wider rings lie lower, so the inner ones stay visible on top: ring 0 has radius 5 at
        // height 0.012, ring 3 has radius 11.6 at 0.006.
        b.Cylinder({0, 0.004f + 0.002f * (4 - ring), 0}, 5.0f + 2.2f * ring, 0.002f, 40, c, c, Upright);
    }
    return b.Build("ShowroomFloor");
}

}  // namespace

// Ten cars on a turntable, a light, post-processing and the camera's stations.
Showroom BuildShowroom(hw::Scene& scene, const CarCatalog& catalog) {
    auto& engine = hw::Engine::Current();
    const SavedState saved = SavedState::Of(engine);
    const int carCount = catalog.size();

    auto& camera = BuildSceneCamera(scene);
    auto& camFar = *camera.GetComponent<hw::Camera>();
    auto& light = scene.CreateRoot("Directional Light");
    light.transform().SetRotation(glm::quat(glm::radians(glm::vec3(50, -30, 0))));
    // Any value but zero gives soft shadows. The light is set once here and does not follow later
    // changes of the setting by itself.
    light.AddComponent<hw::Light>().shadows =
        saved.GetInt(keys::Shadow) != 0 ? hw::LightShadows::Soft : hw::LightShadows::None;
    auto& post = scene.CreateRoot("PostProcessing");
    post.AddComponent<hw::PostProcessVolume>();
    auto& floor = scene.CreateRoot("ShowroomFloor");
    floor.AddComponent<hw::MeshFilter>(FloorMesh());
    floor.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({1, 1, 1, 1}, "floor"));

    auto& stations = scene.CreateRoot("CameraStations");
    // Each pair is the camera's position and the point it looks at. The index is the station
    // number that CamTo takes, so the order must stay as it is.
    const std::array<std::pair<glm::vec3, glm::vec3>, 3> views{{
        {{0, 6, -14}, {0, 1, 0}},      // home
        {{-5, 3, -9}, {-0.5f, 1, 0}},  // garage: the car right of the info panel
        {{0, 9, -18}, {0, 0, 6}},      // level choice
    }};
    for (size_t i = 0; i < views.size(); ++i) {
        auto& station = stations.AddChild("Station" + std::to_string(i));
        station.transform().localPosition = views[i].first;
        // Aimed after the position is set, because the direction depends on where the station
        // stands.
        station.transform().LookAt(views[i].second);
    }
    auto& lerp = camera.AddComponent<CamLerp>();
    lerp.parent = &stations;
    lerp.time2reach = 2.0f;

    auto& turntable = scene.CreateRoot("Turntable");
    turntable.AddComponent<hw::MeshFilter>(TurntableMesh());
    turntable.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({1, 1, 1, 1}, "turntable"));
    // A separate object, so that the glowing material covers the lamps alone.
    auto& lamps = turntable.AddChild("TurntableLights");
    lamps.AddComponent<hw::MeshFilter>(TurntableLightsMesh());
    auto glow = hw::MakeMaterial({1, 1, 1, 1}, "turntable lights");
    glow->emissionColor = {1.0f, 0.8f, 0.45f, 1.0f};
    glow->EnableKeyword("_EMISSION");
    lamps.AddComponent<hw::MeshRenderer>(glow);
    auto& spin = turntable.AddComponent<ObjectRotation>();
    spin.speed = 20;
    spin.y = true;
    auto& sparkle = scene.CreateRoot("LeftRightParticle");
    sparkle.transform().localPosition = {0, 1.2f, 0};
    // This look does not loop: it is one burst of 40 particles for each play, and the manager gets
    // the system below.
    auto& particle = sparkle.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::GiftPickup));

    auto& managerObject = scene.CreateRoot("Menu_Manager");
    auto& click = managerObject.AddComponent<hw::AudioSource>();
    click.clip = "click";
    // Before the first run's initialisation the volumes read as absent; it sets them to full.
    const bool initialised = saved.GetInt(keys::Onetime) != 0;
    click.volume = initialised ? saved.GetFloat(keys::SoundFX) : 1.0f;
    auto& music = scene.CreateRoot("BGMusic").AddComponent<hw::AudioSource>();
    music.clip = "music";
    music.volume = initialised ? saved.GetFloat(keys::Volume) : 1.0f;
    music.loop = true;
    music.playOnAwake = true;
    auto& manager = managerObject.AddComponent<Menu_Manager>();
    manager.CamFar = &camFar;
    manager.postprocessing = &post;
    manager.LeftRightParticle = &particle;
    manager.clicksoundaudio = &click;

    // Both lists grow together, so StoreObject[k] and VehiclePrice[k] belong to car k of the
    // catalogue. Adding to one without the other would show a car with another's price.
    for (int k = 0; k < carCount; ++k) {
        auto& car = BuildCarModel(turntable, "Car" + std::to_string(k), k);
        // Just above the turntable's highest surface at 0.225.
        car.transform().localPosition = {0, 0.24f, 0};
        // All cars share one spot, so only the first is active at the start.
        car.SetActive(k == 0);
        manager.StoreObject.push_back(&car);
        manager.VehiclePrice.push_back(catalog.car(k).price);
    }
    return {camFar, post, click, music, lerp, manager};
}

}  // namespace highwire::main_menu
