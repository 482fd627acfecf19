#pragma once
#include "platform/ads/native_ad.h"

namespace hw {
class Engine;
}

namespace highwire {

// What the test network serves as native ads, like an SDK's test mode: three test creatives in
// turn, each with a generated icon and main image (added to the TextureLibrary under
// "native-test-icon-N" and "native-test-image-N"), a headline, a call to action, a rating, a
// store and an address.
constexpr int NativeTestCreativeCount = 3;
NativeAd::Parts MakeNativeTestCreative(hw::Engine& engine, int index);

}  // namespace highwire
