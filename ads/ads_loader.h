#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

class AdNetworks;
class UAnalytical;

// The game's single door to advertising. Every ad opportunity is a placement with a sequence of
// four network digits (the order the networks are tried in) and a counter that moves the starting
// point by one per request. The eight sequences come from one 32-element string of the remote
// configuration. It also shows and hides the banner, keeps the play-time clock of the analytics
// events, starts the app-events service and writes the diagnostic lines of the ad test console.
// Only the phone identities ask a network. The live instance survives every scene change.
class AdsLoader : public hw::Component {
  public:
    using AdSequence = std::array<int, 4>;

    /// The live scheduler, or nullptr.
    static AdsLoader* instance();

    hw::Handle<UAnalytical> Analyticals;
    std::vector<std::string> NotificationStrings = std::vector<std::string>(7);
    bool DebugPackage = false;
    bool SendNotifications = false;
    std::string DefaultAdsSequenceTemplete =
        "0,1,2,3,0,2,1,3,1,2,0,3,0,1,2,3,1,2,0,3,2,0,1,3,0,2,1,3,0,1,2,3";
    std::string RemoteSettingSequence;
    std::vector<std::string> splitstr;
    std::vector<int> intSequence;

    AdSequence MainMenuSequence{};
    AdSequence PauseMenuSequence{};
    AdSequence PauseRestartSequence{};
    AdSequence PauseHomeSequence{};
    AdSequence GameOverHomeSequence{};
    AdSequence GameOverNextSequence{};
    AdSequence GameOverRestartSequence{};
    AdSequence FreeCashSequence{};

    int MainMenu_Ads_Counter = 0;
    int PauseMenuAds_Counter = 0;
    int Pause_RestartAds_Counter = 0;
    int Pause_HomeAds_Counter = 0;
    int GameOver_HomeAds_Counter = 0;
    int GameOver_NextAds_Counter = 0;
    int GameOver_RestartAds_Counter = 0;
    int FreeCash_Counter = 0;

    float TotalGamePlayTime = 0;  // seconds of game time since launch

    void Awake() override;
    void Start() override;
    /// After the other components' per-frame work: the play-time clock follows game time.
    void LateUpdate() override;
    void Inspect(hw::Inspector& in) const override;

    // Placements. Errors inside are caught and printed, except for DoubleDailyReward.
    void MainMenu_Ads();
    void PauseMenuAds();
    void Pause_RestartAds();
    void Pause_HomeAds();
    void GameOver_HomeAds();
    void GameOver_NextAds();
    void GameOver_RestartAds();
    /// Stores "IsFreeCash" = "Yes" and "FreeCash" = 1, then requests a rewarded ad.
    void FreeCash();
    /// Requests a rewarded ad, then stores "DoubleDailyReward" = 1. Errors reach the caller.
    void DoubleDailyReward();

    void RequestAdSequence(const AdSequence& adsequence, const std::string& type);
    void RunIntertitialSequence(const AdSequence& adsequence, int counter);
    void RunVideoAdSequence(const AdSequence& adsequence, int counter);
    /// Asks network `adid` (0..3) for an interstitial; true when it shows one.
    bool RequestInterstitialAd(int adid);
    /// Asks network `adid` (0..3) for a rewarded ad; true when it shows one.
    bool RequestVideoAd(int adid);
    /// Fills the eight sequences from the remote string; false when an element is malformed.
    bool ParseSequences();
    /// A diagnostic line: appended to the test console's pane, after a line break, when DebugPackage is on.
    void Log(const std::string& lg);

    // Network 0's banner, while "AdsAmount" is not 0.
    void ShowBanner_Top();
    void ShowBanner_Bottom();
    void ShowBanner_TopLeft();
    void ShowBanner_TopRight();
    void ShowBanner_BottomLeft();
    void ShowBanner_BottomRight();
    void ShowBanner_Center();
    void HideBanner();
    /// Acts on every platform, whatever "AdsAmount" holds.
    void DestroyBanners();

    // One network, one ad, no sequence: for manual testing.
    void ShowNetwork0Interstitial();
    void ShowNetwork0Rewarded();
    void ShowNetwork1Interstitial();
    void ShowNetwork1Rewarded();
    void ShowNetwork1Banner();
    void ShowNetwork2Video();
    void ShowNetwork2RewardedVideo();
    void ShowNetwork3Interstitial();
    void ShowNetwork3Rewarded();

    // Analytics events: a usage-analytics event through Analyticals, then an app event.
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

    // The app-events service's start-up callbacks.
    void OnInitComplete();
    void OnHideGame(bool isGameShown);

    /// Parses one element of the sequence string: a decimal int with surrounding blanks and a
    /// sign allowed; nothing when it is empty, not a whole number, or out of the 32-bit range.
    static std::optional<int> ParseElement(std::string_view text);

    /// Every diagnostic line since the last call, whatever DebugPackage says (tools read them).
    std::vector<std::string> TakeLogLines();
    static constexpr std::size_t LogLinesKept = 4096;
    /// Toasted when a rewarded video is asked for where no ad network serves (the desktop).
    static constexpr const char* NoVideoMessage = "No video available on this device";

  private:
    bool IsPhone() const;
    bool BannersAllowed() const;
    AdNetworks* Networks() const;
    void ConnectNetworks();
    void InitAppEvents();
    void SendEvent(const std::string& usageName, const char* appEvent, float valueToSum,
                   const char* parameter, const std::string& parameterValue);
    template <class F>
    void Guarded(const char* operation, F&& f);

    std::deque<std::string> unreadLines_;
};

}  // namespace highwire
