/*
 * Reports the volume's seven tuning values to an inspector, each under its field name, without
 * changing any of them.
 */
#include "engine/render/post_process_volume.h"

#include "engine/inspector.h"

namespace hw {

void PostProcessVolume::Inspect(Inspector& in) const {
    in("bloomIntensity", bloomIntensity);
    in("saturation", saturation);
    in("bloomThreshold", bloomThreshold);
    in("exposure", exposure);
    in("contrast", contrast);
    in("colorFilter", colorFilter);
    in("vignette", vignette);
}

}  // namespace hw
