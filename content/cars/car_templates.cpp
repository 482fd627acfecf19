/*
 * Builds the game's cars from catalogue data: driven cars, ghosts, standing models and wrecks.
 * Each function for a single template first gathers the car's data, meshes and common materials
 * into one kit, then returns a name with a lambda that keeps the kit alive and makes a new object
 * per call. In the driven cars the looks come first, because the controller needs the wheel
 * objects, and the nitro flames are then handed to the controller. Wrecks are filled while
 * inactive and wait to be shown.
 */
#include "content/cars/car_templates.h"

#include <memory>
#include <vector>

#include "content/cars/car_catalog.h"
#include "content/cars/car_mesh.h"
#include "content/cars/wreck_blast.h"
#include "content/particle_effects.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/player_car_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/oponents.h"
#include "race/player.h"
#include "race/tutorial_car.h"
#include "race/tutorial_respawn.h"
#include "race/ui_manager.h"
#include "race/wreck_pieces.h"
#include "race/wreck_player_car_explosion.h"

namespace highwire {

namespace {

using MeshSet = std::shared_ptr<const CarMeshSet>;

// What every copy of one car shares.
struct CarKit {
    // Held by value, so a factory that runs later reads the kit and does not go back to the
    // catalogue.
    CarData data;
    MeshSet meshes;
    hw::MaterialPtr paint;  // white: the meshes carry their colours
    // Apart from the paint, so that the paint's smoothness does not reach the wheels.
    hw::MaterialPtr wheels;
};

// Makes new materials on each call, while the meshes come from the engine's shared set. Two
// templates of the same car therefore share meshes but not paint. Changing a kit's material
// changes every object built from that kit, so anything that must differ per car needs a material
// of its own.
std::shared_ptr<const CarKit> KitOf(hw::Engine& engine, int index) {
    auto kit = std::make_shared<CarKit>();
    kit->data = CarCatalog::Of(engine).car(index);
    kit->meshes = CarMeshes(engine, index);
    kit->paint = hw::MakeMaterial({1, 1, 1, 1}, kit->data.name + " paint");
    kit->paint->smoothness = 0.55f;
    kit->wheels = hw::MakeMaterial({1, 1, 1, 1}, kit->data.name + " wheels");
    return kit;
}

// Height of the wheel centre above the car's origin when it stands: the suspension top less the
// rest drop. With a radius of 0.35 this is 0.35 + 0.12 - 0.2 = 0.27, so the wheel's bottom lies
// 0.08 below the origin, whatever the radius.
float WheelCentreAtRest(const CarData& car) {
    return car.wheelRadius + SuspensionAboveWheel - RestDrop;
}

// Adds a drawn child at the parent's origin; callers that need another place set localPosition on
// the returned object.
hw::GameObject& MeshChild(hw::GameObject& parent, const std::string& name, hw::MeshPtr mesh,
                          hw::MaterialPtr material) {
    auto& o = parent.AddChild(name);
    o.AddComponent<hw::MeshFilter>(std::move(mesh));
    o.AddComponent<hw::MeshRenderer>(std::move(material));
    return o;
}

// The body, the brake lights and the four wheels (front left, front right, rear left, rear right),
// placed as a standing car; returns the wheels.
std::vector<hw::GameObject*> AddLooks(hw::GameObject& car, const CarKit& kit, hw::MaterialPtr brake) {
    // The body and brake lights stay at the car's origin because their meshes are already in car
    // space.
    MeshChild(car, "Body", kit.meshes->body, kit.paint);
    MeshChild(car, "BrakeLights", kit.meshes->brakeLights, std::move(brake));
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // Wheels sit half a track to the side and half a wheelbase fore or aft. A track of 1.6 and a
    // wheelbase of 2.6 put the front left wheel at x -0.8, z 1.3.
    const float x = kit.data.trackWidth * 0.5f, z = kit.data.wheelBase * 0.5f,
                y = WheelCentreAtRest(kit.data);
    // Same order as the names above; the controller receives the wheels in this order too.
    const glm::vec3 at[] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
    std::vector<hw::GameObject*> wheels;
    for (int i = 0; i < 4; ++i) {
        // One centred wheel mesh serves all four corners, so only the position tells them apart.
        auto& w = MeshChild(car, names[i], kit.meshes->wheel, kit.wheels);
        w.transform().localPosition = at[i];
        wheels.push_back(&w);
    }
    return wheels;
}

// Made anew for each car, not kept in the kit, so that one car's brake lights can change without
// lighting those of its copies. The player's car hands this same material to its race rules.
hw::MaterialPtr BrakeMaterial(const CarKit& kit) {
    auto m = hw::MakeMaterial({1, 1, 1, 1}, kit.data.name + " brake lights");
    m->emissionColor = {1.0f, 0.1f, 0.05f, 1.0f};
    return m;
}

// Gives the car its physics: one box taken from the mesh set's collision bounds, with the
// catalogue's mass. The wheels get no colliders here.
void AddBody(hw::GameObject& car, const CarKit& kit) {
    auto& body = car.AddComponent<hw::Rigidbody>();
    body.mass = kit.data.stats.mass;
    auto& box = car.AddComponent<hw::BoxCollider>();
    box.center = kit.meshes->bodyCenter;
    box.size = kit.meshes->bodySize;
    box.friction = 0.3f;
}

// Copies the car's measures into the controller, so it works with the same geometry that placed
// the visible wheels. The wheels must exist already, in the order AddLooks returns them.
VehicleController& AddController(hw::GameObject& car, const CarKit& kit,
                                 const std::vector<hw::GameObject*>& wheels) {
    auto& vc = car.AddComponent<VehicleController>();
    vc.stats = kit.data.stats;
    vc.wheelBase = kit.data.wheelBase;
    vc.trackWidth = kit.data.trackWidth;
    vc.wheelRadius = kit.data.wheelRadius;
    // Top of the suspension. A wheel hanging RestDrop below it is at the height WheelCentreAtRest
    // gives: with a radius of 0.35, 0.47 - 0.2 = 0.27.
    vc.attachHeight = kit.data.wheelRadius + SuspensionAboveWheel;
    for (auto* w : wheels) vc.wheelVisuals.push_back(w);
    return vc;
}

// The wreck: charred pieces that fly apart, a fireball and its sound.
void FillWreck(hw::GameObject& wreck, const CarKit& kit, bool resetPieces) {
    // One material for all pieces of this wreck, made per wreck and separate from the intact car's
    // paint.
    auto burnt = hw::MakeMaterial({1, 1, 1, 1}, kit.data.name + " wreck");
    for (const auto& piece : kit.meshes->wreckPieces) {
        // Pieces must be direct children with a body of their own, since WreckBlast looks for
        // bodies one level down. The fireball has none and stays where it is.
        auto& p = MeshChild(wreck, piece.name, piece.mesh, burnt);
        // Puts the piece back where it sat in the whole car. Its mesh is centred on its own
        // origin, so the collider needs a size but no offset.
        p.transform().localPosition = piece.center;
        auto& box = p.AddComponent<hw::BoxCollider>();
        box.size = piece.size;
        box.friction = 0.8f;
        auto& body = p.AddComponent<hw::Rigidbody>();
        body.mass = 40.0f;
        body.drag = 0.1f;
        body.angularDrag = 0.5f;
        // Added for the opponents' wrecks only; the player's and the finish car's wrecks pass
        // false.
        if (resetPieces) p.AddComponent<DestroyObj>();
    }
    auto& fire = wreck.AddChild("Fireball");
    fire.transform().localPosition = {0, 0.8f, 0};
    fire.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::Explosion));
    auto& bang = wreck.AddComponent<hw::AudioSource>();
    bang.clip = "explosion";
    // The sound belongs to the wreck's root and starts with it, so no caller has to play it.
    bang.playOnAwake = true;
}

