/*
 * Drives the daily prize window from the calendar on the same object. Start numbers the cells and
 * binds the buttons, but the window stays shut until the calendar reports a ready clock through
 * OnInitialize, which sets ticking_. From then on Update advances the calendar's clock and
 * rewrites the countdown. UpdateUI is the one place that turns the calendar's state into cell
 * states and the claim button, and it sets readyToClaim, which pauses the countdown while a prize
 * is waiting.
 */
#include "menu/daily_rewards_interface.h"

#include <algorithm>
#include <cstdio>

#include "ads/reward_receivers.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_rewards.h"

namespace highwire {

namespace {

// "hh:mm:ss" of a time left; the hours count on past 23 rather than wrap.
std::string HoursMinutesSeconds(Ticks left) {
    // Part seconds are dropped. 90061 seconds become "25:01:01".
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

}  // namespace

void DailyRewardsInterface::Awake() {
    // The window starts hidden; OnInitialize or OnOpenClick shows it later. The calendar is looked
    // up here because OnEnable needs it to add its listeners.
    if (auto* panel = rewardPanel.get()) panel->SetActive(false);
    dailyRewards = GetComponent<DailyRewards>();
}

void DailyRewardsInterface::OnEnable() {
    auto* calendar = dailyRewards.get();
    if (!calendar) return;
    // The listeners hold a handle instead of a bare pointer, so an event raised after this
    // component is gone finds nothing and does no work.
    hw::Handle<DailyRewardsInterface> self(this);
    claimListener_ = calendar->onClaimPrize.AddListener([self](int day) {
        if (auto* p = self.get()) p->OnClaimPrize(day);
    });
    initializeListener_ = calendar->onInitialize.AddListener([self](bool error, std::string message) {
        if (auto* p = self.get()) p->OnInitialize(error, message);
    });
}

void DailyRewardsInterface::OnDisable() {
    if (auto* calendar = dailyRewards.get()) {
        // The ids stored by OnEnable pick out this window's own listeners; without the removal,
        // enabling the object again would add a second pair and handle each event twice.
        calendar->onClaimPrize.RemoveListener(claimListener_);
        calendar->onInitialize.RemoveListener(initializeListener_);
    }
}

void DailyRewardsInterface::Start() {
    auto* calendar = dailyRewards.get();
    dailyRewardsUI.clear();
    for (size_t i = 0; i < dailyRewardsListButtons.size(); ++i) {
        auto* cellObject = dailyRewardsListButtons[i].get();
        auto* cell = cellObject ? cellObject->GetComponent<DailyRewardUI>() : nullptr;
        if (!cell) continue;
        // The day comes from the slot and not from the count of cells found: if the second slot is
        // empty, the third is still day 3 and matches the third prize.
        cell->day = static_cast<int>(i) + 1;
        // Day and prize are filled in before Initialize so that the cell can use them there.
        if (calendar) cell->reward = calendar->GetReward(cell->day);
        cell->Initialize();
        dailyRewardsUI.emplace_back(cell);
    }
    if (auto* debug = panelDebug.get()) debug->SetActive(isDebug);

    hw::Handle<DailyRewardsInterface> self(this);
    // Takes the handler as a member pointer so that all buttons share the same lifetime check. A
    // button the scene leaves out is skipped.
    auto bind = [self](const hw::Handle<hw::Button>& button, void (DailyRewardsInterface::*handler)()) {
        if (auto* b = button.get())
            b->onClick.AddListener([self, handler] {
                if (auto* p = self.get()) (p->*handler)();
            });
    };
    bind(buttonClaim, &DailyRewardsInterface::OnClaimClick);
    bind(buttonCloseReward, &DailyRewardsInterface::OnCloseRewardClick);
    bind(buttonOpen, &DailyRewardsInterface::OnOpenClick);
    bind(buttonCloseWindow, &DailyRewardsInterface::OnCloseWindowClick);
    bind(buttonAdvanceDay, &DailyRewardsInterface::OnAdvanceDayClick);
    bind(buttonAdvanceHour, &DailyRewardsInterface::OnAdvanceHourClick);
    bind(buttonReset, &DailyRewardsInterface::OnResetClick);
    bind(buttonReloadScene, &DailyRewardsInterface::OnReloadSceneClick);
    // Only a ready clock opens the window.
    if (auto* open = buttonOpen.get()) open->gameObject().SetActive(ticking_);
    UpdateUI();
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
    // After a clock error ticking_ is not set, so Update stays idle and OnOpenClick does nothing.
    if (error) return;
    // Must come before the test below, since it refreshes availableReward. With keepOpen off, the
    // window opens by itself just when a prize is waiting.
    UpdateUI();
    auto* calendar = dailyRewards.get();
    if (calendar && (calendar->keepOpen || calendar->availableReward > 0))
        if (auto* panel = rewardPanel.get()) panel->SetActive(true);
    if (auto* open = buttonOpen.get()) open->gameObject().SetActive(true);
    Relayout();
    CheckTimeDifference();
    ticking_ = true;
}

void DailyRewardsInterface::Update() {
    if (!ticking_) return;
    // The clock moves first, so the countdown is worked out from the current time.
    if (auto* calendar = dailyRewards.get()) calendar->TickTime();
    CheckTimeDifference();
}

void DailyRewardsInterface::UpdateUI() {
    auto* calendar = dailyRewards.get();
    if (!calendar) return;
    // The saved keys are read again here, so the cells below follow what is stored, even after a
    // claim or a reset.
    calendar->CheckRewards();
    bool claimable = false;
    for (auto& handle : dailyRewardsUI) {
        auto* cell = handle.get();
        if (!cell) continue;
        // This test has to come first: the open day is also greater than lastReward and would
        // otherwise be marked unavailable. With lastReward 3 and day 4 open, cells 1 to 3 are
        // claimed, 4 is available and 5 onwards are unavailable; with nothing open, cell 4 is
        // unavailable too.
        if (cell->day == calendar->availableReward) {
            cell->state = DailyRewardUI::State::UNCLAIMED_AVAILABLE;
            claimable = true;
        } else if (cell->day > calendar->lastReward) {
            cell->state = DailyRewardUI::State::UNCLAIMED_UNAVAILABLE;
        } else {
            cell->state = DailyRewardUI::State::CLAIMED;
        }
        cell->Refresh();
    }
    if (claimable)
        if (auto* text = textTimeDue.get()) text->text = "You can claim your reward!";
    if (auto* claim = buttonClaim.get()) {
        claim->interactable = claimable;
        // A claim button that cannot be pressed looks so, where the content gives it a group.
        if (auto* group = claim->GetComponent<hw::CanvasGroup>()) group->alpha = claimable ? 1.0f : 0.4f;
    }
    // Depends on a cell that matches the open day, not on availableReward alone.
    readyToClaim = claimable;
}

void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim) return;
    auto* calendar = dailyRewards.get();
    if (!calendar) return;
    const Ticks left = calendar->GetTimeDifference();
    if (left <= Ticks::zero()) {
        // Provisional: UpdateUI replaces it with the real answer. If no cell turns out claimable
        // it is false again and the check repeats on the next frame.
        readyToClaim = true;
        UpdateUI();
        return;
    }
    if (auto* text = textTimeDue.get())
        text->text = "Come back in " + HoursMinutesSeconds(left) + " for your next reward";
}

