/*
 * Turns ad opportunities into requests to four networks and sends gameplay events to two analytics
 * services. Start connects the networks first and then cuts the sequence string into eight groups
 * of four digits. A placement method passes its group and its type name to RequestAdSequence,
 * which finds the matching counter, tries the networks from that position until one shows an ad,
 * and moves the counter on. Answers from the networks and the app-events service come back through
 * hooks that look up the live instance at each call.
 */
#include "ads/ads_loader.h"

#include <cstdint>
#include <exception>
#include <iterator>

#include "ads/ad_ids.h"
#include "ads/ads_debug_pane.h"
#include "ads/analytics_event_names.h"
#include "ads/on_rewarded_complete.h"
#include "ads/u_analytical.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/remote_config.h"
#include "engine/settings.h"
#include "menu/saved_state.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/network1_ads.h"
#include "platform/ads/network2_ads.h"
#include "platform/ads/network3_ads.h"
#include "platform/analytics/app_events.h"
#include "platform/toast/toast.h"

namespace highwire {

namespace {

// Pointers to members let one loop find a placement's counter by name. `type` must equal the
// string that the placement's method passes to RequestAdSequence.
struct Placement {
    const char* type;
    AdsLoader::AdSequence AdsLoader::*sequence;
    int AdsLoader::*counter;
};

// The seven interstitial placements, in the order of their blocks in the sequence string.
constexpr Placement Interstitials[] = {
    {"MainMenu_Ads", &AdsLoader::MainMenuSequence, &AdsLoader::MainMenu_Ads_Counter},
    {"PauseMenuAds", &AdsLoader::PauseMenuSequence, &AdsLoader::PauseMenuAds_Counter},
    {"Pause_RestartAds", &AdsLoader::PauseRestartSequence, &AdsLoader::Pause_RestartAds_Counter},
    {"Pause_HomeAds", &AdsLoader::PauseHomeSequence, &AdsLoader::Pause_HomeAds_Counter},
    {"GameOver_HomeAds", &AdsLoader::GameOverHomeSequence, &AdsLoader::GameOver_HomeAds_Counter},
    {"GameOver_NextAds", &AdsLoader::GameOverNextSequence, &AdsLoader::GameOver_NextAds_Counter},
    {"GameOver_RestartAds", &AdsLoader::GameOverRestartSequence, &AdsLoader::GameOver_RestartAds_Counter},
};

struct Block {
    const char* head;
    AdsLoader::AdSequence AdsLoader::*sequence;
};

// The order is the format of the sequence string: entry n owns elements 4n to 4n+3. Element 13,
// for example, goes to entry 3, PauseHomeSequence, slot 1. Reordering the entries would give the
// digits to other placements.
constexpr Block Blocks[] = {
    {"MainMenuSequence: ", &AdsLoader::MainMenuSequence},
    {"PauseMenuSequence: ", &AdsLoader::PauseMenuSequence},
    {"PauseRestartSequence: ", &AdsLoader::PauseRestartSequence},
    {"PauseHomeSequence: ", &AdsLoader::PauseHomeSequence},
    {"GameOverHomeSequence: ", &AdsLoader::GameOverHomeSequence},
    {"GameOverNextSequence: ", &AdsLoader::GameOverNextSequence},
    {"GameOverRestartSequence: ", &AdsLoader::GameOverRestartSequence},
    {"FreeCashSequence: ", &AdsLoader::FreeCashSequence},
};

// Cycles 0, 1, 2, 3 and back to 0, which keeps a counter a valid index into a four-digit sequence.
int Advance(int counter) {
    return counter < 3 ? counter + 1 : 0;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<int> ToList(const AdsLoader::AdSequence& s) {
    return {s.begin(), s.end()};
}

}  // namespace

AdsLoader* AdsLoader::instance() {
    return hw::Engine::HasCurrent() ? hw::Engine::Current().GetInstance<AdsLoader>() : nullptr;
}

void AdsLoader::Awake() {
    // The first instance keeps its counters and play-time clock across scenes; a later one
    // destroys its own object and returns before it can register.
    if (AdsLoader* live = engine().GetInstance<AdsLoader>(); live && live != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().SetInstance<AdsLoader>(this);
    engine().DontDestroyOnLoad(&gameObject());
}

void AdsLoader::Start() {
    // Only the registered instance may go on, so a duplicate neither parses the string nor starts
    // the app-events service a second time.
    if (engine().GetInstance<AdsLoader>() != this) return;
    if (auto* device = engine().GetService<hw::Device>()) device->SetKeepScreenOn(true);
    ConnectNetworks();
    // The networks are connected before this point, so placements still work after a malformed
    // string, using the digits read up to the bad element and 0 for the rest. The app-events
    // service starts only after a full parse.
    if (!ParseSequences()) return;
    InitAppEvents();
}

void AdsLoader::LateUpdate() {
    if (engine().GetInstance<AdsLoader>() != this) return;
    TotalGamePlayTime += engine().time.deltaTime;
}

AdNetworks* AdsLoader::Networks() const {
    return engine().GetService<AdNetworks>();
}

void AdsLoader::ConnectNetworks() {
    AdNetworks* networks = Networks();
    // A service that is already installed keeps the ids it started with; only its hooks are set
    // again below. For a new one, a live AdIds object takes precedence over the settings, and with
    // neither the ids stay at their defaults.
    if (!networks) {
        AdNetworkIds ids;
        if (AdIds* adIds = engine().GetInstance<AdIds>())
            ids = adIds->ForAdapters();
        else if (auto* settings = engine().GetService<hw::Settings>())
            ids = AdIds::FromSettings(*settings);
        networks = &AdNetworks::Install(engine(), ids);
    }
    // The hooks look the receivers up at every call, so they never outlive them.
    hw::Engine* e = &engine();
    networks->log = [e](const std::string& line) {
        if (AdsLoader* loader = e->GetInstance<AdsLoader>())
            loader->Log(line);
        else
            hw::LogInfo(line);
    };
    networks->reward = [e] {
        if (OnRewardedComplete* dispatcher = e->GetInstance<OnRewardedComplete>())
            dispatcher->GiveReward();
        else
            hw::LogWarning("a rewarded ad paid out, but no OnRewardedComplete is live to pay it");
    };
}

// Without a Device service this is false, and the placements then ask no network.
bool AdsLoader::IsPhone() const {
    const auto* device = engine().GetService<hw::Device>();
    return device && device->IsPhone();
}

// An unknown digit returns false, just like a network that shows nothing, so a sequence moves on
// to its next entry. This matters because ParseSequences accepts any 32-bit number: a 7 in the
// string is simply passed over.
bool AdsLoader::RequestInterstitialAd(int adid) {
    AdNetworks* networks = Networks();
    if (!networks) return false;
    switch (adid) {
        case 0:
            return networks->network0().ShowInterstitial();
        case 1:
            return networks->network1().ShowInterstitial();
        case 2:
            // Network 2 has one Show call for both kinds of ad; the zone decides which kind it is.
            return networks->network2().Show(Network2Ads::VideoZone);
        case 3:
            return networks->network3().ShowInterstitial();
        default:
            return false;
    }
}

// Takes the same digits as RequestInterstitialAd but asks for each network's rewarded format, and
// treats unknown digits the same way.
bool AdsLoader::RequestVideoAd(int adid) {
    AdNetworks* networks = Networks();
    if (!networks) return false;
    switch (adid) {
        case 0:
            return networks->network0().ShowRewardedVideo();
        case 1:
            return networks->network1().ShowRewardedInterstitial();
        case 2:
            return networks->network2().Show(Network2Ads::RewardedVideoZone);
        case 3:
            return networks->network3().ShowRewardedVideo();
        default:
            return false;
    }
}

// Trims blanks from both ends, takes one optional sign, then accepts digits only. " -12 " gives
// -12, while "1 2", "1.5" and "--1" give nothing.
std::optional<int> AdsLoader::ParseElement(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Catches empty text, text of blanks alone, and a sign with no digits after it.
    if (begin == end) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps the value small, so the 64-bit arithmetic cannot overflow
        // however long the text is. The bound is one above the largest int because -2147483648 is
        // a valid result.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // Refuses the one magnitude that is valid only with a minus sign: "2147483648" passes the loop
    // and stops here, while "-2147483648" is accepted.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

bool AdsLoader::ParseSequences() {
    const auto* remote = engine().GetService<hw::RemoteConfig>();
    // The built-in template serves both when there is no RemoteConfig service and as the fallback
    // passed to GetString.
    RemoteSettingSequence =
        remote ? remote->GetString("AdsSequence", DefaultAdsSequenceTemplete) : DefaultAdsSequenceTemplete;
    splitstr.clear();
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = RemoteSettingSequence.find(',', from);
        // For the last element `comma` is npos, and substr cuts the oversized length at the end of
        // the string. A trailing comma, as in "1,2,", yields an empty third element, which
        // ParseElement then refuses; an empty string likewise yields one empty element.
        splitstr.push_back(RemoteSettingSequence.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // Everything is zeroed before parsing, so nothing is left from an earlier string. When the
    // string has fewer than 32 elements, the slots it does not reach stay 0 and therefore name
    // network 0.
    intSequence.assign(splitstr.size(), 0);
    for (const Block& block : Blocks) (this->*block.sequence).fill(0);

    for (std::size_t j = 0; j < splitstr.size(); ++j) {
        const std::optional<int> value = ParseElement(splitstr[j]);
        if (!value) {
            hw::LogError("AdsSequence element " + std::to_string(j) + " \"" + splitstr[j] +
                         "\" is not a 32-bit whole number; the ad sequences stop before it");
            // Slots filled before the bad element keep their values. If element 6 is malformed,
            // MainMenuSequence is complete, PauseMenuSequence has its first two digits, and all
            // other slots are 0.
            return false;
        }
        intSequence[j] = *value;
        // Elements past the 32nd must still be valid numbers, but they are kept only in
        // intSequence. The test also keeps j / 4 within the eight entries of Blocks.
        if (j <= 31) (this->*Blocks[j / 4].sequence)[j % 4] = *value;
    }
    for (const Block& block : Blocks) {
        std::string line = block.head;
        for (int digit : this->*block.sequence) line += std::to_string(digit) + " ";
        hw::LogInfo(line);
    }
    return true;
}

// The digits come from `adsequence`, but the counter and the kind of ad are chosen by `type`. On a
// phone, a type that matches no placement and is not "Rewarded" does nothing and logs nothing.
void AdsLoader::RequestAdSequence(const AdSequence& adsequence, const std::string& type) {
    if (!IsPhone()) {
        // A button that promises a video must say why none comes.
        if (type == "Rewarded") Toast::Of(engine()).ShowShort(NoVideoMessage);
        return;
    }
    for (const Placement& placement : Interstitials) {
        if (type != placement.type) continue;
        int& counter = this->*placement.counter;
        Log(type + " counter: " + std::to_string(counter));
        RunIntertitialSequence(adsequence, counter);
        // The counter moves on whether or not an ad was shown, so the next request starts one
        // position later. An exception from a network skips this step and leaves the counter where
        // it was.
        counter = Advance(counter);
        return;
    }
    // Rewarded requests are kept out of the table because they run the video pass. FreeCash and
    // DoubleDailyReward both come here, so they share one counter.
    if (type == "Rewarded") {
        Log("Free Cash counter: " + std::to_string(FreeCash_Counter));
        RunVideoAdSequence(adsequence, FreeCash_Counter);
        FreeCash_Counter = Advance(FreeCash_Counter);
    }
}

// Tries each position once, starting at the counter and wrapping round. With digits 0,2,1,3 and
// counter 2 the positions are 2,3,0,1, so the networks are asked in the order 1,3,0,2 until one
// shows an ad.
void AdsLoader::RunIntertitialSequence(const AdSequence& adsequence, int counter) {
    if (counter < 0 || counter > 3) return;
    for (int i = 0; i < 4; ++i)
        if (RequestInterstitialAd(adsequence[(counter + i) % 4])) return;
    hw::LogInfo("No Ad");
}

void AdsLoader::RunVideoAdSequence(const AdSequence& adsequence, int counter) {
    // The counters are public fields, so a value outside 0 to 3 is refused before it can become an
    // index.
    if (counter < 0 || counter > 3) return;
    for (int i = 0; i < 4; ++i) {
        // From counter 3 the rewarded pass runs backwards rather than wrapping round.
        const int position = counter == 3 ? 3 - i : (counter + i) % 4;
        if (RequestVideoAd(adsequence[position])) return;
    }
    hw::LogInfo("No Ad");
}

// Stops every exception here and logs it under the operation's name, so a failing ad request
// cannot break the caller. Whatever the callback did before the throw stays done. The template is
// defined in this source file, so only code here can use it.
template <class F>
void AdsLoader::Guarded(const char* operation, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        hw::LogError(std::string(operation) + ": " + e.what());
    } catch (...) {
        hw::LogError(std::string(operation) + ": an unknown error");
    }
}

// The name given to RequestAdSequence must match an entry of Interstitials exactly, or the request
// is silently dropped. The other six interstitial placements follow the same pattern.
void AdsLoader::MainMenu_Ads() {
    Guarded("MainMenu_Ads", [&] { RequestAdSequence(MainMenuSequence, "MainMenu_Ads"); });
}
void AdsLoader::PauseMenuAds() {
    Guarded("PauseMenuAds", [&] { RequestAdSequence(PauseMenuSequence, "PauseMenuAds"); });
}
void AdsLoader::Pause_RestartAds() {
    Guarded("Pause_RestartAds", [&] { RequestAdSequence(PauseRestartSequence, "Pause_RestartAds"); });
}
void AdsLoader::Pause_HomeAds() {
    Guarded("Pause_HomeAds", [&] { RequestAdSequence(PauseHomeSequence, "Pause_HomeAds"); });
}
void AdsLoader::GameOver_HomeAds() {
    Guarded("GameOver_HomeAds", [&] { RequestAdSequence(GameOverHomeSequence, "GameOver_HomeAds"); });
}
void AdsLoader::GameOver_NextAds() {
    Guarded("GameOver_NextAds", [&] { RequestAdSequence(GameOverNextSequence, "GameOver_NextAds"); });
}
void AdsLoader::GameOver_RestartAds() {
    Guarded("GameOver_RestartAds",
            [&] { RequestAdSequence(GameOverRestartSequence, "GameOver_RestartAds"); });
}

void AdsLoader::FreeCash() {
    Guarded("FreeCash", [&] {
        // Both marks are stored before the request, so they are in place by the time a rewarded ad
        // can pay out. They are written even if no network shows an ad.
        const SavedState saved = SavedState::Of(engine());
        saved.SetString(keys::IsFreeCash, "Yes");
        saved.SetInt(keys::FreeCash, 1);
        RequestAdSequence(FreeCashSequence, "Rewarded");
    });
}

void AdsLoader::DoubleDailyReward() {
    // The order is the reverse of FreeCash: the mark is stored after the request, and with no
    // Guarded around it, an exception from the request leaves before the mark is written.
    RequestAdSequence(FreeCashSequence, "Rewarded");
    SavedState::Of(engine()).SetInt(keys::DoubleDailyReward, 1);
}

void AdsLoader::Log(const std::string& lg) {
    // The queue is bounded: at 4096 lines the oldest is dropped before the new one goes in, so a
    // session in which no tool collects the lines cannot grow it without end.
    if (unreadLines_.size() >= LogLinesKept) unreadLines_.pop_front();
    unreadLines_.push_back(lg);
    if (!DebugPackage) return;
    // Both the pane service and its text may be gone, for instance after the console's scene has
    // closed; the line then remains only in the queue.
    if (auto* pane = engine().GetService<AdsDebugPane>())
        if (auto* text = pane->text.get()) text->text += "\n" + lg;
}

std::vector<std::string> AdsLoader::TakeLogLines() {
    std::vector<std::string> lines(std::make_move_iterator(unreadLines_.begin()),
                                   std::make_move_iterator(unreadLines_.end()));
    // The strings were moved out, but their emptied shells are still in the deque; without this
    // the next call would return them again.
    unreadLines_.clear();
    return lines;
}

// A missing RemoteConfig service or a missing "AdsAmount" counts as 0, so banners stay off until
// the configuration turns them on.
bool AdsLoader::BannersAllowed() const {
    if (!IsPhone()) return false;
    const auto* remote = engine().GetService<hw::RemoteConfig>();
    return remote && remote->GetInt("AdsAmount", 0) != 0;
}

namespace {
void ShowBannerAt(AdNetworks* networks, BannerPosition position) {
    if (!networks) return;
    // The position is set before the banner is shown, so the show request already applies to the
    // new place.
    networks->network0().MoveBanner(position);
    networks->network0().ShowBanner();
}
}  // namespace

// The ShowBanner_ methods differ only in the position they pass. Networks() may be null before
// Start has connected them, and ShowBannerAt then does nothing.
void AdsLoader::ShowBanner_Top() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::Top);
}
void AdsLoader::ShowBanner_Bottom() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::Bottom);
}
void AdsLoader::ShowBanner_TopLeft() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::TopLeft);
}
void AdsLoader::ShowBanner_TopRight() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::TopRight);
}
void AdsLoader::ShowBanner_BottomLeft() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::BottomLeft);
}
void AdsLoader::ShowBanner_BottomRight() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::BottomRight);
}
void AdsLoader::ShowBanner_Center() {
    if (BannersAllowed()) ShowBannerAt(Networks(), BannerPosition::Center);
}

