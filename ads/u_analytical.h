#pragma once
#include <string>

#include "engine/component.h"

namespace highwire {

// The sender to the usage-analytics service. It keeps a play-time clock of its own and reports it
// when the application quits.
class UAnalytical : public hw::Component {
  public:
    float TotalGamePlayTime = 0;  // seconds of game time since this component started

    /// One custom event named Message, without parameters.
    void LogEvent(const std::string& Message);

    void GameQuitLogEvent();
    void OpenGarageEventLog();
    void OpenShopEventLog();
    void MissionOrLevelStartedEventLog(int MissionNumber);
    void MissionResultEventLog(int LevelScore, bool IsMissionSuccessful);
    void ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice);
    void PauseEventLog();
    void BackToMenuFromPauseEventLog();
    void BackToMenuFromMissionResultEventLog();
    void NextFromMissionResultEventLog();
    static std::string ConvertToTime(float Seconds);

    /// After the other components' per-frame work: the clock follows game time.
    void LateUpdate() override;
    void OnApplicationQuit() override { GameQuitLogEvent(); }
    void Inspect(hw::Inspector& in) const override;

  private:
    std::string T() const { return ConvertToTime(TotalGamePlayTime); }
};

}  // namespace highwire
