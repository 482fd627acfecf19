/*
 * Draws a Text component into a CPU image, using glyphs from one font atlas that all surfaces of
 * an engine share, and offers the image by name in the TextureLibrary for a material to show.
 * Awake picks the name, draws once and then registers the image. LateUpdate calls Refresh every
 * frame, which returns early while the text, colour, font size and texture size are unchanged.
 * Redrawing edits the same ImageData in place and raises its version, so the library entry stays
 * valid.
 */
#include "engine/render/text_surface.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/render/font_atlas.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_library.h"

namespace hw {

namespace {

// The glyphs that text surfaces draw with, baked on the CPU and shared by every surface.
struct SurfaceFonts {
    FontAtlas atlas;
    bool ok = false;
    int next = 0;

    // The set is stored even when loading fails, so the error is logged once per engine and later
    // surfaces just find ok false.
    static SurfaceFonts& Of(Engine& engine) {
        if (auto* fonts = engine.GetService<SurfaceFonts>()) return *fonts;
        auto fonts = std::make_shared<SurfaceFonts>();
        std::string error;
        fonts->ok = fonts->atlas.LoadSystemFonts(&error);
        if (!fonts->ok) LogError("Text surfaces stay blank: " + error);
        engine.SetService(fonts);
        return *fonts;
    }
};

// Blends the four texels around uv. Texel centres lie at half steps, hence the 0.5: uv.x = 1 / s
// gives x = 0.5, an even mix of columns 0 and 1. The clamps keep both neighbours inside the atlas
// at its edges.
float Sample(const FontAtlas& atlas, glm::vec2 uv) {
    const float s = static_cast<float>(FontAtlas::AtlasSize);
    const float x = std::clamp(uv.x * s - 0.5f, 0.0f, s - 1.0f),
                y = std::clamp(uv.y * s - 0.5f, 0.0f, s - 1.0f);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, FontAtlas::AtlasSize - 1),
              y1 = std::min(y0 + 1, FontAtlas::AtlasSize - 1);
    const float fx = x - x0, fy = y - y0;
    const auto& p = atlas.pixels();
    auto at = [&](int px, int py) { return p[static_cast<size_t>(py) * FontAtlas::AtlasSize + px] / 255.0f; };
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), fx), glm::mix(at(x0, y1), at(x1, y1), fx), fy);
}

}  // namespace

void TextSurface::Awake() {
    SurfaceFonts& fonts = SurfaceFonts::Of(engine());
    name_ = "text-surface-" + std::to_string(++fonts.next);
    image_ = std::make_shared<ImageData>();
    Refresh();
    // Add turns away an image without pixels, so the first Refresh has to come before it.
    TextureLibrary::Of(engine()).Add(name_, image_);
    if (auto* renderer = GetComponent<MeshRenderer>(); renderer && renderer->material) {
        renderer->material->SetTexture("_MainTex", name_);
        renderer->material->SetTexture("_EmissionMap", name_);
    }
}

void TextSurface::LateUpdate() {
    Refresh();
}

void TextSurface::OnDestroy() {
    // The name is empty until Awake has run, and then nothing was registered.
    if (!name_.empty()) TextureLibrary::Of(engine()).Remove(name_);
}

void TextSurface::Refresh() {
    const Text* text = GetComponent<Text>();
    static const std::string nothing;
    const std::string& content = text ? text->text : nothing;  // asked every frame: not copied
    const Color color = text ? text->color : Color(1.0f);
    const int size = text ? text->fontSize : 0;
    if (image_->width == width && image_->height == height && content == drawnText_ && color == drawnColor_ &&
        size == drawnSize_)
        return;
    drawnText_ = content;
    drawnColor_ = color;
    drawnSize_ = size;

    ImageData& image = *image_;
    image.width = std::max(1, width);
    image.height = std::max(1, height);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k) image.rgba[i + k] = static_cast<std::uint8_t>(background[k] * 255.0f);
    SurfaceFonts& fonts = SurfaceFonts::Of(engine());
    if (fonts.ok && text && !content.empty()) {
        const UiRect rect{{0.0f, 0.0f}, {static_cast<float>(image.width), static_cast<float>(image.height)}};
        const auto quads =
            fonts.atlas.Layout(content, static_cast<float>(size), text->bold, rect, text->alignment);
        for (const GlyphQuad& q : quads) {
            // Floor and ceil take in partly covered pixels, and the clamps cut glyphs off at the
            // image: a quad from -2.3 to 5.2 fills columns 0 to 5.
            const int x0 = std::max(0, static_cast<int>(std::floor(q.min.x)));
            const int x1 = std::min(image.width, static_cast<int>(std::ceil(q.max.x)));
            const int y0 = std::max(0, static_cast<int>(std::floor(q.min.y)));
            const int y1 = std::min(image.height, static_cast<int>(std::ceil(q.max.y)));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const glm::vec2 t = (glm::vec2(x + 0.5f, y + 0.5f) - q.min) / (q.max - q.min);
                    const float d = Sample(fonts.atlas, q.uvMin + (q.uvMax - q.uvMin) * t);
                    // Turns the sampled value into coverage with a soft edge: 0.44 gives 0, 0.5
                    // gives a half and 0.56 gives 1, before the text's own alpha.
                    const float a = std::clamp((d - 0.44f) / 0.12f, 0.0f, 1.0f) * color.a;
                    if (a <= 0) continue;
                    // The layout's y runs up; the picture's rows run down.
                    const size_t i = (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
                    for (int k = 0; k < 3; ++k)
                        image.rgba[i + k] = static_cast<std::uint8_t>(
                            std::clamp(glm::mix(image.rgba[i + k] / 255.0f, color[k], a), 0.0f, 1.0f) *
                            255.0f);
                    // A pixel touched by a glyph becomes opaque, even over a transparent
                    // background.
                    image.rgba[i + 3] = 255;
                }
        }
    }
    // The pointer stays the same across redraws, so the version is what shows that the pixels
    // changed.
    ++image.version;
}

void TextSurface::Inspect(Inspector& in) const {
    in("texture", name_);
    in("text", drawnText_);
    in("width", width);
    in("height", height);
    in("background", background);
}

}  // namespace hw
