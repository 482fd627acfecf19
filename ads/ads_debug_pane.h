#pragma once
#include "engine/handle.h"
#include "engine/ui/graphic.h"

namespace highwire {

// The log pane of the ad test console, as an engine service: the console sets it when it wakes
// and AdsLoader.Log appends to it while DebugPackage is on. The weak handle empties with the
// console's scene, and lines then go nowhere.
struct AdsDebugPane {
    hw::Handle<hw::Text> text;
};

}  // namespace highwire
