#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace hw {

// One glyph of laid-out text: a quad in canvas units and its place in the atlas.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

// Text drawn from the DejaVu fonts as signed-distance glyphs, so one bake serves every size and an
// outline costs nothing. Glyphs are baked on first use into one single-channel atlas.
class FontAtlas {
  public:
    static constexpr float BakeSize = 48.0f;  // pixel height of the baked glyphs
    static constexpr int Padding = 6;         // pixels of distance field around each glyph
    static constexpr int AtlasSize = 1024;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Loads DejaVuSans and DejaVuSans-Bold from the system fonts; false with `error` when missing.
    bool LoadSystemFonts(std::string* error);
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string* error);
    bool loaded() const { return !fonts_.empty(); }
    /// Starts making the distance fields of these glyphs (code point, bold) on a thread of its own, so
    /// that text laid out later finds them made (a window's first screen). Where a glyph goes in the
    /// atlas is still decided when text first asks for it, so the atlas is the same either way.
    void BakeAhead(const std::vector<std::pair<std::uint32_t, bool>>& glyphs);

    /// Lays text out in a rectangle (canvas units): wrapped at spaces to the width, aligned, lines
    /// `fontSize` tall and a little more.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float fontSize, bool bold, const UiRect& rect,
                                  TextAnchor alignment);
    /// The part of the text that can show in the rectangle when lines past its edges are cut: the
    /// last (lower alignments) or first (upper alignments) paragraphs that may fill its height.
    /// The cost follows the rectangle, not the text's length.
    std::string_view VisiblePart(std::string_view utf8, float fontSize, bool bold, const UiRect& rect,
                                 TextAnchor alignment);
    /// The width of one line of text, canvas units.
    float LineWidth(std::string_view utf8, float fontSize, bool bold);

    /// Distance values, one byte per texel, rows bottom-up.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }
    /// The distance value of the outline's outer edge.
    static float OutlineEdge(float widthPixels = 2.0f);

    /// Where the fonts are looked for.
    static const char* FontFolder();

  private:
    struct Face;
    struct Glyph {
        glm::vec2 offset{0.0f};  // bake pixels from the pen to the quad's bottom-left
        glm::vec2 size{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0;
    };
    // A glyph's distance field as stb_truetype makes it, rows top-down.
    struct Field {
        std::vector<unsigned char> values;
        int width = 0, height = 0, xoff = 0, yoff = 0;
    };
    using GlyphKey = std::pair<std::uint32_t, bool>;
    const Glyph& GlyphOf(std::uint32_t codepoint, bool bold);
    Face& FaceOf(bool bold);
    static Field MakeField(const Face& face, std::uint32_t codepoint);
    Field TakeField(std::uint32_t codepoint, bool bold);
    void WaitForBaking();

    std::vector<std::unique_ptr<Face>> fonts_;
    std::map<GlyphKey, Glyph> glyphs_;
    std::map<GlyphKey, Field> madeAhead_;            // made, not yet placed in the atlas
    std::future<std::map<GlyphKey, Field>> baking_;  // reads the faces only
    std::vector<std::uint8_t> pixels_;
    int penX_ = 0, penY_ = 0, shelf_ = 0;
    std::uint64_t version_ = 1;
};

/// The code points of UTF-8 text; bad bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace hw
