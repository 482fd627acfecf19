#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ui/graphic.h"

namespace hw {

// Text on a 3D surface (a sign, a billboard): draws the Text component of its object into a
// texture that the object's MeshRenderer shows as its main texture and emission map. The texture
// is drawn again only when the text or its look changes.
class TextSurface : public Component {
  public:
    int width = 512;  // texture pixels; the Text's font size counts in these
    int height = 128;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// The texture's name in the TextureLibrary.
    const std::string& textureName() const { return name_; }
    /// The texture as last drawn (rows top-down).
    const std::shared_ptr<ImageData>& image() const { return image_; }
    /// Draws now if anything changed since the last drawing.
    void Refresh();
    void Inspect(Inspector& in) const override;

  private:
    std::string name_;
    std::shared_ptr<ImageData> image_;
    std::string drawnText_;
    Color drawnColor_{-1.0f};
    int drawnSize_ = -1;
};

}  // namespace hw