void AdsLoader::HideBanner() {
    if (!BannersAllowed()) return;
    if (AdNetworks* networks = Networks()) networks->network0().HideBanner();
}

void AdsLoader::DestroyBanners() {
    // BannersAllowed is left out here, so a banner can still be removed after "AdsAmount" has
    // become 0.
    if (AdNetworks* networks = Networks()) networks->network0().DestroyBanner();
}

// The single-network methods call the request functions directly, so they neither read nor move a
// placement's counter.
void AdsLoader::ShowNetwork0Interstitial() {
    if (!IsPhone()) return;
    if (!RequestInterstitialAd(0)) hw::LogInfo("Ad not available");
}
void AdsLoader::ShowNetwork0Rewarded() {
    if (IsPhone()) RequestVideoAd(0);
}
void AdsLoader::ShowNetwork1Interstitial() {
    if (IsPhone()) RequestInterstitialAd(1);
}
void AdsLoader::ShowNetwork1Rewarded() {
    if (IsPhone()) RequestVideoAd(1);
}
void AdsLoader::ShowNetwork1Banner() {
    if (!IsPhone()) return;
    // This banner depends on the phone check alone; "AdsAmount" governs only network 0's banner.
    Guarded("ShowNetwork1Banner", [&] {
        if (AdNetworks* networks = Networks()) networks->network1().ShowBanner();
    });
}
void AdsLoader::ShowNetwork2Video() {
    if (IsPhone()) RequestInterstitialAd(2);
}
void AdsLoader::ShowNetwork2RewardedVideo() {
    if (IsPhone()) RequestVideoAd(2);
}
void AdsLoader::ShowNetwork3Interstitial() {
    if (IsPhone()) RequestInterstitialAd(3);
}
void AdsLoader::ShowNetwork3Rewarded() {
    if (IsPhone()) RequestVideoAd(3);
}

