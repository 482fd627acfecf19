#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Button;
class GameObject;
class Scrollbar;
class Text;
}  // namespace hw

namespace highwire {

class DailyRewardUI;
class DailyRewards;

// The daily prize window: the day cells, the claim button, the prize panel and the time text. It
// sits on the calendar's object, which stays active while `rewardPanel` (the window) is shown and
// hidden.
class DailyRewardsInterface : public hw::Component {
  public:
    hw::Handle<hw::GameObject> rewardPanel;
    std::vector<hw::Handle<hw::GameObject>> dailyRewardsListButtons;  // one cell per prize, in day order
    hw::Handle<hw::Button> buttonClaim;
    hw::Handle<hw::GameObject> panelReward;
    hw::Handle<hw::Text> textReward;
    hw::Handle<hw::Button> buttonCloseReward;
    hw::Handle<hw::Text> textTimeDue;
    hw::Handle<hw::Scrollbar> RewardScrollbar;
    bool isDebug = false;
    hw::Handle<hw::GameObject> panelDebug;
    hw::Handle<hw::Button> buttonAdvanceDay;
    hw::Handle<hw::Button> buttonAdvanceHour;
    hw::Handle<hw::Button> buttonReset;
    hw::Handle<hw::Button> buttonReloadScene;
    // The menu's button that opens the window and the window's own close button: shown and bound
    // once the clock is ready, so the window never opens in a launch without a clock.
    hw::Handle<hw::Button> buttonOpen;
    hw::Handle<hw::Button> buttonCloseWindow;

    bool readyToClaim = false;
    std::vector<hw::Handle<DailyRewardUI>> dailyRewardsUI;
    hw::Handle<DailyRewards> dailyRewards;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    void OnClaimClick();
    void OnCloseRewardClick();
    void OnOpenClick();
    void OnCloseWindowClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    void OnResetClick();
    void OnReloadSceneClick();

  private:
    void OnInitialize(bool error, const std::string& message);
    void OnClaimPrize(int day);
    void UpdateUI();
    void CheckTimeDifference();
    void Relayout();

    bool ticking_ = false;
    int claimListener_ = 0;
    int initializeListener_ = 0;
};

}  // namespace highwire
