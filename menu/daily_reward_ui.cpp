/*
 * Copies a day cell's data into its widgets: Initialize writes the prize amount, Refresh sets the
 * check mark and background. Neither is called from here, so a change to `reward` or `state` shows
 * only after the matching call. Each widget handle is tested, so a cell that lacks one still
 * updates the others.
 */
#include "menu/daily_reward_ui.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"

namespace highwire {

DailyRewardUI* DailyRewardUI::instance(const hw::Engine& engine) {
    return engine.GetInstance<DailyRewardUI>();
}

void DailyRewardUI::Awake() {
    engine().SetInstance<DailyRewardUI>(this);
}

void DailyRewardUI::Initialize() {
    if (auto* text = dailyRewardText.get()) text->text = std::to_string(reward.reward);
}

void DailyRewardUI::Refresh() {
    if (auto* check = checkIn.get()) check->SetActive(state == State::CLAIMED);
    if (auto* bg = claimImageBG.get())
        bg->color = state == State::UNCLAIMED_AVAILABLE ? availableColor
                    : state == State::CLAIMED           ? claimedColor
                                                        : unavailableColor;
}

void DailyRewardUI::Inspect(hw::Inspector& in) const {
    in("day", day);
    in("reward", reward.reward);
    in("unit", reward.unit);
    in("state", state);
    in("dailyRewardText", dailyRewardText);
    in("checkIn", checkIn);
    in("claimImageBG", claimImageBG);
}

}  // namespace highwire
