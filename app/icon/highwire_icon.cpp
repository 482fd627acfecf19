// Draws the game's icon at the sizes desktop environments ask for: a red car leaping from a ramp
// across a sunset sky. Run by the build; writes highwire-SIZE.png into the folder it is given.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <glm/glm.hpp>

#include "engine/render/sdf_shapes.h"

namespace {

using namespace hw::sdf;

// The shape gives a signed distance, negative inside, which WriteIcon turns into coverage; the
// paint is asked only where that coverage is above zero.
struct Layer {
    Sdf shape;
    std::function<glm::vec4(glm::vec2)> paint;  // straight colour at a point (sprite units, y up)
};

glm::vec4 Solid(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Lists the picture from back to front in a square from -1 to 1 on both axes, so moving an entry
// changes what hides what.
std::vector<Layer> IconLayers() {
    const auto tile = [](glm::vec2 p) { return Box(p, {0, 0}, {0.96f, 0.96f}, 0.34f); };
    const auto sky = [](glm::vec2 p) {
        // Runs from 0 at the bottom edge to 1 at the top, so the sky goes from orange to blue; at
        // y = 0 it is an even mix.
        const float t = std::clamp((p.y + 1.0f) * 0.5f, 0.0f, 1.0f);
        return glm::vec4(glm::mix(glm::vec3(1.0f, 0.55f, 0.2f), glm::vec3(0.22f, 0.45f, 0.95f), t), 1.0f);
    };
    const auto sun = [](glm::vec2 p) { return Circle(p, {0.42f, 0.38f}, 0.2f); };
    const auto ramp = [](glm::vec2 p) {
        return Polygon(p, {{-0.96f, -0.96f}, {-0.96f, -0.5f}, {-0.2f, -0.18f}, {-0.2f, -0.96f}});
    };
    const auto deck = [](glm::vec2 p) { return Box(p, {0.62f, -0.72f}, {0.4f, 0.26f}); };
    const auto wire = [](glm::vec2 p) { return Segment(p, {-1.0f, -0.52f}, {-0.2f, -0.2f}, 0.06f); };
    const auto body = [](glm::vec2 p) {
        // Moves the point into the car's own axes. Window, wheels and rims repeat the same offset
        // and angle, so a change here must be made in all of them or the car comes apart.
        const glm::vec2 q = Rotate(p - glm::vec2(0.2f, 0.05f), -0.3f);
        const float hull = Box(q, {0, 0}, {0.5f, 0.14f}, 0.1f);
        const float cabin = Polygon(q, {{-0.3f, 0.1f}, {-0.14f, 0.34f}, {0.2f, 0.34f}, {0.36f, 0.1f}});
        return Union(hull, cabin);
    };
    const auto window = [](glm::vec2 p) {
        const glm::vec2 q = Rotate(p - glm::vec2(0.2f, 0.05f), -0.3f);
        return Polygon(q, {{-0.2f, 0.14f}, {-0.1f, 0.29f}, {0.16f, 0.29f}, {0.27f, 0.14f}});
    };
    const auto wheels = [](glm::vec2 p) {
        const glm::vec2 q = Rotate(p - glm::vec2(0.2f, 0.05f), -0.3f);
        return Union(Circle(q, {-0.3f, -0.16f}, 0.13f), Circle(q, {0.3f, -0.16f}, 0.13f));
    };
    const auto rims = [](glm::vec2 p) {
        const glm::vec2 q = Rotate(p - glm::vec2(0.2f, 0.05f), -0.3f);
        return Union(Circle(q, {-0.3f, -0.16f}, 0.05f), Circle(q, {0.3f, -0.16f}, 0.05f));
    };
    const auto clip = [tile](const Sdf& s) {
        // The larger of two signed distances is negative only where both are, which cuts the shape
        // off at the tile's edge. Both functions are captured by value because the returned one
        // outlives this call.
        return [s, tile](glm::vec2 p) { return std::max(s(p), tile(p)); };
    };
    return {
        {tile, sky},
        {clip(sun), [](glm::vec2) { return glm::vec4(1.0f, 0.93f, 0.6f, 1.0f); }},
        {clip(ramp), [](glm::vec2) { return Solid(0.16f, 0.17f, 0.22f); }},
        {clip(deck), [](glm::vec2) { return Solid(0.16f, 0.17f, 0.22f); }},
        {clip(wire), [](glm::vec2) { return Solid(1.0f, 0.82f, 0.1f); }},
        {body, [](glm::vec2) { return Solid(0.9f, 0.12f, 0.15f); }},
        {window, [](glm::vec2) { return Solid(0.75f, 0.9f, 1.0f); }},
        {wheels, [](glm::vec2) { return Solid(0.08f, 0.08f, 0.1f); }},
        {rims, [](glm::vec2) { return Solid(0.85f, 0.85f, 0.9f); }},
    };
}

bool WriteIcon(int size, const std::string& file) {
    const std::vector<Layer> layers = IconLayers();
    // Main allows sizes up to 1024, so the product is at most 4194304 and fits an int.
    std::vector<unsigned char> rgba(static_cast<size_t>(size * size * 4), 0);
    const float unit = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the middle of the pixel and turns y over, as row 0 is the top of the image.
            // At size 16 a pixel is 0.125 wide, so the first one is sampled at (-0.9375, 0.9375).
            const glm::vec2 p{(x + 0.5f) * unit - 1.0f, 1.0f - (y + 0.5f) * unit};
            glm::vec4 out(0.0f);  // premultiplied
            for (const Layer& layer : layers) {
                // Distance divided by pixel width is the distance in pixels: 0.5 on the edge, full
                // cover from half a pixel inside and none from half a pixel outside. This ramp
                // smooths the outlines.
                const float coverage = std::clamp(0.5f - layer.shape(p) / unit, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                const glm::vec4 c = layer.paint(p);
                const float a = c.a * coverage;
                // Lays the new colour over what is there. Premultiplied values let colour and
                // alpha share one formula.
                out = glm::vec4(glm::vec3(c) * a, a) + out * (1.0f - a);
            }
            unsigned char* px = &rgba[static_cast<size_t>((y * size + x) * 4)];
            for (int i = 0; i < 3; ++i) {
                // PNG stores colour that is not multiplied by alpha, so it is divided out again; a
                // fully transparent pixel would divide by zero and becomes black instead.
                const float straight = out.a > 0.0f ? out[i] / out.a : 0.0f;
                px[i] = static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            }
            px[3] = static_cast<unsigned char>(std::lround(std::clamp(out.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

// Returns 2 for bad arguments and 1 for a file that cannot be written. It stops at the first
// failure, and the icons already written stay.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: highwire_icon FOLDER SIZE...\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        // atoi gives 0 for text without a number, which the range test then refuses.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "highwire_icon: size \"%s\" is not between 16 and 1024\n", argv[i]);
            return 2;
        }
        const std::string file = folder + "/highwire-" + std::to_string(size) + ".png";
        if (!WriteIcon(size, file)) {
            std::fprintf(stderr, "highwire_icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
