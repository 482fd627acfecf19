/*
 * Builds complete sample ads without any image files: it paints an icon and a picture pixel by
 * pixel, adds them to the texture library and returns their names with matching text. One index
 * selects the palette, the text and the shape of the picture, so the same index gives the same
 * creative. The painters work in layers, each later test overwriting the colour chosen before it,
 * and Put stores the final colour.
 */
#include "platform/ads/native_test_creatives.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/texture_library.h"

namespace highwire {

namespace {

struct Palette {
    glm::vec3 top, bottom, accent;
};

constexpr Palette Palettes[NativeTestCreativeCount] = {
    {{0.20f, 0.45f, 0.95f}, {0.55f, 0.85f, 1.00f}, {1.00f, 0.75f, 0.10f}},
    {{0.55f, 0.15f, 0.60f}, {1.00f, 0.55f, 0.40f}, {1.00f, 0.95f, 0.35f}},
    {{0.05f, 0.35f, 0.30f}, {0.45f, 0.90f, 0.60f}, {1.00f, 0.40f, 0.30f}},
};

struct Text {
    const char* headline;
    const char* callToAction;
    double rating;
    const char* store;
};

constexpr Text Texts[NativeTestCreativeCount] = {
    {"Test Ad: Sky Rally", "INSTALL", 4.5, "Test Store"},
    {"Test Ad: Puzzle Harbour", "PLAY NOW", 4.0, "Test Store"},
    {"Test Ad: Pocket Farm", "OPEN", 3.5, "Test Store"},
};

// Pixels lie row by row, four bytes each: at width 128, x 2 and y 1 start at byte (128 + 2) * 4 =
// 520. Adding 0.5 rounds to the nearest value, so 0.5 becomes 128. The position is not checked;
// callers must stay inside the image.
void Put(hw::ImageData& image, int x, int y, glm::vec3 c) {
    const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    image.rgba[i + 0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    image.rgba[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    image.rgba[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    image.rgba[i + 3] = 255;
}

// Every byte starts at 255, which is opaque white. Widening w to size_t first keeps the product
// from being computed in int.
std::shared_ptr<hw::ImageData> Blank(int w, int h) {
    auto image = std::make_shared<hw::ImageData>();
    image->width = w;
    image->height = h;
    image->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    image->version = 1;
    return image;
}

// Inside a five-pointed star of outer radius 1 centred at the origin (y up).
bool InStar(glm::vec2 p) {
    const float r = glm::length(p);
    if (r > 1.0f) return false;
    // With x as the first argument the angle is measured from the y axis instead of the x axis.
    const float a = std::atan2(p.x, p.y);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    // The angle can be as low as minus 2.5 sectors, and adding ten whole sectors keeps fmod's
    // result from going negative. t runs from 1 at a sector's edge to 0 at its middle: 0 degrees
    // gives t = 1 and a limit of 0.47, 36 degrees gives t = 0 and a limit of 1.05.
    const float t = std::abs(std::fmod(a + 10.0f * sector, sector) - sector * 0.5f) / (sector * 0.5f);
    // From the inner radius (between points) out to the point.
    return r <= 0.42f + 0.58f * (1.0f - t) * (1.0f - t) + 0.05f;
}

std::shared_ptr<hw::ImageData> Icon(const Palette& p) {
    constexpr int S = 128;
    auto image = Blank(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const float v = static_cast<float>(y) / (S - 1);
            glm::vec3 c = glm::mix(p.top, p.bottom, v);
            // Maps pixels to the star's unit space: radius 1 is 0.36 * 128, about 46 pixels,
            // around x 64 and y 66.6. The y term is reversed because rows count downwards while
            // InStar has y up.
            const glm::vec2 q{(x - S * 0.5f) / (S * 0.36f), (S * 0.52f - y) / (S * 0.36f)};
            if (InStar(q)) c = p.accent;
            // A light frame marks the icon's edge on any background.
            if (x < 6 || y < 6 || x >= S - 6 || y >= S - 6) c = glm::vec3(1.0f);
            Put(*image, x, y, c);
        }
    return image;
}

std::shared_ptr<hw::ImageData> Picture(const Palette& p, int index) {
    constexpr int W = 512, H = 288;
    auto image = Blank(W, H);
    // The sun moves right with the index: x is 128, 256 or 384 for 0, 1 and 2. Its lower edge is
    // near row 121, above the highest possible hill line at row 144, so the hills never cover it.
    const glm::vec2 sun{W * (0.25f + 0.25f * index), H * 0.3f};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float v = static_cast<float>(y) / (H - 1);
            glm::vec3 c = glm::mix(p.top, p.bottom, v);
            if (glm::length(glm::vec2(x, y) - sun) < H * 0.12f) c = p.accent;
            const float hill =
                H * (0.62f + 0.08f * std::sin(x * 0.02f + index) + 0.04f * std::sin(x * 0.051f));
            if (y > hill) c = glm::mix(glm::vec3(0.18f, 0.55f, 0.22f), glm::vec3(0.1f, 0.35f, 0.15f), v);
            // A road winding into the hills.
            const float road = W * 0.5f + (y - H) * 0.9f * std::sin(index + 1.0f) * 0.4f;
            // The road has no width at the hill line and widens towards the viewer: 100 rows below
            // the line it reaches 35 pixels to each side.
            const float half = (y - hill) * 0.35f;
            if (y > hill && std::abs(x - road) < half) c = glm::vec3(0.3f, 0.3f, 0.33f);
            if (x < 4 || y < 4 || x >= W - 4 || y >= H - 4) c = glm::vec3(1.0f);
            Put(*image, x, y, c);
        }
    return image;
}

}  // namespace

NativeAd::Parts MakeNativeTestCreative(hw::Engine& engine, int index) {
    // Wraps any index into 0..2. The second step is for negative values, whose remainder in C++ is
    // negative: -1 gives -1, then 2. An index of 4 gives 1.
    const int n = ((index % NativeTestCreativeCount) + NativeTestCreativeCount) % NativeTestCreativeCount;
    hw::TextureLibrary& textures = hw::TextureLibrary::Of(engine);
    const std::string icon = "native-test-icon-" + std::to_string(n + 1);
    const std::string picture = "native-test-image-" + std::to_string(n + 1);
    // Both images are painted again on each call, under names that repeat after three creatives.
    textures.Add(icon, Icon(Palettes[n]));
    textures.Add(picture, Picture(Palettes[n], n));
    NativeAd::Parts parts;
    parts.headline = Texts[n].headline;
    parts.iconTexture = icon;
    parts.callToAction = Texts[n].callToAction;
    parts.starRating = Texts[n].rating;
    parts.store = Texts[n].store;
    parts.imageTextures = {picture};
    parts.clickUrl = "https://www.example.com/test-native-ad/" + std::to_string(n + 1);
    return parts;
}

}  // namespace highwire
