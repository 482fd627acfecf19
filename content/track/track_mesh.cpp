/*
 * Turns the sampled course into drawn decks, collision decks and support pillars. Decks are made
 * per piece by joining each sample frame of its span to the next, while the pillars of the whole
 * course share one mesh. Drawn and collision decks take their width, surface strips and open ends
 * from the same helpers, so a change of shape there reaches both what is seen and what wheels
 * touch. A piece index refers to the same piece in the level and in the layout.
 */
#include "content/track/track_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/mesh_builder.h"

namespace highwire {

namespace {

// A quad whose front faces `facing`, whatever order its corners come in.
void QuadFacing(hw::MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec4 color,
                glm::vec3 facing) {
    // The cross product is the normal that the corner order gives; if it points away from
    // `facing`, swapping p1 and p3 walks the outline the other way. Corners (0,0,0), (1,0,0),
    // (1,0,1) give a normal of (0,-1,0), so facing up reverses them. The corners must follow the
    // outline in one direction or the other, and `facing` needs no unit length since just the sign
    // counts.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), facing) < 0.0f)
        b.Quad(p0, p3, p2, p1, color);
    else
        b.Quad(p0, p1, p2, p3, color);
}

// The driving surface between two samples, in strips under a metre wide: a wide, short quad whose
// ends are banked differently folds along its diagonal into a ridge that wheels feel.
void DeckStrips(hw::MeshBuilder& b, const TrackFrame& a, const TrackFrame& c, float from, float to,
                glm::vec4 color, glm::vec3 up) {
    // Rounding up keeps a strip at 0.8 m or less: a span of 11 m gives 13.75, so 14 strips of
    // about 0.79 m. The lower limit of 1 avoids a division by zero on an empty span.
    const int strips = std::max(1, static_cast<int>(std::ceil((to - from) / 0.8f)));
    for (int k = 0; k < strips; ++k) {
        // Both edges come from the same formula, so one strip's x1 is the next one's x0 and no
        // crack opens between them.
        const float x0 = from + (to - from) * k / strips, x1 = from + (to - from) * (k + 1) / strips;
        QuadFacing(b, a.Point(x0), c.Point(x0), c.Point(x1), a.Point(x1), color, up);
    }
}

float PieceWidth(const LevelData& level, size_t piece) {
    const float w = level.pieces[piece].width;
    return w > 0 ? w : level.width;
}

// True where no deck adjoins the start of this piece, so its end face would show. The test for
// piece 0 must come first, as the unsigned index would wrap below zero.
bool OpenBefore(const LevelData& level, size_t piece) {
    return piece == 0 || !IsSurface(level.pieces[piece - 1].type);
}
bool OpenAfter(const LevelData& level, size_t piece) {
    return piece + 1 >= level.pieces.size() || !IsSurface(level.pieces[piece + 1].type);
}

glm::vec4 Shade(glm::vec4 c, float f) {
    return glm::vec4(glm::vec3(c) * f, c.a);
}

}  // namespace

TrackPalette PaletteFor(int levelNumber) {
    static constexpr glm::vec3 Sides[] = {
        {0.15f, 0.55f, 0.90f}, {0.95f, 0.45f, 0.15f}, {0.55f, 0.30f, 0.85f}, {0.15f, 0.75f, 0.65f},
        {0.90f, 0.25f, 0.45f}, {0.95f, 0.75f, 0.15f}, {0.30f, 0.45f, 0.95f}, {0.40f, 0.80f, 0.25f},
        {0.85f, 0.35f, 0.85f}, {0.20f, 0.65f, 0.95f}, {0.95f, 0.35f, 0.20f}, {0.60f, 0.60f, 0.70f},
    };
    static constexpr glm::vec3 Grounds[] = {
        {0.32f, 0.62f, 0.30f}, {0.80f, 0.68f, 0.45f}, {0.20f, 0.45f, 0.70f}, {0.35f, 0.55f, 0.30f},
        {0.75f, 0.55f, 0.40f}, {0.25f, 0.50f, 0.75f}, {0.30f, 0.58f, 0.34f}, {0.82f, 0.72f, 0.50f},
        {0.22f, 0.40f, 0.65f}, {0.38f, 0.60f, 0.32f}, {0.70f, 0.50f, 0.35f}, {0.18f, 0.30f, 0.55f},
    };
    TrackPalette p;
    // The second remainder handles numbers below 1, for which C++ gives a negative first one:
    // level 13 maps to 0 and level 0 to 11.
    const int i = ((levelNumber - 1) % 12 + 12) % 12;
    p.side = glm::vec4(Sides[i], 1.0f);
    // The underside is the side colour at 45 percent. Fields not set here keep whatever
    // TrackPalette starts them with.
    p.under = glm::vec4(Sides[i] * 0.45f, 1.0f);
    p.ground = glm::vec4(Grounds[i], 1.0f);
    return p;
}

hw::MeshPtr DeckMesh(const CourseLayout& course, const LevelData& level, size_t piece,
                     const TrackPalette& palette) {
    hw::MeshBuilder b;
    const PieceSpan& span = course.pieces[piece];
    const LevelPiece& data = level.pieces[piece];
    const float w = PieceWidth(level, piece);
    const float half = w * 0.5f;
    const glm::vec4 deck = data.type == PieceType::Ramp      ? palette.ramp
                           : data.type == PieceType::Landing ? palette.landing
                                                             : palette.deck;
    // Marks sit a little above the deck so they never fight with it for the same depth.
    const float lift = 0.02f;
    // `last` is the index of the final sample, not one past it, so i + 1 stays within the span.
    for (size_t i = span.first; i < span.last; ++i) {
        const TrackFrame& a = course.samples[i];
        const TrackFrame& c = course.samples[i + 1];
        // Kerb colour changes every 3 m of distance, judged at the middle of the segment: 4.5 m
        // falls in band 1 and takes kerbB. A segment has one colour, so a band's edge falls on a
        // sample.
        const float mid = (a.distance + c.distance) * 0.5f;
        const glm::vec4 kerb =
            static_cast<int>(std::floor(mid / 3.0f)) % 2 == 0 ? palette.kerbA : palette.kerbB;
        const glm::vec3 up = glm::normalize(a.up + c.up);
        // Deck between the kerbs, then the kerbs.
        DeckStrips(b, a, c, -half + KerbWidth, half - KerbWidth, deck, up);
        QuadFacing(b, a.Point(-half, lift), c.Point(-half, lift), c.Point(-half + KerbWidth, lift),
                   a.Point(-half + KerbWidth, lift), kerb, up);
        QuadFacing(b, a.Point(half - KerbWidth, lift), c.Point(half - KerbWidth, lift), c.Point(half, lift),
                   a.Point(half, lift), kerb, up);
        // Sides and underside.
        QuadFacing(b, a.Point(-half), c.Point(-half), c.Point(-half, -DeckThickness),
                   a.Point(-half, -DeckThickness), palette.side, -a.right);
        QuadFacing(b, a.Point(half), c.Point(half), c.Point(half, -DeckThickness),
                   a.Point(half, -DeckThickness), palette.side, a.right);
        QuadFacing(b, a.Point(-half, -DeckThickness), c.Point(-half, -DeckThickness),
                   c.Point(half, -DeckThickness), a.Point(half, -DeckThickness), palette.under, -up);
    }
    // Centre dashes and arrows, placed by distance along the piece.
    const float length = course.samples[span.last].distance - course.samples[span.first].distance;
    // Dashes are 3 m long and start every 8 m, and one that would reach the end is left out: a 20
    // m piece has them at 2 and 10 m.
    for (float s = 2.0f; s + 3.0f < length; s += 8.0f) {
        const TrackFrame f0 = course.FrameAt(piece, s);
        const TrackFrame f1 = course.FrameAt(piece, s + 3.0f);
        QuadFacing(b, f0.Point(-0.15f, lift), f1.Point(-0.15f, lift), f1.Point(0.15f, lift),
                   f0.Point(0.15f, lift), palette.kerbB, f0.up);
    }
    if (data.type != PieceType::Start && data.type != PieceType::Finish) {
        const glm::vec4 arrow = data.type == PieceType::Ramp ? Shade(palette.deck, 0.6f) : palette.arrow;
        for (float s = 6.0f; s + 3.0f < length; s += 24.0f)
            for (float x : {-half * 0.5f, half * 0.5f}) {
                // One frame serves the whole chevron, so it is flat. Twice the lift puts it above
                // the kerbs and dashes, which use a single lift.
                const TrackFrame f = course.FrameAt(piece, s);
                // A chevron pointing ahead: two slanted bars meeting at the tip.
                const glm::vec3 tip = f.Point(x, lift * 2, 1.6f);
                const glm::vec3 l0 = f.Point(x - 1.2f, lift * 2, 0.0f),
                                l1 = f.Point(x - 0.7f, lift * 2, 0.0f);
                const glm::vec3 r0 = f.Point(x + 1.2f, lift * 2, 0.0f),
                                r1 = f.Point(x + 0.7f, lift * 2, 0.0f);
                const glm::vec3 inner = f.Point(x, lift * 2, 0.9f);
                QuadFacing(b, l0, tip, inner, l1, arrow, f.up);
                QuadFacing(b, r1, inner, tip, r0, arrow, f.up);
            }
    }
    if (data.type == PieceType::Start) {
        // Grid boxes for the three cars.
        const TrackFrame f = course.FrameAt(piece, 5.0f);
        for (float x : {-w * 0.25f, 0.0f, w * 0.25f}) {
            QuadFacing(b, f.Point(x - 1.3f, lift, -0.15f), f.Point(x - 1.3f, lift, 0.15f),
                       f.Point(x + 1.3f, lift, 0.15f), f.Point(x + 1.3f, lift, -0.15f), palette.kerbB, f.up);
        }
    }
    if (data.type == PieceType::Finish) {
        // The chequered line across the deck.
        const TrackFrame f = course.FrameAt(piece, 0.0f);
        // The count is rounded down and the squares widened to fill the deck: 11.5 m gives 11
        // squares of about 1.05 m. Below 1 m the count is 0 and the loop, with its division, does
        // not run.
        const int squares = static_cast<int>(w / 1.0f);
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < squares; ++i) {
                const float x0 = -half + i * (w / squares), x1 = x0 + w / squares;
                const glm::vec4 c = (i + row) % 2 == 0 ? palette.kerbB : glm::vec4(0.05f, 0.05f, 0.05f, 1.0f);
                QuadFacing(b, f.Point(x0, lift * 3, row * 1.0f), f.Point(x0, lift * 3, row * 1.0f + 1.0f),
                           f.Point(x1, lift * 3, row * 1.0f + 1.0f), f.Point(x1, lift * 3, row * 1.0f), c,
                           f.up);
            }
    }
    // End faces are built just where no deck adjoins; at a seam the neighbour would hide them.
    if (OpenBefore(level, piece)) {
        const TrackFrame& f = span.begin;
        QuadFacing(b, f.Point(-half), f.Point(half), f.Point(half, -DeckThickness),
                   f.Point(-half, -DeckThickness), palette.side, -f.forward);
    }
    if (OpenAfter(level, piece)) {
        const TrackFrame& f = span.end;
        QuadFacing(b, f.Point(-half), f.Point(half), f.Point(half, -DeckThickness),
                   f.Point(-half, -DeckThickness), palette.side, f.forward);
    }
    return b.Build("Deck " + std::to_string(piece));
}

