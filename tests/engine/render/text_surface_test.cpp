/*
 * Runs a whole Engine to check that a TextSurface draws its object's Text into a texture and puts
 * that texture on the material of the MeshRenderer beside it. The test sets up the object, runs a
 * frame so that the drawing happens, then sorts the pixels with Count. Later frames check when the
 * texture is redrawn and that it goes away with its object.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_surface.h"
#include "engine/render/texture_library.h"
#include "engine/ui/graphic.h"

namespace hw {
namespace {

struct Counts {
    int background = 0, ink = 0, other = 0;
};

// Sorts pixels by colour, leaving alpha out. Blended pixels at the edges of letters match neither
// the background nor near-white and land in other, so the tests put bounds on ink and background
// and not exact counts.
Counts Count(const ImageData& image, glm::vec3 background) {
    Counts c;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const glm::vec3 p(image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f);
        // A distance of 0.02 is about 5 steps of 255, enough to absorb the rounding of a channel
        // to a byte: 0.1 is stored as 25 or 26, off by about 0.002.
        if (glm::length(p - background) < 0.02f)
            ++c.background;
        else if (p.r > 0.9f && p.g > 0.9f && p.b > 0.9f)
            ++c.ink;
        else
            ++c.other;
    }
    return c;
}

TEST(TextSurface, DrawsItsTextIntoTheTextureItsRendererShows) {
    Engine engine;
    GameObject& sign = engine.CreateObject("Sign");
    sign.AddComponent<MeshFilter>(MeshBuilder().Box({0, 0, 0}, {2, 1, 0.1f}, glm::vec4(1)).Build("sign"));
    auto& renderer = sign.AddComponent<MeshRenderer>(MakeMaterial({1, 1, 1, 1}, "sign"));
    auto& text = sign.AddComponent<Text>();
    text.text = "INSTALL";
    text.fontSize = 60;
    text.color = {1, 1, 1, 1};
    auto& surface = sign.AddComponent<TextSurface>();
    surface.width = 256;
    surface.height = 96;
    surface.background = {0.1f, 0.2f, 0.6f, 1.0f};
    engine.Frame();

    ASSERT_FALSE(surface.textureName().empty());
    EXPECT_EQ(renderer.material->GetTexture("_MainTex"), surface.textureName());
    EXPECT_EQ(renderer.material->GetTexture("_EmissionMap"), surface.textureName());
    auto image = TextureLibrary::Of(engine).Find(surface.textureName());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 256);
    ASSERT_EQ(image->height, 96);
    const Counts drawn = Count(*image, {0.1f, 0.2f, 0.6f});
    // Mostly background, with a fair amount of ink in the middle rows only.
    EXPECT_GT(drawn.background, image->width * image->height / 2);
    EXPECT_GT(drawn.ink, 400);
    int topInk = 0;
    // Reads only red, the first byte of each pixel in row 0; the background's red is near 26, so a
    // value over 230 has to be ink.
    for (int x = 0; x < image->width; ++x) topInk += image->rgba[static_cast<size_t>(x) * 4] > 230;
    EXPECT_EQ(topInk, 0) << "the top row is clear of a centred word";

    // A change of text draws again; the same text does not.
    const auto version = image->version;
    engine.Frame();
    // The version is read again through the same image pointer, so this relies on a redraw
    // updating that image in place.
    EXPECT_EQ(image->version, version);
    // Empty text still counts as a change: the surface has to be redrawn to clear away the old
    // word.
    text.text = "";
    engine.Frame();
    EXPECT_GT(image->version, version);
    EXPECT_EQ(Count(*image, {0.1f, 0.2f, 0.6f}).ink, 0);

    const std::string texture = surface.textureName();  // the surface is gone after the destroy
    engine.Destroy(&sign);
    // The object's removal is given a frame to take effect before the texture is looked up.
    engine.Frame();
    EXPECT_FALSE(TextureLibrary::Of(engine).Find(texture));
}

}  // namespace
}  // namespace hw
