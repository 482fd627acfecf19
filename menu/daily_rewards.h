#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"
#include "menu/calendar_clock.h"

namespace highwire {

// One prize of the calendar (scene content).
struct Reward {
    std::string unit;    // the prize's name, such as a currency word
    int reward = 0;      // the coin amount
    std::string sprite;  // picture
};

// The daily prize calendar and its saved state: one prize a day, in order, and the cycle starts
// again after the last day.
class DailyRewards : public CalendarClock {
  public:
    /// The live calendar, or nullptr.
    static DailyRewards* instance(const hw::Engine& engine);

    std::vector<Reward> rewards;
    std::optional<ClockTime> lastRewardTime;
    int availableReward = 0;  // the day that can be claimed now; 0 when none
    int lastReward = 0;       // the day claimed last; 0 before the first claim and after a cycle
    bool keepOpen = true;
    Ticks debugTime{0};
    /// (day): a prize was claimed.
    hw::UiEvent<int> onClaimPrize;

    void Awake() override;
    void Inspect(hw::Inspector& in) const override;

    void ClaimPrize();
    void CheckRewards();
    /// The prize of a day (from 1); an empty prize for a day the list does not hold.
    const Reward& GetReward(int day) const;
    /// Time left until the next day can be claimed (0 when nothing was claimed yet).
    Ticks GetTimeDifference() const;
    /// Debug: deletes the three saved keys.
    void Reset();

  protected:
    void OnClockReady() override;
    void OnClockRefreshed() override { CheckRewards(); }

  private:
    ClockTime ClaimTime() const { return now + debugTime; }
    std::string Id() const { return std::to_string(instanceId); }
};

}  // namespace highwire