std::string AdsLoader::ConvertToTime(float Seconds) {
    return FormatPlayTime(Seconds);
}

// The two services are independent: a missing Analyticals is logged as an error and the app event
// still goes out. A null `appEvent` means a usage event only, and `parameter` is then not read;
// callers that name an app event must give a parameter too.
void AdsLoader::SendEvent(const std::string& usageName, const char* appEvent, float valueToSum,
                          const char* parameter, const std::string& parameterValue) {
    if (UAnalytical* analyticals = Analyticals.get())
        analyticals->LogEvent(usageName);
    else
        hw::LogError("AdsLoader: Analyticals is not set, so \"" + usageName + "\" was not sent");
    if (appEvent) AppEvents::Of(engine()).LogAppEvent(appEvent, valueToSum, {{parameter, parameterValue}});
}

void AdsLoader::GameQuitLogEvent() {
    // Quitting is sent as a usage event only, hence the null app event.
    SendEvent(event_names::GameQuit(ConvertToTime(TotalGamePlayTime)), nullptr, 0, nullptr, {});
}

void AdsLoader::OpenGarageEventLog() {
    // The play time goes out in two forms: formatted as part of the usage event's name, and as
    // plain seconds in the app event's value.
    SendEvent("GarageOpened" + ConvertToTime(TotalGamePlayTime), AppEvents::ContentView, TotalGamePlayTime,
              AppEvents::Description, "Garage Opened");
}

