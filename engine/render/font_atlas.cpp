/*
 * Turns text into textured quads by way of a single atlas of signed distance fields, baked glyph
 * by glyph on first use. Load sets up the faces, BakeAhead may compute fields on another thread,
 * and GlyphOf places a field in the atlas and caches its metrics. Layout decodes UTF-8, breaks
 * lines and emits quads, scaling from bake pixels to the requested font size. The background task
 * reads the faces, so code that replaces or destroys them first calls WaitForBaking. The version
 * counter rises whenever the pixels change.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/log.h"

namespace hw {

// The stb font info keeps a pointer into data, so the bytes must stay put for as long as info is
// used. Faces are held by unique_ptr, which also keeps the addresses handed to a baking task
// stable.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;                             // font units to bake pixels
    float ascent = 0, descent = 0, lineGap = 0;  // bake pixels
};

// Decodes to code points, giving U+FFFD for a bad or cut-off sequence and then moving on by a
// single byte, so the loop always advances. The bytes E2 82 at the end of the text thus give two
// U+FFFD. For C3 A9, extra is 1, C3 & 1F is 3, and (3 << 6) | 29 makes E9, which is é.
std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// In one read: a character at a time cost about 2 ms a font before the first frame.
std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    // Opening at the end lets tellg give the size. A file that will not open, an empty one and a
    // short read all return an empty vector.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0) return {};
    std::vector<unsigned char> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) return {};
    return data;
}

}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(AtlasSize * AtlasSize), 0) {}
FontAtlas::~FontAtlas() {
    // The task holds plain pointers to the faces, so it must finish before they are destroyed.
    WaitForBaking();
}

const char* FontAtlas::FontFolder() {
    return "/usr/share/fonts/truetype/dejavu";
}

bool FontAtlas::LoadSystemFonts(std::string* error) {
    const std::string folder = FontFolder();
    return Load(folder + "/DejaVuSans.ttf", folder + "/DejaVuSans-Bold.ttf", error);
}

// Builds both faces in a local list and swaps them in only when both are good. On failure the
// previous faces, glyphs and pixels stay in use, though fields made ahead are already gone.
bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string* error) {
    WaitForBaking();  // it reads the faces this replaces
    madeAhead_.clear();
    std::vector<std::unique_ptr<Face>> faces;
    for (const std::string& path : {regularPath, boldPath}) {
        auto face = std::make_unique<Face>();
        face->data = ReadWholeFile(path);
        // The emptiness test must come first, because the stb calls read from the data.
        if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(),
                                                  stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            if (error)
                *error = "cannot read the font " + path +
                         " (install the fonts-dejavu-core package: texts need the DejaVu fonts)";
            return false;
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, BakeSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
        face->ascent = ascent * face->scale;
        face->descent = descent * face->scale;
        face->lineGap = gap * face->scale;
        faces.push_back(std::move(face));
    }
    fonts_ = std::move(faces);
    // Cached glyphs and pixels came from the old faces, so they go together with the pen position.
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = penY_ = shelf_ = 0;
    ++version_;
    return true;
}

// Needs at least one loaded face, so callers check loaded() first. Bold falls back to the first
// face if there is no second.
FontAtlas::Face& FontAtlas::FaceOf(bool bold) {
    return *fonts_[bold && fonts_.size() > 1 ? 1 : 0];
}

// Gives the field value, on a 0 to 1 scale, that lies widthPixels outside the glyph's edge.
// MakeField puts 128 on the edge and drops 128 / Padding per bake pixel. If Padding were 8, a step
// would be 16 / 255, and a 2 pixel outline would end near 0.37. The floor of 0.05 keeps the result
// above the empty background's 0.
float FontAtlas::OutlineEdge(float widthPixels) {
    const float perPixel = (128.0f / Padding) / 255.0f;
    return std::max(0.05f, 0.5f - widthPixels * perPixel);
}

// Reads only the face it is given and touches no atlas state, which lets the baking task call it
// off the main thread. A glyph without ink, such as a space, gives empty values.
FontAtlas::Field FontAtlas::MakeField(const Face& face, std::uint32_t codepoint) {
    Field f;
    unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(codepoint), Padding,
                                               128, 128.0f / Padding, &f.width, &f.height, &f.xoff, &f.yoff);
    if (sdf && f.width > 0 && f.height > 0)
        f.values.assign(sdf, sdf + static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return f;
}

// Computes fields on another thread; placing them in the atlas is left to GlyphOf. The earlier
// batch is collected first, so that its glyphs count as made and baking_ is free for the new one.
void FontAtlas::BakeAhead(const std::vector<std::pair<std::uint32_t, bool>>& glyphs) {
    if (!loaded()) return;
    WaitForBaking();
    std::map<GlyphKey, const Face*> work;
    for (const GlyphKey& key : glyphs) {
        if (key.first < 32 || glyphs_.count(key) || madeAhead_.count(key) || work.count(key)) continue;
        const Face& face = FaceOf(key.second);
        if (stbtt_FindGlyphIndex(&face.info, static_cast<int>(key.first)) == 0) continue;  // drawn as '?'
        work[key] = &face;
    }
    if (work.empty()) return;
    // The task owns its work list and returns its results through the future, so it shares no
    // containers with the atlas.
    baking_ = std::async(std::launch::async, [work = std::move(work)] {
        std::map<GlyphKey, Field> made;
        for (const auto& [key, face] : work) made[key] = MakeField(*face, key.first);
        return made;
    });
}

void FontAtlas::WaitForBaking() {
    // get() blocks until the task ends and leaves the future invalid, so further calls cost
    // nothing until the next BakeAhead.
    if (baking_.valid()) madeAhead_.merge(baking_.get());
}

// Waits for the whole pending batch, even if this glyph is not in it. A field is handed out once;
// if the atlas is later cleared, the glyph is computed again.
FontAtlas::Field FontAtlas::TakeField(std::uint32_t codepoint, bool bold) {
    WaitForBaking();
    auto it = madeAhead_.find({codepoint, bold});
    if (it == madeAhead_.end()) return MakeField(FaceOf(bold), codepoint);
    Field f = std::move(it->second);
    madeAhead_.erase(it);
    return f;
}

// Returns the cached glyph, or bakes it and packs it into the atlas. The reference points into
// glyphs_, so it must not be kept across a call that may bake, since a full atlas clears that map.
const FontAtlas::Glyph& FontAtlas::GlyphOf(std::uint32_t codepoint, bool bold) {
    const auto key = std::make_pair(codepoint, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Face& face = FaceOf(bold);
    if (codepoint < 32) return glyphs_[key] = Glyph{};
    // A character the font lacks gets a copy of the '?' entry and shares its pixels. '?' itself is
    // exempt, or a font without it would recurse forever.
    if (codepoint != 0xFFFD && codepoint != '?' &&
        stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint)) == 0)
        return glyphs_[key] = GlyphOf('?', bold);

    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(codepoint), &advance, &bearing);
    g.advance = advance * face.scale;
    const Field field = TakeField(codepoint, bold);
    const int w = field.width, h = field.height, xoff = field.xoff, yoff = field.yoff;
    const unsigned char* sdf = field.values.data();
    if (!field.values.empty()) {
        // Glyphs are packed in rows, one pixel apart. With penY_ at 0 and a tallest glyph of 20 in
        // the row, the next row starts at 21.
        if (penX_ + w + 1 > AtlasSize) {
            penX_ = 0;
            penY_ += shelf_ + 1;
            shelf_ = 0;
        }
        if (penY_ + h + 1 > AtlasSize) {
            // Full: start again; text of this frame re-bakes what it needs.
            LogWarning("Font atlas full; re-baking");
            glyphs_.clear();
            std::fill(pixels_.begin(), pixels_.end(), 0);
            penX_ = penY_ = shelf_ = 0;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // rows bottom-up: the glyph's top row goes highest
                const int ay = penY_ + (h - 1 - y);
                pixels_[static_cast<size_t>(ay * AtlasSize + penX_ + x)] = sdf[y * w + x];
            }
        const float s = static_cast<float>(AtlasSize);
        g.uvMin = {penX_ / s, penY_ / s};
        g.uvMax = {(penX_ + w) / s, (penY_ + h) / s};
        // stb measures yoff downwards from the baseline to the glyph's top, while offsets here
        // point up to its bottom. With yoff -20 and h 24 the offset is -4, so the glyph reaches 4
        // pixels below the baseline.
        g.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        penX_ += w + 1;
        shelf_ = std::max(shelf_, h);
        ++version_;
    }
    return glyphs_[key] = g;
}

// Cuts a long text to the part that can show, so Layout need not measure the rest. Upper text
// keeps its beginning and lower text its end. Middle text is returned whole, because its position
// depends on the height of all its lines.
std::string_view FontAtlas::VisiblePart(std::string_view utf8, float fontSize, bool bold, const UiRect& rect,
                                        TextAnchor alignment) {
    if (!loaded() || fontSize <= 0) return utf8;
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    if (row == 1) return utf8;
    const Face& face = FaceOf(bold);
    const float lineHeight = (face.ascent - face.descent + face.lineGap) * (fontSize / BakeSize);
    // The 2 extra lines cover partly shown ones. A height of 100 with lines of 30 gives 3 + 2 = 5
    // lines, and so at most 2560 bytes.
    const size_t lines = static_cast<size_t>(std::max(0.0f, rect.size().y) / lineHeight) + 2;
    // Each shown line is a paragraph or part of one; a paragraph longer than a few screen widths
    // cannot show beyond its part nearest the kept edge.
    const size_t bytes = lines * 512;
    // Walks back one newline per line. With lines at 2, "a\nb\nc" stops at the newline after a,
    // and stepping over it leaves "b\nc".
    if (row == 2) {
        size_t begin = utf8.size(), found = 0;
        while (begin > 0 && found < lines) {
            const size_t nl = utf8.rfind('\n', begin - 1);
            if (nl == std::string_view::npos) {
                begin = 0;
                break;
            }
            begin = nl;
            ++found;
        }
        if (found == lines) ++begin;  // drop the break itself
        if (utf8.size() - begin > bytes) begin = utf8.size() - bytes;
        // Start on a whole character.
        while (begin < utf8.size() && (static_cast<unsigned char>(utf8[begin]) & 0xC0) == 0x80) ++begin;
        return utf8.substr(begin);
    }
    size_t end = 0, found = 0;
    while (end < utf8.size() && found < lines) {
        const size_t nl = utf8.find('\n', end);
        if (nl == std::string_view::npos) {
            end = utf8.size();
            break;
        }
        end = nl + 1;
        ++found;
    }
    // The byte cap can land inside a character, so the end then moves back to where that character
    // starts.
    end = std::min(end, bytes);
    while (end < utf8.size() && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return utf8.substr(0, end);
}

float FontAtlas::LineWidth(std::string_view utf8, float fontSize, bool bold) {
    if (!loaded()) return 0;
    const float k = fontSize / BakeSize;
    float w = 0;
    for (auto cp : DecodeUtf8(utf8)) w += GlyphOf(cp, bold).advance * k;
    return w;
}

// Works in two passes: the first measures and breaks lines, baking glyphs as it goes, and the
// second places the quads line by line from the top.
std::vector<GlyphQuad> FontAtlas::Layout(std::string_view utf8, float fontSize, bool bold, const UiRect& rect,
                                         TextAnchor alignment) {
    std::vector<GlyphQuad> quads;
    if (!loaded() || fontSize <= 0) return quads;
    Face& face = FaceOf(bold);
    const float k = fontSize / BakeSize;
    const std::vector<std::uint32_t> cps = DecodeUtf8(utf8);
    const float maxWidth = rect.size().x;

    // Break into lines: at newlines, and at the last space before the width runs out.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t begin = 0;
    for (;;) {
        float width = 0, widthAtSpace = 0;
        size_t i = begin, lastSpace = std::string::npos;
        bool wrapped = false;
        while (i < cps.size() && cps[i] != '\n') {
            const float adv = GlyphOf(cps[i], bold).advance * k;
            if (cps[i] == ' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            // A width of 0 or less turns wrapping off, and half a unit of overrun is tolerated.
            // Requiring i > begin puts at least one character on each line, so a very narrow
            // rectangle cannot stall the loop.
            if (maxWidth > 0 && width + adv > maxWidth + 0.5f && i > begin) {
                // When "hello world" overflows at r, the line ends at the space, index 5, and the
                // next begins at 6, so the space is dropped. A word with no space before it is cut
                // at i and loses nothing.
                if (lastSpace != std::string::npos && lastSpace > begin) {
                    lines.push_back({begin, lastSpace, widthAtSpace});
                    begin = lastSpace + 1;
                } else {
                    lines.push_back({begin, i, width});
                    begin = i;
                }
                wrapped = true;
                break;
            }
            width += adv;
            ++i;
        }
        if (wrapped) continue;
        // A newline at the very end still adds an empty last line: "a\n" counts as two lines in
        // the block height.
        lines.push_back({begin, i, width});
        if (i >= cps.size()) break;
        begin = i + 1;
    }

    // Descent is normally negative in stb, so subtracting it adds the part below the baseline.
    const float lineHeight = (face.ascent - face.descent + face.lineGap) * k;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    // Here y grows upwards and top is the upper edge of the first line. For lower alignment, 3
    // lines of 20 over a bottom edge at 10 start at 70, and the last one ends at 10.
    float top = row == 0   ? rect.max.y
                : row == 1 ? rect.center().y + blockHeight * 0.5f
                           : rect.min.y + blockHeight;
    for (const Line& line : lines) {
        float x = col == 0   ? rect.min.x
                  : col == 1 ? rect.center().x - line.width * 0.5f
                             : rect.max.x - line.width;
        // Centre the glyphs' ink of a line in its height: ascent above the baseline, descent below.
        const float baseline = top - (face.ascent + face.lineGap * 0.5f) * k;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = GlyphOf(cps[i], bold);
            if (g.size.x > 0) {
                GlyphQuad q;
                q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
                q.max = q.min + g.size * k;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                quads.push_back(q);
            }
            x += g.advance * k;
            // Kerning comes in font units, so it is scaled to bake pixels and then by k. The last
            // character of a line has no neighbour to kern with.
            if (i + 1 < line.end)
                x += stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(cps[i]),
                                                   static_cast<int>(cps[i + 1])) *
                     face.scale * k;
        }
        top -= lineHeight;
    }
    return quads;
}

}  // namespace hw
