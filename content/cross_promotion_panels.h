#pragma once

namespace hw {
class GameObject;
}

namespace highwire {

class CrossPromotion;

/// The cross-promotion of a scene with a loading screen: the component (configured from the settings
/// and the account pictures of content/promo) and the loading panel inside `slot` of the loading window.
CrossPromotion& BuildLoadingCrossPromotion(hw::GameObject& canvas, hw::GameObject& slot);
/// The menu's home panel (picture or video, title, button), handed to the canvas's cross-promotion.
void BuildHomeCrossPromotion(hw::GameObject& home, hw::GameObject& canvas);

}  // namespace highwire
