#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"

namespace hw {

// A rectangle in canvas units (origin bottom-left, y up).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Layout of a UI element relative to its parent rectangle: anchors, pivot, anchored position and
// size (sizeDelta is the size beyond the anchors' span). The object's local scale scales the element
// about its pivot. The transform's world position of a UI element is its pivot point in canvas units
// (x, y) and its local z; setting it moves the anchored position.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// Full-stretch helper: anchors 0..1, no size delta.
    void Stretch();
    /// The rectangle in canvas units, through the parents' rectangles and scales.
    UiRect WorldRect() const;
    /// The rectangle of the parent (the canvas for a top-level element).
    UiRect ParentRect() const;
    glm::vec2 size() const;
    /// The pivot in canvas units: where the element stands, and the x, y of its world position.
    glm::vec2 PivotPoint() const;

    void Inspect(Inspector& in) const override;
};

}  // namespace hw