void DailyRewardsInterface::Relayout() {
    // The scroll bar shows the claimable day (or the start of the row).
    auto* bar = RewardScrollbar.get();
    auto* calendar = dailyRewards.get();
    if (!bar || !calendar) return;
    const int count = static_cast<int>(dailyRewardsUI.size());
    // The upper bound is at least 1 because clamp needs its low bound not to exceed the high one,
    // even with no cells. With 7 cells, day 4 gives 3 / 6 = 0.5; no open day counts as day 1, the
    // start of the row. A single cell avoids the division by zero.
    const int day = std::clamp(calendar->availableReward, 1, std::max(count, 1));
    bar->SetValue(count > 1 ? static_cast<float>(day - 1) / static_cast<float>(count - 1) : 0.0f);
}

void DailyRewardsInterface::OnClaimClick() {
    // ClaimPrize raises onClaimPrize, and that opens the prize panel through OnClaimPrize.
    if (auto* calendar = dailyRewards.get()) calendar->ClaimPrize();
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    auto* calendar = dailyRewards.get();
    if (!calendar) return;
    const Reward& prize = calendar->GetReward(day);
    if (auto* panel = panelReward.get()) panel->SetActive(true);
    // The coins are added to the balance by ClaimPrize; here the receiver is just told the amount.
    if (auto* menu = MenuRewardReceiver::Live(engine())) menu->RewardCoins = prize.reward;
    // 500 with the unit "Coins" reads "500 Coins!"; a prize without an amount shows its name
    // alone.
    if (auto* text = textReward.get())
        text->text =
            prize.reward > 0 ? std::to_string(prize.reward) + " " + prize.unit + "!" : prize.unit + "!";
}

