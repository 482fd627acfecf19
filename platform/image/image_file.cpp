/*
 * Decodes a picture file into 8-bit RGBA pixels through stb_image. The size is read and checked
 * before the pixels are decoded, and the decoded buffer is copied into the texture and then freed.
 */
#include "platform/image/image_file.h"

#include <cstring>
#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace highwire {

std::shared_ptr<hw::ImageData> ImageFile::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    // A directory counts as missing too, and `error` stays untouched. The error_code overload
    // keeps a file system error from throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    auto fail = [&](const std::string& why) -> std::shared_ptr<hw::ImageData> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    int width = 0, height = 0, channels = 0;
    // stbi_info reads the size without decoding the pixels, so an oversized picture is refused
    // before memory is taken for it.
    if (!stbi_info(path.c_str(), &width, &height, &channels))
        return fail(std::string("not a readable picture (") + stbi_failure_reason() + ")");
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return fail("a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " is larger than " + std::to_string(MaxSide) + " pixels a side");

    auto texture = std::make_shared<hw::ImageData>();
    texture->width = texture->height = 2;
    texture->rgba.assign(2 * 2 * 4, 255);
    // The final 4 asks for four channels whatever the file holds; `channels` still reports the
    // file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return fail(std::string("cannot be decoded (") + stbi_failure_reason() + ")");
    // At the limit this is 4096 * 4096 * 4 = 67,108,864 bytes.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(bytes);
    std::memcpy(texture->rgba.data(), pixels, bytes);
    stbi_image_free(pixels);
    texture->version = 1;
    return texture;
}

}  // namespace highwire
