#pragma once

namespace hw {
class GameObject;
}

namespace highwire {

class NativeAdPanel;

/// A roadside billboard that shows one native ad: the icon and the main image on textured
/// surfaces, the headline, call-to-action and store texts drawn on surfaces, and five stars, all
/// wired to a NativeAdPanel on the billboard's root "NativeAdBillboard" under `parent`. Its front
/// faces the parent's -z; its bottom edge stands at the parent's origin, on two poles.
NativeAdPanel& BuildNativeAdBillboard(hw::GameObject& parent);

/// Puts a billboard beside the start of a level's course (under its "StartGrid"), angled towards
/// the grid, so the driver sees it during the count-down and the first stretch.
void PlaceNativeAdBillboardAtStart(hw::GameObject& levelRoot);

}  // namespace highwire
