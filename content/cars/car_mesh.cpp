/*
 * Builds the geometry of a car from its CarData: body, brake lights, wheel, the pieces of its
 * wreck and a box around the body. CarMeshes is the way in; it picks the car from the catalogue
 * and keeps each finished set for reuse. BuildCarMeshes asks ShapeOf for the proportions of the
 * style and puts the parts together from simple solids. Throughout, x runs across the car, y up
 * and z forward, so the nose is at positive z and a negative shift moves a part back.
 */
#include "content/cars/car_mesh.h"

#include <algorithm>
#include <array>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/render/mesh_builder.h"

namespace highwire {

namespace {

// Scales the colour and leaves alpha alone. Factors above 1 brighten and nothing is clamped, so a
// white rim shaded by 1.2 goes past 1.
glm::vec4 Shade(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
const glm::vec4 Glass{0.12f, 0.16f, 0.22f, 1.0f};
const glm::vec4 Chrome{0.78f, 0.8f, 0.83f, 1.0f};
const glm::vec4 Headlight{1.0f, 0.97f, 0.8f, 1.0f};
const glm::vec4 Grille{0.08f, 0.08f, 0.09f, 1.0f};
const glm::vec4 TailLight{0.85f, 0.05f, 0.05f, 1.0f};

// A quad of a convex solid, turned so that its front faces away from a point inside the solid.
void OutwardQuad(hw::MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 inside,
                 glm::vec4 color) {
    // The first three corners give the normal; if it points towards inside, the corners are passed
    // on in reverse. Callers may therefore list them in either direction, but must go round the
    // outline and not across it, and the first three must not lie on one line.
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    const glm::vec3 mid = (p0 + p1 + p2 + p3) * 0.25f;
    if (glm::dot(n, mid - inside) < 0)
        b.Quad(p3, p2, p1, p0, color);
    else
        b.Quad(p0, p1, p2, p3, color);
}

// A cabin: a box whose top is narrower and shorter than its base, its top shifted back by `lean`.
void Cabin(hw::MeshBuilder& b, glm::vec3 baseCenter, glm::vec2 base, glm::vec2 top, float height, float lean,
           glm::vec4 color) {
    // baseCenter is the middle of the bottom face, not of the whole cabin.
    const float y0 = baseCenter.y, y1 = baseCenter.y + height;
    const float cx = baseCenter.x, cz = baseCenter.z;
    auto corner = [&](float y, glm::vec2 size, float sx, float sz, float shift) {
        return glm::vec3(cx + sx * size.x * 0.5f, y, cz + shift + sz * size.y * 0.5f);
    };
    // The corners go round the rectangle, so i and i + 1 are neighbours. Edges 0 and 2 keep the
    // same z sign and become the back and front; edges 1 and 3 are the sides. Another order would
    // break both the faces and the choice of glass below.
    const std::array<glm::vec2, 4> signs{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    std::array<glm::vec3, 4> lo, hi;
    for (int i = 0; i < 4; ++i) {
        lo[i] = corner(y0, base, signs[i].x, signs[i].y, 0.0f);
        hi[i] = corner(y1, top, signs[i].x, signs[i].y, -lean);
    }
    // Halfway up, the cabin's centre has moved back by half the lean, so the point stays inside a
    // strongly leaning cabin.
    const glm::vec3 inside{cx, (y0 + y1) * 0.5f, cz - lean * 0.5f};
    OutwardQuad(b, hi[0], hi[1], hi[2], hi[3], inside, color);
    OutwardQuad(b, lo[0], lo[1], lo[2], lo[3], inside, color);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The sloped front and back are the windscreens; the sides get windows.
        const bool endFace = (signs[i].y == signs[j].y);
        OutwardQuad(b, lo[i], lo[j], hi[j], hi[i], inside, endFace ? Glass : color);
    }
    // Side windows, a little proud of the sides.
    for (float side : {-1.0f, 1.0f}) {
        const float x = cx + side * (glm::mix(base.x, top.x, 0.55f) * 0.5f + 0.012f);
        const float ya = y0 + height * 0.25f, yb = y0 + height * 0.8f;
        // The panes reach 42% of the mean cabin length each way, 84% in all, and follow the lean
        // by half, as the middle of the cabin does.
        const float za = cz - glm::mix(base.y, top.y, 0.5f) * 0.42f - lean * 0.5f;
        const float zb = cz + glm::mix(base.y, top.y, 0.5f) * 0.42f - lean * 0.5f;
        OutwardQuad(b, {x, ya, za}, {x, ya, zb}, {x, yb, zb}, {x, yb, za}, {cx, ya, cz}, Glass);
    }
}

// A box with its long edges chamfered by `bevel`: an eight-sided section (across x and y) run along z,
// closed at both ends. Reads as a rounded body at a low polygon count.
void BevelBox(hw::MeshBuilder& b, glm::vec3 c, glm::vec3 size, float bevel, glm::vec4 color) {
    const float w = size.x * 0.5f, h = size.y * 0.5f, d = size.z * 0.5f;
    // Capping the bevel at 90% of the smaller half size keeps the corners from passing each other.
    // For a body 0.55 high the bevel is 0.2475, and the upright part of each side runs from about
    // -0.151 to 0.0275 around the centre.
    const float k = std::min(bevel, std::min(w, h) * 0.9f);
    // The section starts low on the left and goes round by way of the bottom. The top corners are
    // cut by the full k and the bottom ones by half. The end caps rely on this order: 0 and 7, 1
    // and 6, 2 and 5, 3 and 4 lie above one another.
    const std::array<glm::vec2, 8> ring{{{-w, -h + k * 0.5f},
                                         {-w + k * 0.5f, -h},
                                         {w - k * 0.5f, -h},
                                         {w, -h + k * 0.5f},
                                         {w, h - k},
                                         {w - k, h},
                                         {-w + k, h},
                                         {-w, h - k}}};
    auto at = [&](int i, float z) { return glm::vec3(c.x + ring[i].x, c.y + ring[i].y, c.z + z); };
    for (int i = 0; i < 8; ++i) {
        const int j = (i + 1) % 8;
        OutwardQuad(b, at(i, -d), at(j, -d), at(j, d), at(i, d), c, color);
    }
    // End caps: the eight-sided section split into a band of quads.
    for (float z : {-d, d}) {
        OutwardQuad(b, at(0, z), at(1, z), at(6, z), at(7, z), c, color);
        OutwardQuad(b, at(1, z), at(2, z), at(5, z), at(6, z), c, color);
        OutwardQuad(b, at(2, z), at(3, z), at(4, z), at(5, z), c, color);
    }
}

// Filled by position in ShapeOf, so the order of the fields must match the lists there.
// cabinTopShare is the size of the cabin's top as a share of its base; the others are lengths.
struct Shape {
    float bodyHeight, hoodDrop, cabinLength, cabinHeight, cabinShift, cabinTopShare, lean;
};

// Only the cabin length grows with the car. Heights, shift and lean are fixed per style, so a
// longer car gets a longer cabin but not a taller one.
Shape ShapeOf(const CarLooks& l) {
    switch (l.style) {
        case CarStyle::Hatch:
            return {l.height, 0.05f, l.length * 0.48f, 0.5f, -0.25f, 0.8f, 0.1f};
        case CarStyle::Pickup:
            return {l.height, 0.0f, l.length * 0.3f, 0.55f, 0.35f, 0.85f, 0.05f};
        case CarStyle::Coupe:
            return {l.height, 0.08f, l.length * 0.42f, 0.4f, -0.3f, 0.62f, 0.25f};
        case CarStyle::Suv:
            return {l.height, 0.02f, l.length * 0.58f, 0.58f, -0.3f, 0.88f, 0.05f};
        case CarStyle::Racer:
            return {l.height, 0.12f, l.length * 0.34f, 0.34f, -0.35f, 0.55f, 0.3f};
        case CarStyle::Muscle:
            return {l.height, 0.0f, l.length * 0.36f, 0.42f, -0.55f, 0.7f, 0.2f};
        case CarStyle::Roadster:
            // Open top: only a low windscreen frame stands on the body.
            return {l.height, 0.1f, l.length * 0.2f, 0.22f, -0.1f, 0.7f, 0.18f};
        case CarStyle::Wedge:
            return {l.height, 0.18f, l.length * 0.3f, 0.3f, -0.2f, 0.45f, 0.4f};
        case CarStyle::Van:
            return {l.height, 0.0f, l.length * 0.74f, 0.72f, -0.18f, 0.94f, 0.02f};
    }
    // Middling proportions for a value outside the enumerators.
    return {l.height, 0.05f, l.length * 0.45f, 0.45f, -0.2f, 0.75f, 0.15f};
}

hw::MeshPtr WheelMesh(const CarData& car) {
    hw::MeshBuilder b;
    const float r = car.wheelRadius;
    // Tyre with a darker sidewall, a dished rim, five spokes and a hub cap.
    b.Cylinder({0, 0, 0}, r, 0.28f, 14, car.looks.wheel, Shade(car.looks.wheel, 1.5f));
    // The axle lies along x. Each layer is narrower in radius but a little wider than the one
    // before, 0.28, 0.29, 0.295, 0.3 and 0.31, so it shows in front of it and no two side faces
    // share a plane.
    b.Cylinder({0, 0, 0}, r * 0.66f, 0.29f, 14, Shade(car.looks.rim, 0.55f), Shade(car.looks.rim, 0.55f));
    b.Cylinder({0, 0, 0}, r * 0.6f, 0.295f, 10, car.looks.rim, Shade(car.looks.rim, 0.8f));
    for (int k = 0; k < 5; ++k) {
        // Five spokes at 72 degrees fill the circle. The turn is applied to the centre as well as
        // to the box; each spoke runs from 0.02 r to 0.58 r and so ends inside the 0.6 r rim.
        const glm::quat turn =
            glm::angleAxis(glm::radians(72.0f * static_cast<float>(k)), glm::vec3(1, 0, 0));
        b.Box(turn * glm::vec3(0, r * 0.3f, 0), {0.3f, r * 0.56f, r * 0.13f}, car.looks.rim, turn);
    }
    b.Cylinder({0, 0, 0}, r * 0.16f, 0.31f, 8, Shade(car.looks.rim, 1.15f), Shade(car.looks.rim, 1.2f));
    return b.Build(car.name + " wheel");
}

}  // namespace

// Works from the given data alone and builds afresh on each call; CarMeshes adds the caching. The
// sizes are expected to be within the ranges the catalogue enforces.
CarMeshSet BuildCarMeshes(const CarData& car) {
    const CarLooks& l = car.looks;
    const Shape s = ShapeOf(l);
    CarMeshSet set;
    const float bottom = 0.28f;
    // Parts of the body are placed from these two heights. A body height of 0.55 puts the top at
    // 0.83.
    const float top = bottom + s.bodyHeight;
    const float halfL = l.length * 0.5f;
    set.bodyBottom = bottom;

    // The main box covers 90% of the length and sits 5% back, so for a length of 4 it runs from -2
    // to 1.6 and leaves the front for the nose.
    hw::MeshBuilder b;
    // Lower body with rounded edges, the hood a little lower at the front.
    BevelBox(b, {0, bottom + s.bodyHeight * 0.5f, -0.05f * l.length},
             {l.width, s.bodyHeight, l.length * 0.9f}, s.bodyHeight * 0.45f, l.body);
    // Wheel arches: dark flares over each wheel.
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
            b.Box(
                {side * (l.width * 0.5f + 0.015f), bottom + s.bodyHeight * 0.55f, end * car.wheelBase * 0.5f},
                {0.05f, s.bodyHeight * 0.5f, car.wheelRadius * 2.3f}, Shade(l.body, 0.55f));
    // hoodDrop is used here alone. The height after the colour is 0.38 for a hatch 0.55 high, but
    // about 0 for a Wedge at the smallest height the catalogue allows, 0.3, so a larger drop would
    // make it negative there.
    b.Wedge({0, bottom, halfL * 0.9f - 0.02f}, {l.width * 0.98f, s.bodyHeight, l.length * 0.12f}, l.body,
            s.bodyHeight - s.hoodDrop - 0.12f, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    // Sills and bumpers.
    b.Box({0, bottom + 0.06f, halfL - 0.05f}, {l.width * 1.02f, 0.14f, 0.16f}, Shade(l.accent, 0.85f));
    b.Box({0, bottom + 0.06f, -halfL + 0.08f}, {l.width * 1.02f, 0.14f, 0.16f}, Shade(l.accent, 0.85f));
    for (float side : {-1.0f, 1.0f})
        b.Box({side * (l.width * 0.5f + 0.01f), bottom + 0.05f, 0}, {0.04f, 0.1f, l.length * 0.6f}, Grille);
    // Grille and headlights.
    b.Box({0, bottom + s.bodyHeight * 0.45f, halfL + 0.005f}, {l.width * 0.45f, s.bodyHeight * 0.35f, 0.04f},
          Grille);
    for (float side : {-1.0f, 1.0f})
        b.Box({side * l.width * 0.36f, bottom + s.bodyHeight * 0.6f, halfL}, {l.width * 0.18f, 0.1f, 0.05f},
              Headlight);
    // A stripe over the hood and the roof line.
    b.Box({0, top + 0.005f, halfL * 0.45f}, {l.width * 0.16f, 0.02f, l.length * 0.4f}, l.accent);

    // Cabin (or, for the pickup, cabin and bed).
    const float cabinZ = s.cabinShift;
    // The base takes 88% of the body width, and the top shrinks in both directions by the same
    // share. A hatch 1.8 wide and 4 long has a base of 1.584 by 1.92 and a top of about 1.267 by
    // 1.536.
    const glm::vec2 base{l.width * 0.88f, s.cabinLength};
    const glm::vec2 cabTop{l.width * 0.88f * s.cabinTopShare, s.cabinLength * s.cabinTopShare};
    // This style makes no Cabin, but reuses the cabin numbers to place its parts. At a length of 4
    // the windscreen stands at z 0.3, the seats at -0.58 and the hoop at -0.86.
    if (l.style == CarStyle::Roadster) {
        // A windscreen and two seats behind it; a roll hoop.
        b.Box({0, top + s.cabinHeight * 0.5f, cabinZ + s.cabinLength * 0.5f},
              {l.width * 0.8f, s.cabinHeight, 0.05f}, Glass,
              glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0)));
        for (float side : {-1.0f, 1.0f})
            b.Box({side * l.width * 0.2f, top + 0.2f, cabinZ - s.cabinLength * 0.6f},
                  {l.width * 0.28f, 0.4f, 0.12f}, Grille);
        b.Box({0, top + 0.3f, cabinZ - s.cabinLength * 0.95f}, {l.width * 0.7f, 0.08f, 0.08f}, Chrome);
        // Set 5 mm into the body and 15 mm above it, so the two surfaces do not coincide.
        b.Box({0, top + 0.005f, cabinZ - s.cabinLength * 0.4f}, {l.width * 0.7f, 0.02f, s.cabinLength * 1.2f},
              Shade(l.cabin, 0.5f));
    } else {
        Cabin(b, {0, top, cabinZ}, base, cabTop, s.cabinHeight, s.lean, l.cabin);
    }
    if (l.style == CarStyle::Wedge)
        for (float side : {-1.0f, 1.0f})  // side intakes
            b.Box({side * (l.width * 0.5f + 0.01f), bottom + s.bodyHeight * 0.6f, -halfL * 0.25f},
                  {0.04f, s.bodyHeight * 0.4f, l.length * 0.16f}, Grille);
    if (l.style == CarStyle::Van)
        b.Box({0, top + s.cabinHeight + 0.05f, cabinZ}, {l.width * 0.7f, 0.08f, s.cabinLength * 0.7f},
              Shade(l.accent, 0.9f));  // roof rack
    if (l.style == CarStyle::Pickup) {
        // At a length of 4 the bed is centred at -1.1 and its walls run from -1.86 to -0.34, just
        // behind the cabin, which ends at -0.25. The tailgate sits on the rear ends of the walls,
        // so its offset of 0.19 must stay half of their 0.38.
        const float bedZ = -halfL * 0.55f;
        for (float side : {-1.0f, 1.0f})
            b.Box({side * l.width * 0.46f, top + 0.12f, bedZ}, {0.08f, 0.24f, l.length * 0.38f}, l.body);
        b.Box({0, top + 0.12f, bedZ - l.length * 0.19f}, {l.width * 0.92f, 0.24f, 0.08f}, l.body);
        b.Box({0, top + 0.01f, bedZ}, {l.width * 0.84f, 0.02f, l.length * 0.36f}, Shade(l.body, 0.5f));
    }
    if (l.style == CarStyle::Muscle)
        b.Box({0, top + 0.06f, halfL * 0.4f}, {l.width * 0.3f, 0.12f, l.length * 0.2f},
              Grille);  // hood scoop
    // Depends on the looks flag and not on the style, so any style can carry one. The posts end at
    // 0.24 above the body and the wing starts at 0.235, which joins them without a gap.
    if (l.spoiler) {
        const float z = -halfL + 0.18f;
        for (float side : {-1.0f, 1.0f})
            b.Box({side * l.width * 0.32f, top + 0.12f, z}, {0.06f, 0.24f, 0.1f}, Grille);
        b.Box({0, top + 0.26f, z - 0.04f}, {l.width * 0.95f, 0.05f, 0.34f}, l.accent);
    }
    set.body = b.Build(car.name + " body");