// The shape wheels and bodies meet: the deck as one surface across its full width, its sides and
// its open ends. Kerbs and marks add no height here, and there is no underside.
hw::MeshPtr DeckCollisionMesh(const CourseLayout& course, const LevelData& level, size_t piece) {
    hw::MeshBuilder b;
    const PieceSpan& span = course.pieces[piece];
    const float half = PieceWidth(level, piece) * 0.5f;
    const glm::vec4 white(1.0f);
    // Joined pieces overlap a little, so a wheel's ray exactly on the seam still finds a deck.
    constexpr float Overlap = 0.05f;
    for (size_t i = span.first; i < span.last; ++i) {
        // Copies, because the ends may be moved below while the course's samples must stay as they
        // are.
        TrackFrame a = course.samples[i];
        TrackFrame c = course.samples[i + 1];
        // Each joined piece reaches 0.05 m past the seam, so two neighbours overlap by 0.1 m. An
        // open end is not moved, which keeps it in line with the end face built from the span's
        // own frame below.
        if (i == span.first && !OpenBefore(level, piece)) a.position -= a.forward * Overlap;
        if (i + 1 == span.last && !OpenAfter(level, piece)) c.position += c.forward * Overlap;
        // The sum of the two up vectors is enough, as QuadFacing looks at its direction and not
        // its length.
        DeckStrips(b, a, c, -half, half, white, a.up + c.up);
        QuadFacing(b, a.Point(-half), c.Point(-half), c.Point(-half, -DeckThickness),
                   a.Point(-half, -DeckThickness), white, -a.right);
        QuadFacing(b, a.Point(half), c.Point(half), c.Point(half, -DeckThickness),
                   a.Point(half, -DeckThickness), white, a.right);
    }
    if (OpenBefore(level, piece)) {
        const TrackFrame& f = span.begin;
        QuadFacing(b, f.Point(-half), f.Point(half), f.Point(half, -DeckThickness),
                   f.Point(-half, -DeckThickness), white, -f.forward);
    }
    if (OpenAfter(level, piece)) {
        const TrackFrame& f = span.end;
        QuadFacing(b, f.Point(-half), f.Point(half), f.Point(half, -DeckThickness),
                   f.Point(-half, -DeckThickness), white, f.forward);
    }
    return b.Build("DeckCollider " + std::to_string(piece));
}

