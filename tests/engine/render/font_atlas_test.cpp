#include "engine/render/font_atlas.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace hw {
namespace {

std::vector<std::pair<std::uint32_t, bool>> GlyphsOf(const std::string& text, bool bold) {
    std::vector<std::pair<std::uint32_t, bool>> out;
    for (std::uint32_t c : DecodeUtf8(text)) out.push_back({c, bold});
    return out;
}

struct Laid {
    std::vector<GlyphQuad> quads;
    std::vector<std::uint8_t> pixels;
};

// Lays the same texts out, in the same order, with some glyphs made ahead or none.
Laid LayOut(const std::vector<std::pair<std::string, bool>>& ahead) {
    FontAtlas fonts;
    std::string error;
    EXPECT_TRUE(fonts.LoadSystemFonts(&error)) << error;
    for (const auto& [text, bold] : ahead) fonts.BakeAhead(GlyphsOf(text, bold));
    Laid out;
    const UiRect rect{{0, 0}, {900, 200}};
    for (const auto& [text, bold, size] : {std::tuple{"stunt racing", false, 40.0f},
                                           {"HIGHWIRE", true, 120.0f},
                                           {"Ünïcödé ☃ x", false, 32.0f},
                                           {"HIGHWIRE 2", false, 50.0f}}) {
        for (const GlyphQuad& q : fonts.Layout(text, size, bold, rect, TextAnchor::MiddleCenter))
            out.quads.push_back(q);
    }
    out.pixels = fonts.pixels();
    return out;
}

// Glyphs made ahead on another thread, in another order, for texts that are laid out or not (and
// with a code point the fonts lack), leave the atlas and every glyph's place as laying out alone does.
TEST(FontAtlas, GlyphsMadeAheadLeaveTheAtlasAsLayingOutAloneMakesIt) {
    const Laid alone = LayOut({});
    ASSERT_FALSE(alone.quads.empty());
    for (const auto& ahead : std::vector<std::vector<std::pair<std::string, bool>>>{
             {{"HIGHWIRE", true}, {"stunt racing", false}},
             {{"gnicar tnuts", false}, {"\xF0\x9F\x9A\x97 unused text", false}, {"ERIWHGIH", true}},
             {{"HIGHWIRE", false}, {"Ünïcödé ☃ x", false}}}) {
        const Laid made = LayOut(ahead);
        ASSERT_EQ(made.quads.size(), alone.quads.size());
        for (size_t i = 0; i < made.quads.size(); ++i) {
            EXPECT_EQ(made.quads[i].min, alone.quads[i].min) << i;
            EXPECT_EQ(made.quads[i].uvMin, alone.quads[i].uvMin) << i;
            EXPECT_EQ(made.quads[i].uvMax, alone.quads[i].uvMax) << i;
        }
        EXPECT_TRUE(made.pixels == alone.pixels);
    }
}

}  // namespace
}  // namespace hw
