#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

// Each test file that reads pictures gets its own static copy of the decoder.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace render_test {

// A PNG read back from a screenshot.
struct Picture {
    int width = 0, height = 0;
    std::shared_ptr<unsigned char> data;
    /// Pixel colour, y from the top.
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * width + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    /// Mean colour of a box, origin bottom-left.
    glm::vec3 Mean(glm::ivec2 min, glm::ivec2 max) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x, ++n) sum += At(x, height - 1 - y);
        return sum / static_cast<float>(n > 0 ? n : 1);
    }
};

inline Picture Load(const std::string& path) {
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 4);
    pic.data.reset(data, stbi_image_free);
    return pic;
}

}  // namespace render_test