// A wreck child, hidden until shown.
hw::GameObject& AddWreck(hw::GameObject& parent, const std::string& name, const CarKit& kit,
                         bool resetPieces) {
    auto& wreck = parent.AddChild(name);
    // Hidden before it is filled, so that parts which start by themselves, such as the explosion
    // sound, are added to an inactive object.
    wreck.SetActive(false);
    FillWreck(wreck, kit, resetPieces);
    return wreck;
}

// Builds the two exhaust jets and their sound under one inactive object, so that switching that
// object shows or hides the whole effect. The caller stores it as the controller's speedEffect.
hw::GameObject& AddNitroFlames(hw::GameObject& car, const CarKit& kit) {
    auto& flames = car.AddChild("NitroFlames");
    flames.SetActive(false);
    // Just behind the tail: a car 4.4 long gets its jets at z = -2.25.
    const float z = -kit.data.looks.length * 0.5f - 0.05f;
    for (float side : {-1.0f, 1.0f}) {
        auto& jet = flames.AddChild(side < 0 ? "JetLeft" : "JetRight");
        // Halfway between the middle and each side: a width of 1.8 gives x = -0.45 and 0.45.
        jet.transform().localPosition = {side * kit.data.looks.width * 0.25f, 0.4f, z};
        jet.transform().localRotation = hw::EulerDegrees({0, 180, 0});  // out of the back
        jet.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::NitroFlame));
    }
    auto& roar = flames.AddComponent<hw::AudioSource>();
    roar.clip = "nitro";
    roar.volume = 0.8f;
    return flames;
}

}  // namespace

