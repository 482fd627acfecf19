#pragma once

namespace hw {
class GameObject;
class Scene;
}  // namespace hw

namespace highwire {

/// The ad scheduler's object: AdsLoader with its UAnalytical sender, the ad ids and the reward
/// dispatcher. Built into the first scene; it survives every scene change from there.
hw::GameObject& BuildAdsObjects(hw::Scene& scene);

}  // namespace highwire
