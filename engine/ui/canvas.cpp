/*
 * Converts between screen pixels and canvas units, using the UiScreen service or a default one
 * when none is registered.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/inspector.h"

namespace hw {

namespace {
UiScreen ScreenOf(const Component& c) {
    if (auto* s = c.engine().GetService<UiScreen>()) return *s;
    return UiScreen{};
}
}  // namespace

float Canvas::scaleFactor() const {
    const UiScreen screen = ScreenOf(*this);
    if (screenMatch == ScreenMatch::Expand)
        return std::min(screen.width / referenceResolution.x, screen.height / referenceResolution.y);
    // Blended as logarithms so that opposite ratios cancel: twice the width and half the height at
    // 0.5 give (1 - 1) / 2 = 0, a factor of 1, where a plain mean gives 1.25.
    const float w = std::log2(screen.width / referenceResolution.x);
    const float h = std::log2(screen.height / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

UiRect Canvas::rect() const {
    const UiScreen screen = ScreenOf(*this);
    const float s = scaleFactor();
    return UiRect{{0, 0}, {screen.width / s, screen.height / s}};
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& screenPoint) const {
    const UiScreen screen = ScreenOf(*this);
    const float s = scaleFactor();
    // Flipped in pixels before scaling: at height 1440 and factor 2, pixel y 0 becomes 720.
    return {screenPoint.x / s, (screen.height - screenPoint.y) / s};
}

void Canvas::Inspect(Inspector& in) const {
    in("referenceResolution", referenceResolution);
    in("sortingOrder", sortingOrder);
}

}  // namespace hw
