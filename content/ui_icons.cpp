/*
 * Registers the game's icons by name, each drawn from a formula instead of a picture file. A table
 * pairs every name with a function that takes a point and returns its signed distance to the
 * shape, negative inside. Coordinates run roughly from -1 to 1 with y pointing up. Simple shapes
 * are joined with `Union` and hollowed with `Cut`, and the order of these matters, since a cut
 * affects only what has been joined before it. The loop at the end wraps each function in a render
 * call and gives it to the sprite library.
 */
#include "content/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/sdf_shapes.h"
#include "engine/render/sprite_library.h"

namespace highwire {

// The names are the keys that interface code asks for, such as "home", "play" and "trophy" in the
// tutorial's end panel, so rename a row together with its callers.
void AddGameIcons(hw::SpriteLibrary& sprites) {
    using namespace hw::sdf;
    // Width and height passed to `Render` for each icon.
    const int icon = 96;
    const std::vector<std::pair<const char*, Sdf>> icons = {
        {"arrow_left",
         [](glm::vec2 p) {
             // The four arrows share one chevron: the tip 0.35 from the centre, the ends 0.3 on
             // the other side and 0.65 out. They differ only in swapped axes and signs, so change
             // them together.
             return Polyline(p, {{0.3f, 0.65f}, {-0.35f, 0}, {0.3f, -0.65f}}, 0.26f);
         }},
        {"arrow_right",
         [](glm::vec2 p) {
             return Polyline(p, {{-0.3f, 0.65f}, {0.35f, 0}, {-0.3f, -0.65f}}, 0.26f);
         }},
        {"arrow_up",
         [](glm::vec2 p) {
             return Polyline(p, {{-0.65f, -0.3f}, {0, 0.35f}, {0.65f, -0.3f}}, 0.26f);
         }},
        {"arrow_down",
         [](glm::vec2 p) {
             return Polyline(p, {{-0.65f, 0.3f}, {0, -0.35f}, {0.65f, 0.3f}}, 0.26f);
         }},
        {"triangle_left",
         [](glm::vec2 p) {
             // Taking 0.05 off the distance moves the outline outwards by that much and rounds the
             // corners; the tip at -0.65 ends up near -0.7.
             return Polygon(p, {{0.55f, 0.75f}, {-0.65f, 0}, {0.55f, -0.75f}}) - 0.05f;
         }},
        {"triangle_right",
         [](glm::vec2 p) {
             return Polygon(p, {{-0.55f, 0.75f}, {0.65f, 0}, {-0.55f, -0.75f}}) - 0.05f;
         }},
        {"play",
         [](glm::vec2 p) {
             // A triangle's weight lies towards its flat side. With x from -0.45 to 0.7 the
             // centroid is at about -0.07, so the sign looks centred on a button.
             return Polygon(p, {{-0.45f, 0.7f}, {0.7f, 0}, {-0.45f, -0.7f}}) - 0.06f;
         }},
        {"pause",
         [](glm::vec2 p) {
             // Boxes take a centre and half sizes. The bars cover 0.16 to 0.48 on either side,
             // leaving a gap as wide as one bar.
             return Union(Box(p, {-0.32f, 0}, {0.16f, 0.62f}, 0.06f),
                          Box(p, {0.32f, 0}, {0.16f, 0.62f}, 0.06f));
         }},
        {"star",
         [](glm::vec2 p) {
             return Polygon(p, Star(5, 0.98f, 0.42f, {0, -0.06f})) - 0.02f;
         }},
        {"coin",
         [](glm::vec2 p) {
             // An icon is a single shape without inner colours, so details like this groove and
             // the slot below are holes.
             const float body = Cut(Circle(p, {0, 0}, 0.92f), Ring(p, {0, 0}, 0.66f, 0.08f));
             return Cut(body, Box(p, {0, 0}, {0.1f, 0.36f}, 0.05f));
         }},
        {"lock",
         [](glm::vec2 p) {
             const float body = Box(p, {0, -0.3f}, {0.62f, 0.48f}, 0.1f);
             // The box reaches from y -0.62 up to 0.22, the ring's centre, so cutting it away
             // leaves the upper half as an arch.
             const float shackle = Cut(Ring(p, {0, 0.22f}, 0.38f, 0.16f), Box(p, {0, -0.2f}, {1, 0.42f}));
             const float hole = Union(Circle(p, {0, -0.22f}, 0.12f), Box(p, {0, -0.42f}, {0.05f, 0.18f}));
             return Cut(Union(body, shackle), hole);
         }},
        {"gear",
         [](glm::vec2 p) {
             float d = Circle(p, {0, 0}, 0.6f);
             // Each pass turns the point, not the tooth, by another 45 degrees. A tooth spans 0.52
             // to 0.92 from the centre and so overlaps the disc of radius 0.6 without a seam.
             for (int i = 0; i < 8; ++i)
                 d = Union(d,
                           Box(Rotate(p, glm::two_pi<float>() * i / 8.0f), {0, 0.72f}, {0.14f, 0.2f}, 0.04f));
             return Cut(d, Circle(p, {0, 0}, 0.26f));
         }},
        {"home",
         [](glm::vec2 p) {
             const float house = Polygon(p, {{-0.65f, -0.75f},
                                             {0.65f, -0.75f},
                                             {0.65f, 0.12f},
                                             {0.85f, 0.12f},
                                             {0, 0.85f},
                                             {-0.85f, 0.12f},
                                             {-0.65f, 0.12f}});
             // The door spans y -0.8 to -0.2, past the floor at -0.75, so the doorway is open at
             // the bottom.
             return Cut(house, Box(p, {0, -0.5f}, {0.18f, 0.3f}));
         }},
        {"restart",
         [](glm::vec2 p) {
             // Angles are in radians. The arc sweeps 5.0 of the full 6.28, and the arrowhead sits
             // over its start, near (0.39, 0.49).
             const float arc = Arc(p, {0, 0}, 0.62f, 0.2f, 0.9f, 0.9f + 5.0f);
             const float head = Polygon(p, {{0.12f, 0.88f}, {0.62f, 0.5f}, {0.05f, 0.25f}});
             return Union(arc, head);
         }},
        {"close",
         [](glm::vec2 p) {
             return Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.24f),
                          Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.24f));
         }},
        {"check",
         [](glm::vec2 p) {
             return Polyline(p, {{-0.62f, 0.02f}, {-0.18f, -0.45f}, {0.65f, 0.5f}}, 0.24f);
         }},
        {"sound",
         [](glm::vec2 p) {
             const float speaker = Polygon(p, {{-0.8f, -0.25f},
                                               {-0.4f, -0.25f},
                                               {0.05f, -0.7f},
                                               {0.05f, 0.7f},
                                               {-0.4f, 0.25f},
                                               {-0.8f, 0.25f}});
             // Two sound waves around the speaker's front edge, each opening 0.8 radians, about 46
             // degrees, above and below the horizontal.
             return Union(speaker, Union(Arc(p, {0.05f, 0}, 0.35f, 0.12f, -0.8f, 0.8f),
                                         Arc(p, {0.05f, 0}, 0.65f, 0.12f, -0.8f, 0.8f)));
         }},
        {"music",
         [](glm::vec2 p) {
             const float heads = Union(Circle(p, {-0.45f, -0.55f}, 0.22f), Circle(p, {0.45f, -0.4f}, 0.22f));
             // Both stems are 1.2 long and start at the height of their note head's centre. The
             // right head is 0.15 higher, and the beam climbs by the same 0.15.
             const float stems =
                 Union(Box(p, {-0.27f, 0.05f}, {0.06f, 0.6f}), Box(p, {0.63f, 0.2f}, {0.06f, 0.6f}));
             return Union(Union(heads, stems), Segment(p, {-0.27f, 0.62f}, {0.63f, 0.77f}, 0.2f));
         }},
        {"nitro",
         [](glm::vec2 p) {
             const float outer = Union(Circle(p, {0, -0.3f}, 0.52f),
                                       Polygon(p, {{-0.5f, -0.15f}, {0.05f, 0.95f}, {0.5f, -0.15f}}));
             const float inner = Union(Circle(p, {0, -0.38f}, 0.24f),
                                       Polygon(p, {{-0.24f, -0.32f}, {0.0f, 0.25f}, {0.24f, -0.32f}}));
             // The smaller flame is cut out of the larger one, which leaves a hollow core.
             return Cut(outer, inner);
         }},
        {"brake",
         [](glm::vec2 p) {
             float d = Box(p, {0, 0}, {0.7f, 0.5f}, 0.14f);
             // Three slots at y -0.27, 0 and 0.27, each 0.09 high.
             for (int i = -1; i <= 1; ++i) d = Cut(d, Box(p, {0, i * 0.27f}, {0.5f, 0.045f}));
             return d;
         }},
        {"gas",
         [](glm::vec2 p) {
             float d = Box(p, {0, 0}, {0.42f, 0.78f}, 0.14f);
             // Five slots from y -0.54 to 0.54, at the brake's spacing; the taller, narrower plate
             // tells the two pedals apart.
             for (int i = -2; i <= 2; ++i) d = Cut(d, Box(p, {0, i * 0.27f}, {0.26f, 0.045f}));
             return d;
         }},
        {"steering",
         [](glm::vec2 p) {
             float d = Union(Ring(p, {0, 0}, 0.78f, 0.18f), Circle(p, {0, 0}, 0.2f));
             d = Union(d, Segment(p, {-0.75f, 0.05f}, {0.75f, 0.05f}, 0.16f));
             return Union(d, Segment(p, {0, 0}, {0, -0.75f}, 0.16f));
         }},
        {"gift",
         [](glm::vec2 p) {
             const float box = Union(Box(p, {0, -0.35f}, {0.62f, 0.45f}), Box(p, {0, 0.22f}, {0.72f, 0.14f}));
             const float ribbon =
                 Union(Box(p, {0, -0.15f}, {0.09f, 0.7f}), Box(p, {0, 0.22f}, {0.75f, 0.045f}));
             const float bow =
                 Union(Ring(p, {-0.22f, 0.52f}, 0.17f, 0.1f), Ring(p, {0.22f, 0.52f}, 0.17f, 0.1f));
             // The ribbon is cut out so that it shows as gaps in the box. The bow is joined
             // afterwards, because the ribbon reaches y 0.55 and would otherwise cut into it.
             return Union(Cut(box, ribbon), bow);
         }},
        {"trophy",
         [](glm::vec2 p) {
             const float cup = Union(Box(p, {0, 0.58f}, {0.5f, 0.12f}), Circle(p, {0, 0.45f}, 0.5f));
             // The larger of two distances keeps only what lies inside both. Here that trims the
             // circle, which reaches y 0.95, to a flat rim at 0.7.
             const float bowl = std::max(cup, p.y - 0.7f);
             const float handles =
                 Union(Ring(p, {-0.52f, 0.35f}, 0.2f, 0.1f), Ring(p, {0.52f, 0.35f}, 0.2f, 0.1f));
             const float stem =
                 Union(Box(p, {0, -0.3f}, {0.1f, 0.3f}), Box(p, {0, -0.72f}, {0.4f, 0.12f}, 0.04f));
             // The same trick keeps only the part of the handles above y 0.15.
             return Union(Union(bowl, std::max(handles, -p.y + 0.15f)), stem);
         }},
        {"heart",
         [](glm::vec2 p) {
             const float lobes = Union(Circle(p, {-0.36f, 0.22f}, 0.42f), Circle(p, {0.36f, 0.22f}, 0.42f));
             // The triangle's top edge lies within the lobes and fills the space between them down
             // to the point.
             return Union(lobes, Polygon(p, {{-0.75f, 0.08f}, {0.75f, 0.08f}, {0, -0.8f}}));
         }},
        {"cart",
         [](glm::vec2 p) {
             const float basket =
                 Polygon(p, {{-0.6f, 0.45f}, {0.8f, 0.45f}, {0.62f, -0.2f}, {-0.45f, -0.2f}});
             const float handle = Segment(p, {-0.6f, 0.45f}, {-0.85f, 0.7f}, 0.12f);
             const float wheels = Union(Circle(p, {-0.3f, -0.55f}, 0.15f), Circle(p, {0.5f, -0.55f}, 0.15f));
             return Union(Union(basket, handle), wheels);
         }},
        {"video",
         [](glm::vec2 p) {
             return Cut(Box(p, {0, 0}, {0.85f, 0.62f}, 0.18f),
                        Polygon(p, {{-0.22f, 0.32f}, {0.36f, 0}, {-0.22f, -0.32f}}));
         }},
        {"flag",
         [](glm::vec2 p) {
             float d = Box(p, {-0.72f, -0.05f}, {0.06f, 0.85f});
             for (int i = 0; i < 4; ++i)
                 for (int j = 0; j < 3; ++j)
                     if ((i + j) % 2 == 0)
                         d = Union(d, Box(p, {-0.5f + i * 0.36f, 0.58f - j * 0.3f}, {0.18f, 0.15f}));
             return d;
         }},
        {"car",
         [](glm::vec2 p) {
             const float body = Box(p, {0, -0.15f}, {0.85f, 0.22f}, 0.12f);
             // The cabin's base at y 0.05 dips under the body's top at 0.07, so no line shows
             // between them.
             const float cabin = Polygon(p, {{-0.5f, 0.05f}, {-0.28f, 0.42f}, {0.3f, 0.42f}, {0.55f, 0.05f}});
             const float wheels = Union(Circle(p, {-0.48f, -0.42f}, 0.2f), Circle(p, {0.48f, -0.42f}, 0.2f));
             return Union(Union(body, cabin), wheels);
         }},
        {"clock",
         [](glm::vec2 p) {
             const float hands =
                 Union(Segment(p, {0, 0}, {0, 0.5f}, 0.13f), Segment(p, {0, 0}, {0.36f, -0.1f}, 0.13f));
             return Union(Ring(p, {0, 0}, 0.8f, 0.16f), hands);
         }},
        {"info",
         [](glm::vec2 p) {
             const float mark =
                 Union(Circle(p, {0, 0.42f}, 0.12f), Box(p, {0, -0.18f}, {0.1f, 0.34f}, 0.03f));
             return Cut(Circle(p, {0, 0}, 0.95f), mark);
         }},
        {"exclamation",
         [](glm::vec2 p) {
             const float mark =
                 Union(Circle(p, {0, -0.5f}, 0.12f), Segment(p, {0, -0.15f}, {0, 0.55f}, 0.2f));
             // The triangle is grown by 0.04 before the mark is cut, so the mark keeps its size.
             return Cut(Polygon(p, {{-0.95f, -0.8f}, {0.95f, -0.8f}, {0, 0.9f}}) - 0.04f, mark);
         }},
        {"hand",
         [](glm::vec2 p) {
             const float finger = Segment(p, {-0.05f, 0.05f}, {-0.05f, 0.75f}, 0.26f);
             const float palm = Box(p, {0.12f, -0.38f}, {0.42f, 0.42f}, 0.2f);
             const float knuckles = Union(Segment(p, {0.2f, 0}, {0.2f, 0.2f}, 0.24f),
                                          Segment(p, {0.44f, -0.05f}, {0.44f, 0.1f}, 0.22f));
             return Union(Union(finger, palm), knuckles);
         }},
        {"plus",
         [](glm::vec2 p) {
             // The horizontal bar has the same measurements as the minus icon below, so the two
             // match as a pair.
             return Union(Box(p, {0, 0}, {0.7f, 0.14f}, 0.05f), Box(p, {0, 0}, {0.14f, 0.7f}, 0.05f));
         }},
        {"minus",
         [](glm::vec2 p) {
             return Box(p, {0, 0}, {0.7f, 0.14f}, 0.05f);
         }},
        {"share",
         [](glm::vec2 p) {
             float d = Union(Circle(p, {0.5f, 0.5f}, 0.22f), Circle(p, {0.5f, -0.5f}, 0.22f));
             d = Union(d, Circle(p, {-0.5f, 0}, 0.22f));
             // One line through the left dot links all three.
             return Union(d, Polyline(p, {{0.5f, 0.5f}, {-0.5f, 0}, {0.5f, -0.5f}}, 0.1f));
         }},
    };
    for (const auto& entry : icons) {
        // The copy is captured by value because the table is gone once this function returns,
        // while the sprite library may keep the lambda. `icon` is a constant and needs no capture.
        const Sdf sdf = entry.second;
        sprites.AddDrawn(entry.first, [sdf] { return Render(icon, icon, sdf); });
    }
}

}  // namespace highwire
