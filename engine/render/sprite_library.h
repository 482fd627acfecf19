#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"

namespace hw {

class Engine;

// A picture of the UI atlas. Sliced sprites stretch their middle and keep their borders (pixels:
// left, bottom, right, top), so rounded panels keep round corners at any size.
struct Sprite {
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 in the atlas (v0 at the sprite's bottom)
    glm::vec4 border{0.0f};
    glm::ivec2 size{1, 1};
    bool sliced() const { return border != glm::vec4(0.0f); }
};

// The sprites images can name: shapes and icons drawn in code at start-up (white, so an image's
// colour tints them), plus any picture content adds. All of them live in one atlas texture, so a
// whole screen of widgets draws in a few calls.
class SpriteLibrary {
  public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;
    /// Adds or replaces a sprite; the atlas is rebuilt before the next frame that draws.
    void Add(const std::string& name, const ImageData& image, glm::vec4 border = glm::vec4(0.0f));
    /// Adds a sprite drawn by `draw` when the atlas is next built, so runs that never draw pay nothing.
    void AddDrawn(const std::string& name, std::function<ImageData()> draw,
                  glm::vec4 border = glm::vec4(0.0f));
    /// Starts drawing the sprites still to be drawn on a thread of its own, so that they are ready
    /// sooner (a window draws them while its GL driver loads); the next atlas() waits for them.
    void DrawAhead();
    bool Has(const std::string& name) const { return images_.count(name) != 0; }
    /// The sprite; an unknown name gets the plain white sprite and one warning.
    const Sprite& Find(const std::string& name);
    /// The atlas pixels (rebuilt when sprites were added).
    const ImageData& atlas();
    std::set<std::string> names() const;

    /// The engine's library, created on first use.
    static SpriteLibrary& Of(Engine& engine);

  private:
    struct Entry {
        ImageData image;
        glm::vec4 border;
        std::function<ImageData()> draw;  // set until drawn
        std::uint64_t serial = 0;         // tells a replaced entry from the one drawn ahead
    };
    struct Drawn {
        std::string name;
        std::uint64_t serial;
        ImageData image;
    };
    void TakeDrawnAhead();
    void Pack();
    std::map<std::string, Entry> images_;
    std::map<std::string, Sprite> sprites_;
    std::set<std::string> warned_;
    ImageData atlas_;
    bool dirty_ = true;
    std::uint64_t nextSerial_ = 1;
    std::future<std::vector<Drawn>> ahead_;
};

}  // namespace hw
