/*
 * Trigger events keep one flag that says whether a Player-tagged collider is in the zone, and a
 * strike reads that flag to decide whether to vibrate.
 */
#include "track/vibrate_hammer.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/collider.h"

namespace highwire {

void VibrateHammer::OnTriggerEnter(hw::Collider& other) {
    if (other.gameObject().tag() == "Player") vibratecheck = true;
}

void VibrateHammer::OnTriggerExit(hw::Collider& other) {
    if (other.gameObject().tag() == "Player") vibratecheck = false;
}

void VibrateHammer::VibrateFunc() {
    // A strike with no player in the zone ends here, before the device service is looked up.
    if (!vibratecheck) return;
    if (hw::Device* device = engine().GetService<hw::Device>())
        device->Vibrate();
    else
        hw::LogWarning("VibrateHammer: no device service to vibrate");
}

void VibrateHammer::Inspect(hw::Inspector& in) const {
    in("vibratecheck", vibratecheck);
}

}  // namespace highwire