void AdsLoader::OpenShopEventLog() {
    SendEvent("ShopOpened:" + ConvertToTime(TotalGamePlayTime), AppEvents::ContentView, TotalGamePlayTime,
              AppEvents::Description, "Shop Opened");
}

void AdsLoader::MissionOrLevelStartedEventLog(int /*MissionNumber*/) {
    SendEvent("MissionStarted" + ConvertToTime(TotalGamePlayTime), AppEvents::ContentView, TotalGamePlayTime,
              AppEvents::Level, "Mission or Level Started");
}

void AdsLoader::MissionResultEventLog(int LevelScore, bool IsMissionSuccessful) {
    // The score takes the place of the play time as the app event's value. Success or failure
    // shows only in the usage event; the app event is the same for both.
    SendEvent(event_names::MissionResult(LevelScore, IsMissionSuccessful), AppEvents::AchievedLevel,
              static_cast<float>(LevelScore), AppEvents::Description, "Mission or Level Complete");
}

void AdsLoader::ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice) {
    // The price is sent as a float, which holds whole numbers exactly up to 16777216; 16777217
    // would be rounded.
    SendEvent(event_names::ItemPurchase(ItemName, ItemPrice), AppEvents::Purchase,
              static_cast<float>(ItemPrice), AppEvents::Description, "Item or feature Purchased");
}

