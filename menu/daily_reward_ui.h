#pragma once
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "menu/daily_rewards.h"

namespace hw {
class GameObject;
}  // namespace hw

namespace highwire {

// One day cell of the daily prize window.
class DailyRewardUI : public hw::Component {
  public:
    enum class State { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    /// The cell that woke last.
    static DailyRewardUI* instance(const hw::Engine& engine);

    int day = 0;  // from 1
    Reward reward;
    hw::Handle<hw::Text> dailyRewardText;
    hw::Handle<hw::GameObject> checkIn;
    hw::Handle<hw::Image> claimImageBG;
    State state = State::UNCLAIMED_UNAVAILABLE;
    // Background colours by state (content).
    hw::Color availableColor{1.0f, 0.75f, 0.2f, 1.0f};
    hw::Color unavailableColor{0.2f, 0.24f, 0.45f, 1.0f};
    hw::Color claimedColor{0.16f, 0.5f, 0.3f, 1.0f};

    void Awake() override;
    void Inspect(hw::Inspector& in) const override;

    /// Shows the amount of its prize.
    void Initialize();
    /// Shows its state: the check mark on claimed days, the background by state.
    void Refresh();
};

}  // namespace highwire
