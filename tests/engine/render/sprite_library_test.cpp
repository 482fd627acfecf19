/*
 * Checks that a SpriteLibrary ends up with the same atlas whether its drawn sprites are rendered
 * early through DrawAhead or when the atlas is built. AddShapes gives two libraries the same
 * drawings for a byte comparison, while Plain and PixelOf mark a sprite with one flat value and
 * read it back. DrawAhead comes after the AddDrawn calls it is to cover and before the first look
 * at the atlas.
 */
#include "engine/render/sprite_library.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/render/sdf_shapes.h"

namespace hw {
namespace {

// Fills all four channels with one value, so a single byte tells which image a pixel came from;
// size 8 gives 8 * 8 * 4 = 256 bytes.
ImageData Plain(int size, std::uint8_t alpha) {
    ImageData img;
    img.width = size;
    img.height = size;
    img.rgba.assign(static_cast<size_t>(size * size * 4), alpha);
    return img;
}

const std::uint8_t* PixelOf(SpriteLibrary& sprites, const std::string& name) {
    const Sprite& s = sprites.Find(name);
    const ImageData& atlas = sprites.atlas();
    // uv is a fraction of the atlas, and adding 0.5 before the cast rounds to the nearest pixel:
    // 7.9999 gives 8, where plain truncation would give 7, outside the sprite.
    const int x = static_cast<int>(s.uv.x * static_cast<float>(atlas.width) + 0.5f);
    const int y = static_cast<int>(s.uv.y * static_cast<float>(atlas.height) + 0.5f);
    return &atlas.rgba[static_cast<size_t>((y * atlas.width + x) * 4)];
}

void AddShapes(SpriteLibrary& sprites) {
    using namespace sdf;
    sprites.AddDrawn("dot", [] {
        return Render(40, 40, [](glm::vec2 p) { return Circle(p, {0, 0}, 0.7f); });
    });
    sprites.AddDrawn("bar", [] {
        return Render(96, 24, [](glm::vec2 p) { return Box(p, {0, 0}, {3, 0.5f}, 0.2f); });
    });
    sprites.AddDrawn(
        "star", [] { return Render(96, 96, [](glm::vec2 p) { return Polygon(p, Star(5, 0.9f, 0.4f)); }); });
    sprites.AddDrawn("ring", [] {
        return Render(64, 64, [](glm::vec2 p) { return Ring(p, {0, 0}, 0.8f, 0.1f); });
    });
}

// Sprites drawn ahead on another thread make the very atlas that drawing them when it is built makes.
TEST(SpriteLibrary, DrawnAheadTheAtlasIsTheSameAsDrawnWhenBuilt) {
    SpriteLibrary now, ahead;
    AddShapes(now);
    AddShapes(ahead);
    ahead.DrawAhead();
    EXPECT_EQ(ahead.names(), now.names());
    const ImageData& a = ahead.atlas();
    const ImageData& b = now.atlas();
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.rgba == b.rgba);
    // Equal pixels alone would not show that a name points at the same place in the atlas, so the
    // coordinates are compared name by name.
    for (const std::string& name : now.names()) EXPECT_EQ(ahead.Find(name).uv, now.Find(name).uv) << name;
}

// The drawing runs off the caller's thread; a sprite replaced or added after it started is drawn as
// it stands when the atlas is built, and a drawing without pixels is left out.
TEST(SpriteLibrary, DrawAheadKeepsWhatChangedMeanwhileAndLeavesEmptyDrawingsOut) {
    SpriteLibrary sprites;
    const std::thread::id caller = std::this_thread::get_id();
    // Atomic because the drawings that add to it may run on another thread; each adds 1 only when
    // it finds itself on the caller's thread.
    std::atomic<int> onCaller{0};
    sprites.AddDrawn("replaced", [&] {
        onCaller += std::this_thread::get_id() == caller;
        return Plain(8, 10);
    });
    sprites.AddDrawn("kept", [&] {
        onCaller += std::this_thread::get_id() == caller;
        return Plain(8, 20);
    });
    sprites.AddDrawn("empty", [] { return ImageData{}; });
    sprites.DrawAhead();
    sprites.AddDrawn("replaced", [] { return Plain(8, 30); });
    // Alphas 10, 20, 30 and 40 are all different, so reading 30 for "replaced" proves that the
    // early result of 10 was dropped.
    sprites.Add("added", Plain(8, 40));
    EXPECT_EQ(PixelOf(sprites, "replaced")[3], 30);
    EXPECT_EQ(PixelOf(sprites, "kept")[3], 20);
    EXPECT_EQ(PixelOf(sprites, "added")[3], 40);
    EXPECT_FALSE(sprites.Has("empty"));
    EXPECT_EQ(onCaller.load(), 0);
}

}  // namespace
}  // namespace hw