hw::MeshPtr SupportsMesh(const CourseLayout& course, const LevelData& level, float groundHeight,
                         const TrackPalette& palette) {
    hw::MeshBuilder b;
    for (size_t p = 0; p < course.pieces.size(); ++p) {
        if (!IsSurface(level.pieces[p].type)) continue;
        const PieceSpan& span = course.pieces[p];
        const float length = course.samples[span.last].distance - course.samples[span.first].distance;
        const float half = PieceWidth(level, p) * 0.5f;
        // Starting at the middle of a piece shorter than 12 m gives even a short deck a pair: 8 m
        // has one at 4 m, and 100 m has them at 6, 42 and 78 m.
        for (float s = std::min(6.0f, length * 0.5f); s < length; s += 36.0f) {
            const TrackFrame f = course.FrameAt(p, s).Level();
            for (float x : {-half * 0.6f, half * 0.6f}) {
                const glm::vec3 top = f.Point(x, -DeckThickness);
                const float height = top.y - groundHeight;
                // Also skips decks at or below the ground, where the height would be zero or
                // negative.
                if (height <= 0.5f) continue;
                // A box is placed by its centre, hence half the height: a top at 30 m over ground
                // at 0 gives a 30 m pillar centred at 15 m.
                b.Box(glm::vec3(top.x, groundHeight + height * 0.5f, top.z), glm::vec3(1.2f, height, 1.2f),
                      palette.pillar, f.rotation());
            }
        }
    }
    return b.Build("Supports");
}

}  // namespace highwire