// The fullest of the cars: besides body, looks and controller it carries input, race rules and its
// own hidden wreck as a child.
hw::Template PlayerCarTemplate(hw::Engine& engine, int index) {
    auto kit = KitOf(engine, index);
    return {"PlayerCar" + std::to_string(index), [kit] {
                auto car = hw::GameObject::Create("PlayerCar " + kit->data.name);
                car->SetTag("Player");
                AddBody(*car, *kit);
                // Kept in a variable because the renderer and the race rules must hold the same
                // material.
                auto brake = BrakeMaterial(*kit);
                const auto wheels = AddLooks(*car, *kit, brake);
                auto& vc = AddController(*car, *kit, wheels);
                auto& flames = AddNitroFlames(*car, *kit);
                vc.speedEffect = &flames;
                // A handle instead of a plain pointer, because the callback below outlives this
                // function and tests whether the sound still exists before playing it.
                hw::Handle<hw::AudioSource> roar(flames.GetComponent<hw::AudioSource>());
                // The race screen's speed lines run while the player's nitro burns; each boost roars.
                vc.onNitroChanged = [roar](bool burning) {
                    // The race screen or its lines may be absent, and then only the sound is
                    // handled. The end of a boost hides the lines but does not stop the sound
                    // here.
                    if (auto* screen = _UIManager::instance())
                        if (auto* lines = screen->SpeedParticles.get()) lines->SetActive(burning);
                    if (auto* sound = roar.get(); sound && burning) sound->Play();
                };
                car->AddComponent<PlayerCarInput>();
                auto& wreck = AddWreck(*car, "DestroyCar", *kit, false);
                wreck.SetTag("PlayerDestroyCar");
                wreck.AddComponent<PlayerCarExplosion>();
                wreck.AddComponent<WreckBlast>();
                auto& rules = car->AddComponent<_Player>();
                // Points the rules at the wreck built above, so they need not search for it by
                // tag.
                rules.DestroyCar = &wreck;
                rules.BrakeMats = brake;
                return car;
            }};
}

