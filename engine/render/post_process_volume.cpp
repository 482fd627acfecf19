#include "engine/render/post_process_volume.h"

#include "engine/inspector.h"

namespace hw {

void PostProcessVolume::Inspect(Inspector& in) const {
    in("bloomIntensity", bloomIntensity);
    in("saturation", saturation);
}

}  // namespace hw