void AdsLoader::PauseEventLog() {
    SendEvent(event_names::Pause(ConvertToTime(TotalGamePlayTime)), AppEvents::ContentView, TotalGamePlayTime,
              AppEvents::Description, "Game Paused");
}

void AdsLoader::BackToMenuFromPauseEventLog() {
    SendEvent(event_names::BackToMenuFromPause(ConvertToTime(TotalGamePlayTime)), AppEvents::ContentView,
              TotalGamePlayTime, AppEvents::Description, "Left game play from pause");
}

void AdsLoader::BackToMenuFromMissionResultEventLog() {
    SendEvent(event_names::BackToMenuFromMissionResult(ConvertToTime(TotalGamePlayTime)),
              AppEvents::ContentView, TotalGamePlayTime, AppEvents::Description,
              "back to menu from mission or level complete screen");
}

void AdsLoader::NextFromMissionResultEventLog() {
    SendEvent(event_names::NextFromMissionResult(ConvertToTime(TotalGamePlayTime)), AppEvents::ContentView,
              TotalGamePlayTime, AppEvents::Description,
              "back to menu from mission or level complete screen");
}

void AdsLoader::InitAppEvents() {
    hw::Engine* e = &engine();
    // The callbacks capture the engine rather than `this`, so one that arrives after the loader is
    // gone finds no instance and does nothing.
    AppEvents::Of(*e).Init(
        [e] {
            if (AdsLoader* loader = e->GetInstance<AdsLoader>()) loader->OnInitComplete();
        },
        [e](bool isGameShown) {
            if (AdsLoader* loader = e->GetInstance<AdsLoader>()) loader->OnHideGame(isGameShown);
        });
}

