/*
 * Runs late in each frame and sizes the rectangle from the texture by one common factor, leaving
 * it untouched while there is no picture with a positive size.
 */
#include "ui/raw_image_fit.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace highwire {

void RawImageFit::LateUpdate() {
    auto* image = GetComponent<hw::RawImage>();
    auto* rect = GetComponent<hw::RectTransform>();
    if (!image || !rect) return;
    const auto& texture = image->texture;
    if (!texture || texture->width <= 0 || texture->height <= 0) return;
    // A 200 x 100 texture in the default box gives min(0.5, 1) = 0.5, hence 100 x 50.
    const float scale =
        std::min(box.x / static_cast<float>(texture->width), box.y / static_cast<float>(texture->height));
    rect->sizeDelta = {static_cast<float>(texture->width) * scale,
                       static_cast<float>(texture->height) * scale};
}

}  // namespace highwire
