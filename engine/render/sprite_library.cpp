#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/log.h"

namespace hw {

namespace {

using Sdf = std::function<float(glm::vec2)>;  // signed distance in sprite units (-1..1), inside < 0

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0) {
    const glm::vec2 d = glm::abs(p - c) - half + round;
    return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}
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
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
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
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += glm::two_pi<float>();
    if (a <= a1) return Ring(p, c, r, width);
    const glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;
}
float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}
glm::vec2 Rotate(glm::vec2 p, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

std::vector<glm::vec2> Star(int points, float outer, float inner, glm::vec2 c = {0, 0}) {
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
            const float a = std::clamp(0.5f - sdf(p) / unit, 0.0f, 1.0f);
            img.rgba[static_cast<size_t>((y * width + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    return img;
}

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

}  // namespace

SpriteLibrary::SpriteLibrary() {
    const int icon = 96;
    Add("", Render(4, 4, [](glm::vec2) { return -1.0f; }));
    Add("white", Render(4, 4, [](glm::vec2) { return -1.0f; }));
    // Sliced shapes: a corner radius in pixels equals the border.
    Add("rounded", Render(64, 64, [](glm::vec2 p) { return Box(p, {0, 0}, {1, 1}, 0.75f); }), glm::vec4(24));
    Add("rounded_small",
        Render(32, 32,
               [](glm::vec2 p) {
                   return Box(p, {0, 0}, {1, 1}, 0.6f);
               }),
        glm::vec4(10));
    Add("pill", Render(64, 64, [](glm::vec2 p) { return Box(p, {0, 0}, {1, 1}, 1.0f); }), glm::vec4(31));
    Add("rounded_outline",
        Render(64, 64,
               [](glm::vec2 p) {
                   return std::abs(Box(p, {0, 0}, {0.94f, 0.94f}, 0.7f)) - 0.06f;
               }),
        glm::vec4(26));
    Add("gradient", VerticalGradient(64));
    Add("circle", Render(icon, icon, [](glm::vec2 p) { return Circle(p, {0, 0}, 0.97f); }));
    Add("ring", Render(icon, icon, [](glm::vec2 p) { return Ring(p, {0, 0}, 0.88f, 0.16f); }));
    Add("soft_circle", [&] {
        ImageData img = Render(icon, icon, [](glm::vec2 p) { return Circle(p, {0, 0}, 1.0f); });
        for (int y = 0; y < icon; ++y)
            for (int x = 0; x < icon; ++x) {
                const float dx = (x + 0.5f) / icon * 2 - 1, dy = (y + 0.5f) / icon * 2 - 1;
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                img.rgba[static_cast<size_t>((y * icon + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(a * a * 255);
            }
        return img;
    }());

    const std::vector<std::pair<const char*, Sdf>> icons = {
        {"arrow_left",
         [](glm::vec2 p) {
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
             return Polygon(p, {{0.55f, 0.75f}, {-0.65f, 0}, {0.55f, -0.75f}}) - 0.05f;
         }},
        {"triangle_right",
         [](glm::vec2 p) {
             return Polygon(p, {{-0.55f, 0.75f}, {0.65f, 0}, {-0.55f, -0.75f}}) - 0.05f;
         }},
        {"play",
         [](glm::vec2 p) {
             return Polygon(p, {{-0.45f, 0.7f}, {0.7f, 0}, {-0.45f, -0.7f}}) - 0.06f;
         }},
        {"pause",
         [](glm::vec2 p) {
             return Union(Box(p, {-0.32f, 0}, {0.16f, 0.62f}, 0.06f),
                          Box(p, {0.32f, 0}, {0.16f, 0.62f}, 0.06f));
         }},
        {"star",
         [](glm::vec2 p) {
             return Polygon(p, Star(5, 0.98f, 0.42f, {0, -0.06f})) - 0.02f;
         }},
        {"coin",
         [](glm::vec2 p) {
             const float body = Cut(Circle(p, {0, 0}, 0.92f), Ring(p, {0, 0}, 0.66f, 0.08f));
             return Cut(body, Box(p, {0, 0}, {0.1f, 0.36f}, 0.05f));
         }},
        {"lock",
         [](glm::vec2 p) {
             const float body = Box(p, {0, -0.3f}, {0.62f, 0.48f}, 0.1f);
             const float shackle = Cut(Ring(p, {0, 0.22f}, 0.38f, 0.16f), Box(p, {0, -0.2f}, {1, 0.42f}));
             const float hole = Union(Circle(p, {0, -0.22f}, 0.12f), Box(p, {0, -0.42f}, {0.05f, 0.18f}));
             return Cut(Union(body, shackle), hole);
         }},
        {"gear",
         [](glm::vec2 p) {
             float d = Circle(p, {0, 0}, 0.6f);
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
             return Cut(house, Box(p, {0, -0.5f}, {0.18f, 0.3f}));
         }},
        {"restart",
         [](glm::vec2 p) {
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
             return Union(speaker, Union(Arc(p, {0.05f, 0}, 0.35f, 0.12f, -0.8f, 0.8f),
                                         Arc(p, {0.05f, 0}, 0.65f, 0.12f, -0.8f, 0.8f)));
         }},
        {"music",
         [](glm::vec2 p) {
             const float heads = Union(Circle(p, {-0.45f, -0.55f}, 0.22f), Circle(p, {0.45f, -0.4f}, 0.22f));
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
             return Cut(outer, inner);
         }},
        {"brake",
         [](glm::vec2 p) {
             float d = Box(p, {0, 0}, {0.7f, 0.5f}, 0.14f);
             for (int i = -1; i <= 1; ++i) d = Cut(d, Box(p, {0, i * 0.27f}, {0.5f, 0.045f}));
             return d;
         }},
        {"gas",
         [](glm::vec2 p) {
             float d = Box(p, {0, 0}, {0.42f, 0.78f}, 0.14f);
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
             return Union(Cut(box, ribbon), bow);
         }},
        {"trophy",
         [](glm::vec2 p) {
             const float cup = Union(Box(p, {0, 0.58f}, {0.5f, 0.12f}), Circle(p, {0, 0.45f}, 0.5f));
             const float bowl = std::max(cup, p.y - 0.7f);
             const float handles =
                 Union(Ring(p, {-0.52f, 0.35f}, 0.2f, 0.1f), Ring(p, {0.52f, 0.35f}, 0.2f, 0.1f));
             const float stem =
                 Union(Box(p, {0, -0.3f}, {0.1f, 0.3f}), Box(p, {0, -0.72f}, {0.4f, 0.12f}, 0.04f));
             return Union(Union(bowl, std::max(handles, -p.y + 0.15f)), stem);
         }},
        {"heart",
         [](glm::vec2 p) {
             const float lobes = Union(Circle(p, {-0.36f, 0.22f}, 0.42f), Circle(p, {0.36f, 0.22f}, 0.42f));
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
             return Union(d, Polyline(p, {{0.5f, 0.5f}, {-0.5f, 0}, {0.5f, -0.5f}}, 0.1f));
         }},
    };
    for (const auto& [name, sdf] : icons) Add(name, Render(icon, icon, sdf));
}

void SpriteLibrary::Add(const std::string& name, const ImageData& image, glm::vec4 border) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width * image.height * 4)) {
        LogWarning("Sprite " + name + " has no pixels; not added");
        return;
    }
    images_[name] = Entry{image, border};
    dirty_ = true;
}

void SpriteLibrary::Pack() {
    // Shelf packing, tallest first, with a two-pixel gutter against bleeding under filtering.
    std::vector<const std::pair<const std::string, Entry>*> order;
    for (const auto& e : images_) order.push_back(&e);
    std::sort(order.begin(), order.end(),
              [](auto* a, auto* b) { return a->second.image.height > b->second.image.height; });
    const int gutter = 2;
    int width = 512;
    for (auto* e : order) width = std::max(width, e->second.image.width + 2 * gutter);
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        std::map<std::string, glm::ivec2> at;
        for (auto* e : order) {
            const int w = e->second.image.width + 2 * gutter, h = e->second.image.height + 2 * gutter;
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            at[e->first] = {x + gutter, y + gutter};
            x += w;
            shelf = std::max(shelf, h);
        }
        const int height = y + shelf;
        if (height > width) {
            width *= 2;
            continue;
        }
        atlas_.width = width;
        atlas_.height = width;
        atlas_.rgba.assign(static_cast<size_t>(width * width * 4), 0);
        sprites_.clear();
        for (auto* e : order) {
            const ImageData& img = e->second.image;
            const glm::ivec2 o = at[e->first];
            // Copy with the edge pixels repeated into the gutter.
            for (int yy = -gutter; yy < img.height + gutter; ++yy) {
                for (int xx = -gutter; xx < img.width + gutter; ++xx) {
                    const int sx = std::clamp(xx, 0, img.width - 1), sy = std::clamp(yy, 0, img.height - 1);
                    const size_t src = static_cast<size_t>((sy * img.width + sx) * 4);
                    // Atlas rows run bottom-up so that v grows upwards like canvas y.
                    const int ay = width - 1 - (o.y + yy);
                    const size_t dst = static_cast<size_t>((ay * width + o.x + xx) * 4);
                    std::copy_n(&img.rgba[src], 4, &atlas_.rgba[dst]);
                }
            }
            Sprite s;
            const float fw = static_cast<float>(width);
            s.uv = {o.x / fw, (width - o.y - img.height) / fw, (o.x + img.width) / fw, (width - o.y) / fw};
            s.border = e->second.border;
            s.size = {img.width, img.height};
            sprites_[e->first] = s;
        }
        atlas_.version++;
        dirty_ = false;
        return;
    }
}

const Sprite& SpriteLibrary::Find(const std::string& name) {
    if (dirty_) Pack();
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    if (warned_.insert(name).second)
        LogWarning("No sprite named \"" + name + "\"; drawn as a plain rectangle");
    return sprites_.at("");
}

const ImageData& SpriteLibrary::atlas() {
    if (dirty_) Pack();
    return atlas_;
}

std::set<std::string> SpriteLibrary::names() const {
    std::set<std::string> out;
    for (const auto& e : images_) out.insert(e.first);
    return out;
}

SpriteLibrary& SpriteLibrary::Of(Engine& engine) {
    if (auto* s = engine.GetService<SpriteLibrary>()) return *s;
    engine.SetService(std::make_shared<SpriteLibrary>());
    return *engine.GetService<SpriteLibrary>();
}

}  // namespace hw
