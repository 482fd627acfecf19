/*
 * Computes signed distances, negative inside a shape, and turns them into pixels. Render evaluates
 * a caller's function at each pixel centre; that function can combine the primitives with Union,
 * Cut and Rotate, and its distance becomes alpha. Nothing here keeps state, so a result depends
 * only on the arguments.
 */
#include "engine/render/sdf_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

namespace hw::sdf {

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}
// `half` includes the rounding: the box is shrunk by `round`, measured, then grown back. Keep
// `round` within the smaller half extent.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round) {
    const glm::vec2 d = glm::abs(p - c) - half + round;
    return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// Clamping the projection to the segment gives round ends. The end points must differ, because
// their squared distance is a divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}
// Fewer than two points give 1e9, which is far outside.
float Polyline(glm::vec2 p, std::initializer_list<glm::vec2> pts, float width) {
    float d = 1e9f;
    const glm::vec2* prev = nullptr;
    for (const auto& q : pts) {
        if (prev) d = std::min(d, Segment(p, *prev, q, width));
        prev = &q;
    }
    return d;
}
// Signed distance to a simple polygon (any winding).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Distances stay squared until the single root at the end. At least one vertex is needed.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
        // inside. The half-open y range keeps a shared vertex from counting twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Ring(glm::vec2 p, glm::vec2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width * 0.5f;
}
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
float Arc(glm::vec2 p, glm::vec2 c, float r, float width, float a0, float a1) {
    const glm::vec2 q = p - c;
    // The angle is only raised, by whole turns, so arcs may cross the atan2 seam: with a0 = 3 and
    // a1 = 4, -3 becomes 3.28 and is inside.
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += glm::two_pi<float>();
    if (a <= a1) return Ring(p, c, r, width);
    // Beyond the sweep the nearer end point counts, giving round caps.
    const glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;
}
float Union(float a, float b) {
    return std::min(a, b);
}
// Negating b turns it inside out, so what remains is a without b.
float Cut(float a, float b) {
    return std::max(a, -b);
}
// Turns the point clockwise, so a shape measured at the result appears turned counter-clockwise by
// a.
glm::vec2 Rotate(glm::vec2 p, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

// Outer and inner vertices alternate from the top; five points give ten vertices 36 degrees apart.
std::vector<glm::vec2> Star(int points, float outer, float inner, glm::vec2 c) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a =
            glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

// Draws a shape into a white image whose alpha is the anti-aliased coverage.
ImageData Render(int width, int height, const Sdf& sdf) {
    ImageData img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<size_t>(width * height * 4), 255);
    const float unit = 2.0f / static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // sprite units: the shorter side spans -1..1, y up
            const glm::vec2 p{(static_cast<float>(x) + 0.5f - width * 0.5f) * unit,
                              (height * 0.5f - static_cast<float>(y) - 0.5f) * unit};
            // Dividing by `unit` gives pixels: an edge through the pixel centre yields 0.5, and
            // half a pixel inside yields 1.
            const float a = std::clamp(0.5f - sdf(p) / unit, 0.0f, 1.0f);
            img.rgba[static_cast<size_t>((y * width + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    return img;
}

// Alpha runs from 255 in the first row to 0 in the last; the max keeps a single row from dividing
// by zero.
ImageData VerticalGradient(int h) {
    ImageData img;
    img.width = 4;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(4 * h * 4), 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 4; ++x)
            img.rgba[static_cast<size_t>((y * 4 + x) * 4 + 3)] =
                static_cast<std::uint8_t>(255 - y * 255 / std::max(h - 1, 1));
    return img;
}

}  // namespace hw::sdf
