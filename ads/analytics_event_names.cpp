/*
 * Builds the full text of usage-analytics events by joining fixed labels to a score, an item or a
 * play time already formatted by the caller. The values are part of the event's name, so different
 * times or scores give different names, and rewording a label starts a new event.
 */
#include "ads/analytics_event_names.h"

#include <cmath>
#include <limits>

namespace highwire {

namespace {
// Truncation toward zero that stays defined for values no int holds.
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31, so what passes both bounds fits an int;
    // infinities end at the limits.
    if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

std::string FormatPlayTime(float seconds) {
    // 3725 gives h = 1, r = 125, m = 2, s = 5. A negative time keeps its sign in each part: -65
    // gives "0:-1:-5".
    const int h = Truncate(seconds / 3600.0f);
    const float r = seconds - static_cast<float>(h) * 3600.0f;
    const int m = Truncate(r / 60.0f);
    const int s = Truncate(r - static_cast<float>(m) * 60.0f);
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

namespace event_names {

std::string GameQuit(const std::string& t) {
    return "GameQuit_GameplayTime: " + t;
}

std::string MissionResult(int levelScore, bool isMissionSuccessful) {
    return "MissionComplete_Score:" + std::to_string(levelScore) +
           "Mission Status:" + (isMissionSuccessful ? " Successfull" : " Failed");
}

std::string ItemPurchase(const std::string& itemName, int itemPrice) {
    return "ItemPurchased_Name:" + itemName + "_ItemPrice:" + std::to_string(itemPrice);
}

std::string Pause(const std::string& t) {
    return "GamePaused_AtGameTime:" + t;
}
std::string BackToMenuFromPause(const std::string& t) {
    return "BackToMenuFromPause_GameTime:" + t;
}
std::string BackToMenuFromMissionResult(const std::string& t) {
    return "BackToMenuFromMission_GameTime:" + t;
}
std::string NextFromMissionResult(const std::string& t) {
    return "NextMissionFromGameOver_GameTime" + t;
}

}  // namespace event_names

}  // namespace highwire
