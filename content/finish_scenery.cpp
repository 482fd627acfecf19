/*
 * Builds the scenery past a level's finish line in code: the run-out stage, balloons, confetti and
 * the parts of the finish sequence under "EndScene". Each helper adds its own child and works in
 * the anchor's space. Solid shapes are gathered in a MeshBuilder with their colours, so a part
 * becomes one mesh under a plain white material. The sequence is addressed by child number, which
 * makes the build order in BuildFinishScenery a contract. The weights, places, camera, finish
 * cars, spotlights and fireworks start inactive and wait to be switched on.
 */
#include "content/finish_scenery.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/cars/car_catalog.h"
#include "content/cars/car_templates.h"
#include "content/particle_effects.h"
#include "content/spectator_figures.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "race/car_positions.h"
#include "track/camera_rotate.h"
#include "track/chr_ramdom.h"
#include "track/object_rotation.h"
#include "track/super_hero.h"

namespace highwire {

namespace {

// Where things stand, in the anchor's space.
constexpr glm::vec3 PodiumAt{0.0f, 0.0f, 48.0f};
// The slab covers z 0 to 80 and x -22 to 22, so the podium at z 48 and the finish cars at z 45
// stand on it.
constexpr float StageLength = 80.0f;
constexpr float StageWidth = 44.0f;
// Index 0 is the winner. The y value serves twice: BuildPodium uses it as the height of the block
// and BuildPlace as the height of the cars, so the cars stand exactly on top.
const glm::vec3 PlaceOffset[3] = {{0.0f, 1.3f, 0.0f}, {-4.4f, 0.9f, 0.6f}, {4.4f, 0.55f, 0.6f}};
const glm::vec3 FinishCarAt[2] = {{-10.5f, 0.0f, 45.0f}, {10.5f, 0.0f, 45.0f}};

// Alpha is left alone, so a darker shade stays as opaque as the colour it came from.
glm::vec4 Shade(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A positive angle turns +z towards +x; 180 faces back towards the finish line.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

hw::GameObject& Child(hw::GameObject& parent, const std::string& name, glm::vec3 at = glm::vec3(0.0f),
                      glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    auto& o = parent.AddChild(name);
    o.transform().localPosition = at;
    o.transform().localRotation = rotation;
    return o;
}

// Pass isStatic as true only for shapes that stay where they are built, like the stage; the
// weights and the trophy move.
void Draw(hw::GameObject& o, hw::MeshPtr mesh, hw::MaterialPtr material, bool isStatic) {
    o.AddComponent<hw::MeshFilter>(std::move(mesh));
    o.AddComponent<hw::MeshRenderer>(std::move(material)).isStatic = isStatic;
}

// White, because the colours come with the shapes of the mesh itself.
hw::MaterialPtr Plain(const std::string& name) {
    return hw::MakeMaterial(glm::vec4(1.0f), name);
}

// A digit of seven segments on the front (-z) of a block.
void Digit(hw::MeshBuilder& b, int digit, glm::vec3 center, float h, glm::vec4 color) {
    // Bit n of an entry switches on bar n below: 0 is the top, 1 and 2 the upper and lower bar on
    // the +x side, 3 the bottom, 4 and 5 the lower and upper bar on the -x side, 6 the middle.
    // Numbers from 10 up show their last figure; a negative one would index outside the table.
    static const int segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const int mask = segments[digit % 10];
    const float w = h * 0.55f, t = h * 0.14f, z = center.z;
    auto bar = [&](int bit, glm::vec3 c, glm::vec3 size) {
        if (mask & (1 << bit)) b.Box(c, size, color);
    };
    const float x = center.x, y = center.y;
    bar(0, {x, y + h * 0.5f, z}, {w, t, 0.06f});
    bar(1, {x + w * 0.5f, y + h * 0.25f, z}, {t, h * 0.5f, 0.06f});
    bar(2, {x + w * 0.5f, y - h * 0.25f, z}, {t, h * 0.5f, 0.06f});
    bar(3, {x, y - h * 0.5f, z}, {w, t, 0.06f});
    bar(4, {x - w * 0.5f, y - h * 0.25f, z}, {t, h * 0.5f, 0.06f});
    bar(5, {x - w * 0.5f, y + h * 0.25f, z}, {t, h * 0.5f, 0.06f});
    bar(6, {x, y, z}, {w, t, 0.06f});
}

void BuildStage(hw::GameObject& root) {
    auto& stage = Child(root, "Stage");
    hw::MeshBuilder b;
    const glm::vec4 floor{0.32f, 0.34f, 0.38f, 1}, line{0.95f, 0.95f, 0.95f, 1}, fence{0.9f, 0.2f, 0.15f, 1};
    b.Box({0, -0.3f, StageLength * 0.5f}, {StageWidth, 0.6f, StageLength}, floor);
    for (float x : {-StageWidth * 0.5f + 1.0f, StageWidth * 0.5f - 1.0f})
        b.Box({x, 0.01f, StageLength * 0.5f}, {0.3f, 0.02f, StageLength - 2.0f}, line);
    // Pieces 3.6 long on a step of 4 leave gaps of 0.4; z runs 2, 6 and so on to 78, which makes
    // 20 a side.
    for (float x : {-StageWidth * 0.5f, StageWidth * 0.5f})
        for (float z = 2.0f; z < StageLength; z += 4.0f) b.Box({x, 0.5f, z}, {0.3f, 1.0f, 3.6f}, fence);
    b.Box({0, 0.6f, StageLength}, {StageWidth, 1.2f, 0.4f}, fence);
    Draw(stage, b.Build("Finish stage"), Plain("Finish stage"), true);
    // The two colliders repeat the slab and the end wall drawn above, so change both together. A
    // centre at -0.3 with a height of 0.6 puts the driving surface at y 0. The side fences are
    // drawn without a collider.
    auto& slab = stage.AddComponent<hw::BoxCollider>();
    slab.center = {0, -0.3f, StageLength * 0.5f};
    slab.size = {StageWidth, 0.6f, StageLength};
    auto& end = stage.AddComponent<hw::BoxCollider>();
    end.center = {0, 0.6f, StageLength};
    end.size = {StageWidth, 1.2f, 0.4f};
}

void BuildBalloons(hw::GameObject& root) {
    auto& balloons = Child(root, "Baloons");
    balloons.SetTag("Baloons");
    const glm::vec4 colours[] = {{0.95f, 0.2f, 0.25f, 1},
                                 {1.0f, 0.85f, 0.1f, 1},
                                 {0.2f, 0.55f, 1.0f, 1},
                                 {0.3f, 0.85f, 0.4f, 1},
                                 {0.9f, 0.4f, 0.9f, 1}};
    hw::MeshBuilder b;
    int n = 0;
    for (float z : {6.0f, 30.0f}) {
        // An arch from one side of the run-out to the other.
        for (int i = 0; i <= 24; ++i) {
            // Both ends are included, so 25 points span the half circle: i = 0 gives x -15, i = 12
            // the crown at x 0 and y 9.6, i = 24 gives x 15.
            const float a = glm::pi<float>() * static_cast<float>(i) / 24.0f;
            const glm::vec3 p{-std::cos(a) * 15.0f, std::sin(a) * 9.0f + 0.6f, z};
            // The counter moves twice per point and runs on into the second arch, so the two
            // balloons of a point take neighbouring colours.
            b.Sphere(p, 0.75f, 1, colours[n++ % 5]);
            b.Sphere(p + glm::vec3(0, 0, 0.9f), 0.7f, 1, colours[n++ % 5]);
        }
    }
    Draw(balloons, b.Build("Balloon arches"), Plain("Balloons"), false);
}

void BuildConfetti(hw::GameObject& root) {
    auto& confetti = Child(root, "Confetti", {0, 15, 26});
    confetti.SetTag("Confetti");
    auto& ps = confetti.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::Confetti));
    ps.boxSize = {32.0f, 1.0f, 54.0f};
    // At 160 a second the cap of 1200 equals 7.5 seconds of emission; raising the rate alone
    // reaches it sooner.
    ps.rateOverTime = 160;
    ps.maxParticles = 1200;
}

// `index` picks the finish car below and must be 0 or 1. The weight waits inactive 16 units above
// that car, so that its body starts to fall only once it is switched on.
void BuildWeight(hw::GameObject& end, int index, const hw::MaterialPtr& iron) {
    const glm::vec3 above = FinishCarAt[index] + glm::vec3(0, 16, 0);
    auto& weight = Child(end, "DropWeight" + std::to_string(index + 1), above);
    weight.SetActive(false);
    weight.SetTag("Hurdles");
    hw::MeshBuilder b;
    b.Box({0, 0, 0}, {3.0f, 1.6f, 3.0f}, {0.18f, 0.18f, 0.2f, 1});
    b.Box({0, 0.85f, 0}, {1.2f, 0.3f, 1.2f}, {0.3f, 0.3f, 0.32f, 1});
    b.Box({0, 0, -1.52f}, {2.4f, 0.3f, 0.04f}, {1.0f, 0.8f, 0.1f, 1});
    Draw(weight, b.Build("Drop weight"), iron, false);
    // The collider fits the main block; the handle on top and the yellow strip in front stick out
    // of it.
    weight.AddComponent<hw::BoxCollider>().size = {3.0f, 1.6f, 3.0f};
    auto& body = weight.AddComponent<hw::Rigidbody>();
    body.mass = 5000;
}

// Gives one podium place a model of every car in the catalogue. The place and its models all start
// inactive, so showing a car takes two steps: switch on the place and one entry of Cars.
void BuildPlace(hw::GameObject& end, int place, int carCount) {
    // The cars face the camera, the runners-up turned a little towards the winner.
    const float yaw[3] = {180.0f, 168.0f, 192.0f};
    auto& spot =
        Child(end, "Place" + std::to_string(place + 1), PodiumAt + PlaceOffset[place], Yaw(yaw[place]));
    spot.SetActive(false);
    auto& positions = spot.AddComponent<CarPositions>();
    for (int car = 0; car < carCount; ++car) {
        auto& model = BuildCarModel(spot, "Model" + std::to_string(car), car);
        model.SetActive(false);
        // Pushed in catalogue order, so Cars[i] is the model of car i.
        positions.Cars.push_back(&model);
    }
}

void BuildPodium(hw::GameObject& end) {
    auto& podium = Child(end, "Podium", PodiumAt);
    hw::MeshBuilder b;
    const glm::vec4 gold{1.0f, 0.8f, 0.2f, 1}, silver{0.78f, 0.8f, 0.86f, 1}, bronze{0.8f, 0.5f, 0.25f, 1};
    const glm::vec4 colours[3] = {gold, silver, bronze};
    for (int place = 0; place < 3; ++place) {
        const glm::vec3 o = PlaceOffset[place];
        const glm::vec3 size{4.4f, o.y, 4.6f};
        // Half the height as the centre stands the block on the ground, from y 0 to o.y.
        const glm::vec3 c{o.x, o.y * 0.5f, o.z};
        b.Box(c, size, {0.95f, 0.95f, 0.97f, 1});
        b.Box({o.x, o.y + 0.02f, o.z}, {4.2f, 0.04f, 4.4f}, colours[place]);
        // The bars are 0.06 thick, so 0.03 in front of the block their backs touch its face. The
        // height is 0.7 of the block but at most 0.8: the winner's 0.91 becomes 0.8, while third
        // place keeps 0.385.
        Digit(b, place + 1, {o.x, o.y * 0.5f, o.z - size.z * 0.5f - 0.03f}, std::min(0.8f, o.y * 0.7f),
              colours[place]);
        auto& box = podium.AddComponent<hw::BoxCollider>();
        box.center = c;
        box.size = size;
    }
    // The back wall with its banner.
    b.Box({0, 3.5f, 4.0f}, {16.0f, 7.0f, 0.4f}, {0.1f, 0.12f, 0.25f, 1});
    b.Box({0, 5.6f, 3.78f}, {14.0f, 1.4f, 0.05f}, gold);
    Draw(podium, b.Build("Podium"), Plain("Podium"), true);
    // BuildFinishScenery finds this child by its name and gives it to the camera as the centre of
    // its orbit; 1.3 is the top of the winner's block.
    Child(podium, "Pivot", {0, 1.3f, 0});
    // A big trophy turning over the banner.
    auto& trophy = Child(podium, "Trophy", {0, 8.2f, 3.6f});
    // The trophy needs a mesh of its own because it turns, while the podium mesh is static.
    hw::MeshBuilder t;
    t.Box({0, 0.15f, 0}, {1.2f, 0.3f, 1.2f}, Shade(gold, 0.7f));
    // The stem starts at 0.3 and is 0.9 high, so it ends at 1.2, where the cup begins.
    t.Cone({0, 0.3f, 0}, 0.25f, 0.12f, 0.9f, 8, gold);
    t.Cone({0, 1.2f, 0}, 0.35f, 0.9f, 1.1f, 10, gold);
    for (float side : {-1.0f, 1.0f}) t.Box({side * 0.95f, 1.75f, 0}, {0.15f, 0.6f, 0.15f}, gold);
    Draw(trophy, t.Build("Trophy"), Plain("Trophy"), false);
    auto& spin = trophy.AddComponent<ObjectRotation>();
    spin.speed = 60;
    spin.y = true;
}

void BuildCamera(hw::GameObject& end, hw::GameObject& pivot) {
    auto& camObject = Child(end, "EndCamera", PodiumAt + glm::vec3(0, 4.5f, -15.0f));
    camObject.SetActive(false);
    // The pivot is in the same (detached) tree: aim in the scenery's own space.
    const glm::vec3 dir =
        glm::normalize(PodiumAt + glm::vec3(0, 1.3f, 0) - camObject.transform().localPosition);
    // The columns are right, up and forward, with +z as the viewing direction. The target lies 15
    // ahead and 3.2 below, which tilts the camera down by about 12 degrees. The cross product
    // needs a direction that is not vertical.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
    camObject.transform().localRotation = glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir));
    auto& cam = camObject.AddComponent<hw::Camera>();
    cam.depth = 10;
    cam.fieldOfView = 50;
    auto& orbit = camObject.AddComponent<CameraRotate>();
    // The orbit keeps the pivot's address, so the podium must live as long as this camera.
    orbit.vehicleRoot = &pivot;
}

