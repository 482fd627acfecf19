#pragma once
#include <functional>

namespace highwire {

// Set by the cross-promotion component of the scene, when there is one; the loading screen asks it
// to fill its panel at every load.
struct CrossPromotionHook {
    std::function<void()> showLoadingCrossPromotion;
};

}  // namespace highwire