// Shares the "Player" tag with the race car, but the callback for speed lines and roar is not set
// here.
hw::Template TutorialCarTemplate(hw::Engine& engine, int index) {
    auto kit = KitOf(engine, index);
    return {"TutorialCar" + std::to_string(index), [kit] {
                auto car = hw::GameObject::Create("TutorialCar " + kit->data.name);
                car->SetTag("Player");
                AddBody(*car, *kit);
                const auto wheels = AddLooks(*car, *kit, BrakeMaterial(*kit));
                auto& vc = AddController(*car, *kit, wheels);
                vc.ControlEnabled = false;  // the intro plays first
                vc.speedEffect = &AddNitroFlames(*car, *kit);
                car->AddComponent<PlayerCarInput>();
                car->AddComponent<TutorialCar>();
                car->AddComponent<TutorialRespawn>();
                return car;
            }};
}

// Unlike the opponent car, it leaves the controller's ControlEnabled at its default and has no
// _Oponents component.
hw::Template ShowCarTemplate(hw::Engine& engine, int index) {
    auto kit = KitOf(engine, index);
    return {"ShowCar" + std::to_string(index), [kit] {
                auto car = hw::GameObject::Create("ShowCar " + kit->data.name);
                car->SetTag("AICar");
                AddBody(*car, *kit);
                const auto wheels = AddLooks(*car, *kit, BrakeMaterial(*kit));
                auto& vc = AddController(*car, *kit, wheels);
                vc.speedEffect = &AddNitroFlames(*car, *kit);
                car->AddComponent<AiDriver>();
                return car;
            }};
}

hw::Template OpponentCarTemplate(hw::Engine& engine, int index) {
    auto kit = KitOf(engine, index);
    return {"AICar" + std::to_string(index), [kit] {
                auto car = hw::GameObject::Create("AICar " + kit->data.name);
                car->SetTag("AICar");
                AddBody(*car, *kit);
                const auto wheels = AddLooks(*car, *kit, BrakeMaterial(*kit));
                auto& vc = AddController(*car, *kit, wheels);
                vc.ControlEnabled = false;  // waits for the start signal
                vc.speedEffect = &AddNitroFlames(*car, *kit);
                car->AddComponent<AiDriver>();
                car->AddComponent<_Oponents>();
                return car;
            }};
}

// A root object of its own, not a child of the opponent's car. It comes out of the factory
// inactive, so whoever creates it must place it and then activate it to start the explosion.
hw::Template OpponentWreckTemplate(hw::Engine& engine, int index) {
    auto kit = KitOf(engine, index);
    return {"DestroyCar" + std::to_string(index), [kit] {
                auto wreck = hw::GameObject::Create("DestroyCar " + kit->data.name);
                wreck->SetActive(false);
                FillWreck(*wreck, *kit, true);
                wreck->AddComponent<CarExplosion>();
                wreck->AddComponent<WreckBlast>();
                return wreck;
            }};
}

// Entry i is the template of car i, so a catalogue index can be used directly on the list. An
// empty catalogue gives an empty list.
std::vector<hw::Template> PlayerCarTemplates(hw::Engine& engine) {
    std::vector<hw::Template> out;
    for (int i = 0; i < CarCatalog::Of(engine).size(); ++i) out.push_back(PlayerCarTemplate(engine, i));
    return out;
}

std::vector<hw::Template> OpponentCarTemplates(hw::Engine& engine) {
    std::vector<hw::Template> out;
    for (int i = 0; i < CarCatalog::Of(engine).size(); ++i) out.push_back(OpponentCarTemplate(engine, i));
    return out;
}

namespace {
constexpr glm::vec3 GhostTint{0.65f, 0.9f, 1.0f};
}  // namespace

