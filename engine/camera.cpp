#include "engine/camera.h"

#include "engine/inspector.h"

namespace hw {

void Camera::Inspect(Inspector& in) const {
    in("fieldOfView", fieldOfView);
    in("nearClipPlane", nearClipPlane);
    in("farClipPlane", farClipPlane);
    in("depth", depth);
}

}  // namespace hw
