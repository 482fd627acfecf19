/*
 * Makes a set of small patterns in code and keeps them, with any added pictures, in a map by name.
 * The constructor hands each pattern function to Make, which evaluates it pixel by pixel, and
 * passes the result to Add, which checks it. Find gives out shared pointers, so a picture that is
 * removed or replaced lives on for those who hold it.
 */
#include "engine/render/texture_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "engine/log.h"

namespace hw {

namespace {
// Calls the function at pixel centres, so size 4 samples 0.125, 0.375, 0.625 and 0.875. Row 0 is
// the one nearest v = 0. Colours are clamped first because casting an out-of-range float to a byte
// is undefined.
std::shared_ptr<ImageData> Make(int size, const std::function<glm::vec3(float, float)>& color) {
    auto img = std::make_shared<ImageData>();
    img->width = img->height = size;
    img->rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec3 c = glm::clamp(color((x + 0.5f) / size, (y + 0.5f) / size), 0.0f, 1.0f);
            const size_t i = static_cast<size_t>((y * size + x) * 4);
            img->rgba[i] = static_cast<std::uint8_t>(c.r * 255);
            img->rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255);
            img->rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255);
            img->rgba[i + 3] = 255;
        }
    img->version = 1;
    return img;
}

// Value noise that tiles over the unit square.
float Noise(float u, float v, int cells, std::uint32_t seed) {
    // Wrapping the cell index makes the noise tile: with 8 cells, x = 8 becomes 0 and x = -1
    // becomes 7. The unsigned products may overflow, which is well defined.
    auto hash = [&](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(((x % cells) + cells) % cells) * 374761393u +
                          static_cast<std::uint32_t>(((y % cells) + cells) % cells) * 668265263u +
                          seed * 2654435761u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    };
    const float x = u * cells, y = v * cells;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // Eases the blend so that its slope is zero at cell borders and no creases show; 0.25 becomes
    // about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// The weights add up to 1, so the sum stays within 0 to 1. Whole cell counts let each layer tile.
float Fractal(float u, float v, std::uint32_t seed) {
    return Noise(u, v, 8, seed) * 0.5f + Noise(u, v, 16, seed + 1) * 0.3f + Noise(u, v, 32, seed + 2) * 0.2f;
}
}  // namespace

TextureLibrary::TextureLibrary() {
    Add("white", Make(4, [](float, float) { return glm::vec3(1.0f); }));
    // Eight squares each way: u = 0.2, v = 0.3 falls in cell 1, 2, whose odd sum makes it white.
    Add("checker", Make(64, [](float u, float v) {
            return ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? glm::vec3(1.0f)
                                                                             : glm::vec3(0.12f);
        }));
    Add("asphalt", Make(128, [](float u, float v) { return glm::vec3(0.78f + 0.22f * Fractal(u, v, 7)); }));
    Add("kerb", Make(64, [](float u, float) {
            return u < 0.5f ? glm::vec3(0.92f, 0.16f, 0.14f) : glm::vec3(0.97f, 0.97f, 0.97f);
        }));
    Add("stripes",
        Make(64, [](float u, float) { return glm::vec3(std::fmod(u * 4, 1.0f) < 0.5f ? 1.0f : 0.2f); }));
    Add("arrow", Make(128, [](float u, float v) {
            // A chevron pointing towards the top rows' opposite: +v in texture space is forward.
            const float x = std::abs(u - 0.5f);
            const float y = 1.0f - v;
            // The band's middle is at y = 0.35 + 0.9x: v is 0.65 on the centre line but 0.38 at x
            // = 0.3, so the arms trail behind a tip that points to +v.
            const float d = std::abs(y - 0.35f - x * 0.9f);
            return d < 0.12f && x < 0.38f ? glm::vec3(1.0f) : glm::vec3(0.25f);
        }));
    Add("grass", Make(128, [](float u, float v) {
            const float n = Fractal(u, v, 3);
            return glm::vec3(0.75f + 0.25f * n, 0.85f + 0.15f * n, 0.7f + 0.2f * n);
        }));
    Add("noise", Make(128, [](float u, float v) { return glm::vec3(0.7f + 0.3f * Fractal(u, v, 11)); }));
}

// Replaces any picture of the same name; a refused image leaves the old one in place.
void TextureLibrary::Add(const std::string& name, std::shared_ptr<ImageData> image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width * image->height * 4)) {
        LogWarning("Texture " + name + " has no pixels; not added");
        return;
    }
    textures_[name] = std::move(image);
}

std::shared_ptr<ImageData> TextureLibrary::Find(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // A new key starts out false, so a name looked up every frame warns once. A picture added
    // later is still found, as textures_ is searched first.
    if (!warned_[name]) {
        warned_[name] = true;
        LogWarning("No texture named \"" + name + "\"; drawn without it");
    }
    return nullptr;
}

TextureLibrary& TextureLibrary::Of(Engine& engine) {
    if (auto* s = engine.GetService<TextureLibrary>()) return *s;
    engine.SetService(std::make_shared<TextureLibrary>());
    return *engine.GetService<TextureLibrary>();
}

}  // namespace hw
