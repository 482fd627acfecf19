#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace hw {

using Color = glm::vec4;

// Pixels in memory that a raw image shows (video frames, downloaded icons); bump `version`
// after writing so the renderer uploads them again.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
};

// A drawn UI element: colour and whether it catches pointer events.
class Graphic : public Component {
  public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    /// The colour with every canvas group alpha above it applied.
    float EffectiveAlpha() const;
    void Inspect(Inspector& in) const override;
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::string sprite;  // a sprite name the renderer knows (generated shapes, icons)
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    void SetFillAmount(float amount);
    void Inspect(Inspector& in) const override;
};

class RawImage : public Graphic {
  public:
    std::shared_ptr<ImageData> texture;
    void Inspect(Inspector& in) const override;
};

// What happens to lines that do not fit the text's rectangle: drawn beyond it, or cut at its edges.
enum class VerticalWrapMode { Overflow, Truncate };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;  // UTF-8
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// With Truncate only what fits is laid out, so a long text (a log pane aligned to its lower
    /// edge, showing its newest lines) costs a frame no more than a short one.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool bold = false;
    bool outline = true;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
    void Inspect(Inspector& in) const override;
};

}  // namespace hw
