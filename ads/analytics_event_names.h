#pragma once
#include <string>

namespace highwire {

// Names of the usage-analytics events. T is a play time formatted by FormatPlayTime.

/// Seconds as hours:minutes:seconds, each truncated, no leading zeros ("1:2:5"), worked out in
/// single precision as the clocks are kept.
std::string FormatPlayTime(float seconds);

namespace event_names {
std::string GameQuit(const std::string& t);
std::string MissionResult(int levelScore, bool isMissionSuccessful);
std::string ItemPurchase(const std::string& itemName, int itemPrice);
std::string Pause(const std::string& t);
std::string BackToMenuFromPause(const std::string& t);
std::string BackToMenuFromMissionResult(const std::string& t);
std::string NextFromMissionResult(const std::string& t);
}  // namespace event_names

}  // namespace highwire
