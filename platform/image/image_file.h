#pragma once
#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace highwire {

// Pictures read from files (PNG, JPEG) into textures a RawImage can show.
class ImageFile {
  public:
    /// Larger pictures are refused: a small download must not unpack into gigabytes.
    static constexpr int MaxSide = 4096;

    /// A missing file gives no texture (nullptr, no log line); a damaged one gives none and `error`.
    /// The texture starts as 2x2 and takes the picture's size once it is read.
    static std::shared_ptr<hw::ImageData> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace highwire
