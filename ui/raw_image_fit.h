#pragma once
#include <glm/glm.hpp>

#include "engine/component.h"

namespace highwire {

// Keeps a RawImage inside a box with its picture's shape (an icon stays square in a wide slot, a
// video keeps its frame), re-fitting whenever the picture changes size.
class RawImageFit : public hw::Component {
  public:
    glm::vec2 box{100.0f, 100.0f};
    void LateUpdate() override;
};

}  // namespace highwire
