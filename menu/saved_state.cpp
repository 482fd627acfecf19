#include "menu/saved_state.h"

#include <array>

#include "engine/pref_store.h"

namespace highwire {

const char* CarOwnershipKey(int car) {
    static constexpr std::array<const char*, CarCount> names = {
        "", "GunObj2", "GunObj3", "GunObj4", "GunObj5", "GunObj6", "GunObj7", "GunObj8", "GunObj9", "GunObj10"};
    if (car < 0 || car >= CarCount) return "";
    return names[car];
}

bool RunFirstRunInitialisation(hw::PrefStore& prefs) {
    if (prefs.GetInt(keys::Onetime) != 0) return false;
    // This order is the one the saved data has always had.
    prefs.SetInt(keys::UnlockLevel, 1);
    prefs.SetInt(keys::UnlockLevelSingle, 1);
    prefs.SetInt(keys::Onetime, 1);
    prefs.SetFloat(keys::Volume, 1.0f);
    prefs.SetFloat(keys::SoundFX, 1.0f);
    prefs.SetFloat(keys::Gyro, 0.313f);
    prefs.SetInt(keys::QualitySetting, 1);
    return true;
}

}  // namespace highwire
