#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ui/rect_transform.h"

namespace hw {

// The root of a UI tree. The reference resolution (1280 x 720) is scaled to the screen by a
// blend of width and height, so layouts hold on any aspect ratio.
class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    /// WidthOrHeight blends by `matchWidthOrHeight`; Expand scales so the whole reference area fits,
    /// and a wider or taller screen only adds room (a 20:9 phone gets a 1600 x 720 canvas).
    enum class ScreenMatch { WidthOrHeight, Expand };
    ScreenMatch screenMatch = ScreenMatch::WidthOrHeight;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas rectangle in canvas units (origin 0,0).
    UiRect rect() const;
    /// Screen pixel (origin top-left, y down) to canvas units (origin bottom-left, y up).
    glm::vec2 ScreenToCanvas(const glm::vec2& screen) const;

    void Inspect(Inspector& in) const override;
};

// The size of the screen the UI is laid out on; the renderer keeps it current.
struct UiScreen {
    int width = 1280;
    int height = 720;
};

}  // namespace hw
