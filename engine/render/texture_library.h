#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace hw {

class Engine;

// Textures that materials name: patterns made in code at start-up ("checker", "asphalt", "kerb",
// "stripes", "arrow", "grass", "noise", "white") and any picture content adds. Rows run top-down;
// the patterns tile.
class TextureLibrary {
  public:
    TextureLibrary();
    void Add(const std::string& name, std::shared_ptr<ImageData> image);
    void Remove(const std::string& name) { textures_.erase(name); }
    /// The texture, or nullptr (with one warning per name) when there is none.
    std::shared_ptr<ImageData> Find(const std::string& name);

    static TextureLibrary& Of(Engine& engine);

  private:
    std::map<std::string, std::shared_ptr<ImageData>> textures_;
    std::map<std::string, bool> warned_;
};

}  // namespace hw