void BuildFinishCars(hw::GameObject& end, int levelNumber, int carCount) {
    for (int i = 0; i < 2; ++i) {
        // Varies the pair by level: with 10 cars, level 4 gives 12 % 10 = 2 and 17 % 10 = 7. The
        // catalogue must not be empty, since its size is the divisor.
        const int car = (levelNumber * 3 + i * 5) % carCount;
        auto& holder =
            Child(end, i == 0 ? "FinishCarA" : "FinishCarB", FinishCarAt[i], Yaw(i == 0 ? 160.0f : 200.0f));
        holder.SetActive(false);
        BuildFinishCar(holder, "Car", car);
    }
}

// `place` is the zero-based index into PlaceOffset: 1 gives the silver ring, any other value the
// bronze one.
void BuildSpotlight(hw::GameObject& end, const std::string& name, int place) {
    auto& spot = Child(end, name, PodiumAt + PlaceOffset[place]);
    spot.SetActive(false);
    hw::MeshBuilder b;
    const glm::vec4 ring = place == 1 ? glm::vec4(0.85f, 0.9f, 1.0f, 1) : glm::vec4(1.0f, 0.7f, 0.4f, 1);
    for (int i = 0; i < 12; ++i) {
        // Twelve tiles stand 30 degrees apart on a circle of radius 2, each turned by the opposite
        // angle to follow the ring. For i = 3 the tile lies at z 2 with a yaw of -90.
        const float a = glm::two_pi<float>() * i / 12.0f;
        b.Box({std::cos(a) * 2.0f, 0.06f, std::sin(a) * 2.0f}, {0.5f, 0.04f, 0.5f}, ring,
              Yaw(-glm::degrees(a)));
    }
    b.Cone({0, 0.05f, 0}, 2.2f, 0.4f, 7.0f, 10, {ring.r, ring.g, ring.b, 0.25f});
    auto glow = hw::MakeMaterial(glm::vec4(1.0f), name);
    // Needed for the cone of light, whose alpha is 0.25; the ring tiles keep an alpha of 1.
    glow->transparent = true;
    glow->unlit = true;
    Draw(spot, b.Build(name), glow, false);
}

