#pragma once
#include "engine/component.h"

namespace highwire {

// The one receiver of earned rewards. The requester left its intent in the preference store
// ("FreeCash", "Adsid", "DoubleDailyReward"); GiveReward turns a report into the matching effect:
// 100 coins, a skipped mission, a doubled level reward, a revived car or a doubled daily reward.
// Rewards for the race screen and the menu go to the receivers of reward_receivers.h.
class OnRewardedComplete : public hw::Component {
  public:
    static constexpr int FreeCoins = 100;
    static constexpr float ReviveDelay = 1.0f;  // seconds of game time

    /// The live dispatcher, or nullptr.
    static OnRewardedComplete* instance();

    void Awake() override;
    /// The viewer earned the reward of a rewarded ad; called by the network adapters.
    void GiveReward();
    /// The revive reward, one second after it was paid.
    void waitforspawn();
    void Inspect(hw::Inspector&) const override {}
};

}  // namespace highwire