void DailyRewardsInterface::OnCloseRewardClick() {
    if (auto* panel = panelReward.get()) panel->SetActive(false);
    auto* calendar = dailyRewards.get();
    // With keepOpen off, closing the prize panel closes the whole window, as does a missing
    // calendar.
    if (auto* window = rewardPanel.get()) window->SetActive(calendar && calendar->keepOpen);
}

void DailyRewardsInterface::OnOpenClick() {
    if (!ticking_) return;
    UpdateUI();
    if (auto* window = rewardPanel.get()) window->SetActive(true);
    Relayout();
    CheckTimeDifference();
}

void DailyRewardsInterface::OnCloseWindowClick() {
    if (auto* panel = panelReward.get()) panel->SetActive(false);
    if (auto* window = rewardPanel.get()) window->SetActive(false);
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    // Shifts the calendar's idea of the present without touching the saved keys; the shift is
    // stored at the next claim. A day added right after a claim opens the next prize.
    if (auto* calendar = dailyRewards.get()) calendar->debugTime += std::chrono::hours(24);
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    if (auto* calendar = dailyRewards.get()) calendar->debugTime += std::chrono::hours(1);
    UpdateUI();
}

void DailyRewardsInterface::OnResetClick() {
    if (auto* calendar = dailyRewards.get()) {
        // Reset clears the saved keys but not the fields. CheckRewards leaves lastRewardTime alone
        // when no time is saved, so without the lines below the countdown would go on from the
        // erased claim.
        calendar->Reset();
        calendar->debugTime = Ticks::zero();
        calendar->lastRewardTime.reset();
    }
    UpdateUI();
}

void DailyRewardsInterface::OnReloadSceneClick() {
    engine().LoadScene(engine().activeSceneName());
}

void DailyRewardsInterface::Inspect(hw::Inspector& in) const {
    in("rewardPanel", rewardPanel);
    in("dailyRewardsListButtons", dailyRewardsListButtons);
    in("buttonClaim", buttonClaim);
    in("panelReward", panelReward);
    in("textReward", textReward);
    in("buttonCloseReward", buttonCloseReward);
    in("textTimeDue", textTimeDue);
    in("RewardScrollbar", RewardScrollbar);
    in("isDebug", isDebug);
    in("panelDebug", panelDebug);
    in("buttonAdvanceDay", buttonAdvanceDay);
    in("buttonAdvanceHour", buttonAdvanceHour);
    in("buttonReset", buttonReset);
    in("buttonReloadScene", buttonReloadScene);
    in("buttonOpen", buttonOpen);
    in("buttonCloseWindow", buttonCloseWindow);
    in("readyToClaim", readyToClaim);
    in("dailyRewardsUI", dailyRewardsUI);
    in("dailyRewards", dailyRewards);
}

}  // namespace highwire