// Two stands beside the podium, turned towards it, with three rows of spectator spots each.
void BuildCrowd(hw::GameObject& end) {
    auto& crowd = Child(end, "Crowd", PodiumAt);
    // One mesh per variant, shared by all spots, so more spots add objects but no new figure
    // meshes.
    std::vector<hw::MeshPtr> figures;
    for (int v = 0; v < SpectatorVariants; ++v) figures.push_back(SpectatorMesh(v));
    auto cloth = Plain("Spectators");
    auto concrete = Plain("Stand");
    hw::MeshBuilder steps;
    // Each step is a box from the ground up, with tops at 0.8, 1.6 and 2.4. The spots below use
    // the same 0.8 + row * 0.8, so both must change together.
    for (int row = 0; row < 3; ++row)
        steps.Box({0, 0.4f + row * 0.4f, row * 1.4f}, {10.0f, 0.8f + row * 0.8f, 1.4f},
                  {0.55f, 0.58f, 0.65f, 1});
    auto standMesh = steps.Build("Stand");
    int spotNumber = 0;
    for (float side : {-1.0f, 1.0f}) {
        auto& stand =
            Child(crowd, side < 0 ? "StandLeft" : "StandRight", {side * 17.0f, 0, 4.0f}, Yaw(side * -35.0f));
        Draw(stand, standMesh, concrete, true);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The middle row is shifted by 0.8, so its spectators stand between those in
                // front.
                const glm::vec3 at{-3.2f + col * 3.2f + (row % 2) * 0.8f, 0.8f + row * 0.8f, row * 1.4f};
                auto& spot = Child(stand, "Spot" + std::to_string(spotNumber), at, Yaw(180));
                auto& chooser = spot.AddComponent<ChrRamdom>();
                chooser.Charindex = spotNumber % 3;
                // With nine variants, spot 0 starts at figure 0, spot 1 at 4, spot 2 at 8 and spot
                // 3 at 12 % 9 = 3.
                for (int v = 0; v < SpectatorVariants; ++v) {
                    // Each spot lists the figures in its own order, so neighbours differ.
                    const int variant = (v + spotNumber * 4) % SpectatorVariants;
                    auto& figure = Child(spot, "Figure" + std::to_string(v));
                    figure.SetActive(false);
                    Draw(figure, figures[variant], cloth, false);
                    AddCheerAnimations(figure.AddComponent<hw::Animator>(), figure);
                    figure.AddComponent<SuperHero>();
                    chooser.Char.push_back(&figure);
                }
                // Counts on across both stands, so the right one begins at 9 and spot names stay
                // unique.
                ++spotNumber;
            }
        }
    }
}

