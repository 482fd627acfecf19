#pragma once

namespace hw {
class GameObject;
}

namespace highwire {

class NativeAdPanel;
struct CourseLayout;

/// A roadside billboard that shows one native ad: the icon and the main image on textured
/// surfaces, the headline, call-to-action and store texts drawn on surfaces, and five stars, all
/// wired to a NativeAdPanel on the billboard's root "NativeAdBillboard" under `parent`. Its front
/// faces the parent's -z; its bottom edge stands at the parent's origin, on two poles.
NativeAdPanel& BuildNativeAdBillboard(hw::GameObject& parent);

/// Puts a billboard beside the first stretch of a level's course (under the level's root, whose
/// space the course is laid out in), angled towards the road, so the driver sees it from the grid
/// during the count-down and on the way past.
void PlaceNativeAdBillboardAtStart(hw::GameObject& levelRoot, const CourseLayout& course);

}  // namespace highwire
