#pragma once
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/handle.h"

namespace highwire {

// What a paid reward calls back into. The race screen controller and the menu controller derive
// from these and register themselves when they wake, so the reward dispatcher reaches them
// without knowing their classes; the registration is a weak handle, so a receiver whose scene is
// gone reads as absent instead of dangling.

// The race screen controller's side: skip mission, double the level reward, revive.
class RaceRewardReceiver : public hw::Component {
  public:
    /// The race's loading indicator, deactivated once a revived car is back.
    hw::Handle<hw::GameObject> SimpleLoading;

    virtual void MissionSkipReward() = 0;
    virtual void LevelComDoubleReward() = 0;
    virtual void PlayerSpawn() = 0;

    /// The live receiver, or nullptr.
    static RaceRewardReceiver* Live(const hw::Engine& engine) {
        return engine.GetInstance<RaceRewardReceiver>();
    }

  protected:
    /// Call from Awake.
    void RegisterRewardReceiver() { engine().SetInstance<RaceRewardReceiver>(this); }
};

// The menu controller's side: the daily reward just claimed, paid again by a double-daily ad.
class MenuRewardReceiver : public hw::Component {
  public:
    int RewardCoins = 0;

    static MenuRewardReceiver* Live(const hw::Engine& engine) {
        return engine.GetInstance<MenuRewardReceiver>();
    }

  protected:
    /// Call from Awake.
    void RegisterRewardReceiver() { engine().SetInstance<MenuRewardReceiver>(this); }
};

}  // namespace highwire