void BuildFireworks(hw::GameObject& end) {
    auto& fireworks = Child(end, "Fireworks", PodiumAt + glm::vec3(0, 14, 6));
    fireworks.SetActive(false);
    for (int i = 0; i < 3; ++i) {
        // The bursts stand at x -9, 0 and 9, the middle one 3 higher.
        auto& burst = Child(fireworks, "Burst" + std::to_string(i), {-9.0f + i * 9.0f, i % 2 * 3.0f, 0});
        auto& ps = burst.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::Explosion));
        ps.looping = true;
        // Loops of 1.6, 1.9 and 2.2 seconds drift apart, so the three bursts do not keep firing in
        // step.
        ps.duration = 1.6f + 0.3f * i;
        ps.bursts = {{0.1f * i, 70}};
        ps.startSpeed = {6.0f, 11.0f};
        ps.startSize = {0.2f, 0.45f};
        ps.startColorChoices = {
            {1, 0.3f, 0.3f, 1}, {0.4f, 0.8f, 1, 1}, {1, 0.95f, 0.4f, 1}, {0.6f, 1, 0.5f, 1}};
        ps.gravityModifier = 0.3f;
        ps.endSize = 0.6f;
        ps.blend = hw::ParticleBlend::Additive;
        // A different seed for each burst gives each its own scatter.
        ps.seed = 11 + i;
    }
}

}  // namespace

