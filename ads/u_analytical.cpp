/*
 * Keeps a play-time clock and sends named events to the usage-analytics service. LateUpdate
 * advances the clock, T() turns it into text, and each event method builds a name that leaves
 * through LogEvent, the single way out. An event sent before LateUpdate in a frame carries the
 * time up to the previous frame.
 */
#include "ads/u_analytical.h"

#include "ads/analytics_event_names.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/analytics/usage_analytics.h"

namespace highwire {

void UAnalytical::LogEvent(const std::string& Message) {
    UsageAnalytics::Of(engine()).CustomEvent(Message);
}

void UAnalytical::GameQuitLogEvent() {
    LogEvent(event_names::GameQuit(T()));
}
void UAnalytical::OpenGarageEventLog() {
    // The name is put together here, not in event_names: after 65 seconds it reads
    // "GarageOpened_GamePlayTime:0:1:5".
    LogEvent("GarageOpened_GamePlayTime:" + T());
}
void UAnalytical::OpenShopEventLog() {
    LogEvent("ShopOpened_GameTime:" + T());
}

void UAnalytical::MissionOrLevelStartedEventLog(int MissionNumber) {
    LogEvent("MissionStarted_MissionNumber:" + std::to_string(MissionNumber) + "_GameTime" + T());
}

void UAnalytical::MissionResultEventLog(int LevelScore, bool IsMissionSuccessful) {
    // Carries the score and outcome but no play time, as does the purchase event below.
    LogEvent(event_names::MissionResult(LevelScore, IsMissionSuccessful));
}

void UAnalytical::ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice) {
    LogEvent(event_names::ItemPurchase(ItemName, ItemPrice));
}

void UAnalytical::PauseEventLog() {
    LogEvent(event_names::Pause(T()));
}
void UAnalytical::BackToMenuFromPauseEventLog() {
    LogEvent(event_names::BackToMenuFromPause(T()));
}
void UAnalytical::BackToMenuFromMissionResultEventLog() {
    LogEvent(event_names::BackToMenuFromMissionResult(T()));
}
void UAnalytical::NextFromMissionResultEventLog() {
    LogEvent(event_names::NextFromMissionResult(T()));
}

std::string UAnalytical::ConvertToTime(float Seconds) {
    return FormatPlayTime(Seconds);
}

void UAnalytical::LateUpdate() {
    // Fractions are kept in the sum and cut only when formatted: 90 frames of 1/60 s make about
    // 1.5, reported as "0:0:1".
    TotalGamePlayTime += engine().time.deltaTime;
}

void UAnalytical::Inspect(hw::Inspector& in) const {
    in("TotalGamePlayTime", TotalGamePlayTime);
}

}  // namespace highwire