    // A mesh of its own, so the lights can be handled apart from the body.
    hw::MeshBuilder lights;
    for (float side : {-1.0f, 1.0f})
        lights.Box({side * l.width * 0.35f, bottom + s.bodyHeight * 0.65f, -halfL * 0.9f - 0.03f},
                   {l.width * 0.2f, 0.09f, 0.05f}, TailLight);
    set.brakeLights = lights.Build(car.name + " brake lights");
    // Must be set before the wreck is put together, since the wreck's wheels use this same mesh.
    set.wheel = WheelMesh(car);

    // The box spans the full width and length but just 70% of the cabin height. A hatch 0.55 high
    // gets 0.55 + 0.35 = 0.9, centred at 0.73, so its underside is level with the bottom of the
    // body.
    const float collisionHeight = s.bodyHeight + s.cabinHeight * 0.7f;
    set.bodyCenter = {0, bottom + collisionHeight * 0.5f, 0};
    set.bodySize = {l.width, collisionHeight, l.length};

    // The wreck: the same car in charred pieces, each centred on its own origin.
    const glm::vec4 burnt = Shade(l.body, 0.4f);
    // center is not built into the mesh; it is stored beside it as the place of the piece in the
    // whole car. With cabin set, the colour comes from the car's cabin instead of from color.
    auto piece = [&](const std::string& name, glm::vec3 center, glm::vec3 size, glm::vec4 color, bool cabin) {
        hw::MeshBuilder pb;
        if (cabin) {
            // Cabin measures from its bottom face, so starting half the height down centres the
            // piece on its origin.
            Cabin(pb, {0, -size.y * 0.5f, 0}, {size.x, size.z},
                  {size.x * s.cabinTopShare, size.z * s.cabinTopShare}, size.y, s.lean,
                  Shade(l.cabin, 0.45f));
        } else {
            pb.Box({0, 0, 0}, size, color);
            pb.Box({0, size.y * 0.5f, 0}, {size.x * 0.7f, 0.02f, size.z * 0.6f}, Shade(color, 0.6f));
        }
        set.wreckPieces.push_back({name, pb.Build(car.name + " " + name), center, size});
    };
    const float midY = bottom + s.bodyHeight * 0.5f;
    piece("Hood", {0, midY, halfL * 0.6f}, {l.width * 0.95f, s.bodyHeight, l.length * 0.32f}, burnt, false);
    piece("Trunk", {0, midY, -halfL * 0.62f}, {l.width * 0.95f, s.bodyHeight, l.length * 0.3f}, burnt, false);
    piece("Floor", {0, bottom + 0.06f, 0}, {l.width * 0.9f, 0.12f, l.length * 0.36f}, Shade(burnt, 0.6f),
          false);
    // Left is negative x, as with the wheels below.
    for (float side : {-1.0f, 1.0f})
        piece(side < 0 ? "DoorLeft" : "DoorRight", {side * l.width * 0.45f, midY, 0},
              {0.1f, s.bodyHeight, l.length * 0.36f}, burnt, false);
    piece("Roof", {0, top + s.cabinHeight * 0.5f, cabinZ}, {l.width * 0.86f, s.cabinHeight, s.cabinLength},
          burnt, true);
    piece("Bumper", {0, bottom + 0.06f, halfL - 0.05f}, {l.width, 0.14f, 0.16f}, Shade(l.accent, 0.4f),
          false);
    const float wx = car.trackWidth * 0.5f, wz = car.wheelBase * 0.5f, wy = 0.2f;
    const char* wheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // Must keep the order of wheelNames, front pair first and left before right, because the loop
    // pairs them by index.
    const glm::vec3 wheelAt[] = {{-wx, wy, wz}, {wx, wy, wz}, {-wx, wy, -wz}, {wx, wy, -wz}};
    for (int i = 0; i < 4; ++i) {
        // The four pieces share one mesh. The size is the tyre's width, then its diameter twice.
        set.wreckPieces.push_back(
            {wheelNames[i], set.wheel, wheelAt[i], {0.28f, car.wheelRadius * 2, car.wheelRadius * 2}});
    }
    return set;
}

namespace {
// The meshes of the engine's cars, built on first use.
struct CarMeshLibrary {
    // Indexed like the catalogue's cars; an empty pointer means that the car's set has not been
    // built yet.
    std::vector<std::shared_ptr<const CarMeshSet>> sets;
};
}  // namespace

// The set is shared and const: callers with the same car get the same meshes and can keep them,
// but not change them.
std::shared_ptr<const CarMeshSet> CarMeshes(hw::Engine& engine, int index) {
    auto* library = engine.GetService<CarMeshLibrary>();
    if (!library) {
        engine.SetService(std::make_shared<CarMeshLibrary>());
        library = engine.GetService<CarMeshLibrary>();
    }
    const CarCatalog& catalog = CarCatalog::Of(engine);
    const CarData& car = catalog.car(index);
    // The slot comes from the car that was returned, not from index, because the catalogue
    // replaces a number without a car. Index 12 gives car 9 and so slot 9, where using 12 would
    // reach past the end. This relies on car() returning a reference into cars().
    const int slot = static_cast<int>(&car - catalog.cars().data());
    if (library->sets.size() < catalog.cars().size()) library->sets.resize(catalog.cars().size());
    auto& entry = library->sets[slot];
    // Built when a car is first asked for, so cars that are never requested cost nothing.
    if (!entry) entry = std::make_shared<const CarMeshSet>(BuildCarMeshes(car));
    return entry;
}

}  // namespace highwire