hw::GameObject& BuildFinishScenery(hw::GameObject& anchor, int levelNumber) {
    const int carCount = CarCatalog::Of(hw::Engine::Current()).size();
    auto& root = Child(anchor, "FinishScenery");
    BuildStage(root);
    BuildBalloons(root);
    BuildConfetti(root);

    // Children are numbered in the order they are added, as noted at the right. A new part belongs
    // at the end; one put in between shifts every number after it. Stage, balloons and confetti
    // hang under the root and do not count.
    auto& end = Child(root, "EndScene");
    end.SetTag("EndScene");
    auto iron = Plain("Drop weight");
    BuildWeight(end, 0, iron);                                                 // 0
    BuildWeight(end, 1, iron);                                                 // 1
    for (int place = 0; place < 3; ++place) BuildPlace(end, place, carCount);  // 2, 3, 4
    BuildPodium(end);                                                          // 5
    // Needs the podium to be child 5 already and to hold a child named "Pivot"; the result is used
    // without a null check.
    BuildCamera(end, *end.GetChild(5)->FindChild("Pivot"));                    // 6
    BuildFinishCars(end, levelNumber, carCount);                               // 7, 8
    BuildSpotlight(end, "SilverSpot", 1);                                      // 9
    BuildCrowd(end);                                                           // 10
    BuildSpotlight(end, "BronzeSpot", 2);                                      // 11
    BuildFireworks(end);                                                       // 12
    return root;
}

}  // namespace highwire