// Starts from the ordinary looks and then replaces the material on each renderer. Without a body
// or collider the ghost cannot push or block other cars.
hw::Template GhostCarTemplate(hw::Engine& engine, int index) {
    auto kit = KitOf(engine, index);
    return {"GhostCar" + std::to_string(index), [kit] {
                auto car = hw::GameObject::Create("GhostCar " + kit->data.name);
                AddLooks(*car, *kit, BrakeMaterial(*kit));
                // Own see-through copies of the materials: the real cars share theirs.
                std::vector<hw::MeshRenderer*> renderers;
                car->GetComponentsInChildren<hw::MeshRenderer>(renderers, true);
                for (auto* renderer : renderers) {
                    // The copy below reads through this pointer, so a renderer without a material
                    // is passed over.
                    if (!renderer->material) continue;
                    auto look = std::make_shared<hw::Material>(*renderer->material);
                    look->name += " (ghost)";
                    // Pale, glowing and see-through: told apart from a real car at a glance.
                    look->transparent = true;
                    // Moves the colour 55% towards the tint and sets the opacity to 0.45. White
                    // red-channel 1.0 becomes 0.45 + 0.55 * 0.65 = 0.8075.
                    look->color = glm::vec4(glm::mix(glm::vec3(look->color), GhostTint, 0.55f), 0.45f);
                    look->EnableKeyword("_EMISSION");
                    look->emissionColor = glm::vec4(GhostTint * 0.35f, 1.0f);
                    // Drops an emission texture taken over by the copy, leaving the plain tint as
                    // the glow.
                    look->emissionMap.clear();
                    renderer->material = std::move(look);
                    renderer->shadowCastingMode = hw::ShadowCasting::Off;
                    renderer->receiveShadows = false;
                }
                return car;
            }};
}

std::vector<hw::Template> GhostCarTemplates(hw::Engine& engine) {
    std::vector<hw::Template> out;
    for (int i = 0; i < CarCatalog::Of(engine).size(); ++i) out.push_back(GhostCarTemplate(engine, i));
    return out;
}

std::vector<hw::Template> OpponentWreckTemplates(hw::Engine& engine) {
    std::vector<hw::Template> out;
    for (int i = 0; i < CarCatalog::Of(engine).size(); ++i) out.push_back(OpponentWreckTemplate(engine, i));
    return out;
}

// Uses two levels: the returned object has its origin on the ground and can be moved freely, while
// the inner "Car" holds the height offset.
hw::GameObject& BuildCarModel(hw::GameObject& parent, const std::string& name, int index) {
    auto kit = KitOf(hw::Engine::Current(), index);
    auto& model = parent.AddChild(name);
    auto& standing = model.AddChild("Car");
    // Wheels on the parent's ground.
    standing.transform().localPosition = {0, kit->data.wheelRadius - WheelCentreAtRest(kit->data), 0};
    AddLooks(standing, *kit, BrakeMaterial(*kit));
    return model;
}

// Physics sits on the outer object, whose origin is on the ground; the looks and the hidden wreck
// hang below it, both raised by the same lift so that the wreck appears exactly where the car
// stood.
hw::GameObject& BuildFinishCar(hw::GameObject& parent, const std::string& name, int index) {
    auto kit = KitOf(hw::Engine::Current(), index);
    auto& car = parent.AddChild(name);
    const float lift = kit->data.wheelRadius - WheelCentreAtRest(kit->data);
    auto& body = car.AddComponent<hw::Rigidbody>();
    body.mass = kit->data.stats.mass;
    auto& box = car.AddComponent<hw::BoxCollider>();
    // Down to the wheels' bottom, so that it stands on the ground.
    const float bottom = 0.0f, top = lift + kit->meshes->bodyCenter.y + kit->meshes->bodySize.y * 0.5f;
    box.center = {0, (bottom + top) * 0.5f, 0};
    box.size = {kit->meshes->bodySize.x, top - bottom, kit->meshes->bodySize.z};
    auto& standing = car.AddChild("Car");
    standing.transform().localPosition = {0, lift, 0};
    AddLooks(standing, *kit, BrakeMaterial(*kit));
    auto& wreck = AddWreck(car, "DestroyCar", *kit, false);
    wreck.transform().localPosition = {0, lift, 0};
    wreck.AddComponent<_DestroyCarExplosion>();
    wreck.AddComponent<WreckBlast>();
    car.AddComponent<EndingcarDestroy>().DestroyCar = &wreck;
    return car;
}

}  // namespace highwire