void AdsLoader::OnInitComplete() {
    const AppEvents& service = AppEvents::Of(engine());
    Log("Success - Check log for details");
    // Log puts a line break in front of each line, so this trailing one leaves an empty line in
    // the console pane.
    Log("Success Response: OnInitComplete Called\n");
    Log(std::string("OnInitCompleteCalled IsLoggedIn='") + TrueFalse(service.IsLoggedIn()) +
        "' IsInitialized='" + TrueFalse(service.IsInitialized()) + "'");
}

void AdsLoader::OnHideGame(bool isGameShown) {
    Log("Success - Check log for details");
    Log(std::string("Success Response: OnHideGame Called isGameShown: ") + TrueFalse(isGameShown));
    Log(std::string("Is game shown: ") + TrueFalse(isGameShown));
}

void AdsLoader::Inspect(hw::Inspector& in) const {
    in("Analyticals", Analyticals);
    in("NotificationStrings", NotificationStrings);
    in("DebugPackage", DebugPackage);
    in("SendNotifications", SendNotifications);
    in("DefaultAdsSequenceTemplete", DefaultAdsSequenceTemplete);
    in("RemoteSettingSequence", RemoteSettingSequence);
    in("splitstr", splitstr);
    in("intSequence", intSequence);
    // The fixed arrays are passed as vectors, the same form as intSequence, so they can be
    // compared with the parsed elements. The unread log lines are not listed; TakeLogLines gives
    // them out.
    in("MainMenuSequence", ToList(MainMenuSequence));
    in("PauseMenuSequence", ToList(PauseMenuSequence));
    in("PauseRestartSequence", ToList(PauseRestartSequence));
    in("PauseHomeSequence", ToList(PauseHomeSequence));
    in("GameOverHomeSequence", ToList(GameOverHomeSequence));
    in("GameOverNextSequence", ToList(GameOverNextSequence));
    in("GameOverRestartSequence", ToList(GameOverRestartSequence));
    in("FreeCashSequence", ToList(FreeCashSequence));
    in("MainMenu_Ads_Counter", MainMenu_Ads_Counter);
    in("PauseMenuAds_Counter", PauseMenuAds_Counter);
    in("Pause_RestartAds_Counter", Pause_RestartAds_Counter);
    in("Pause_HomeAds_Counter", Pause_HomeAds_Counter);
    in("GameOver_HomeAds_Counter", GameOver_HomeAds_Counter);
    in("GameOver_NextAds_Counter", GameOver_NextAds_Counter);
    in("GameOver_RestartAds_Counter", GameOver_RestartAds_Counter);
    in("FreeCash_Counter", FreeCash_Counter);
    in("TotalGamePlayTime", TotalGamePlayTime);
}

}  // namespace highwire
