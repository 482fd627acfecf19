/*
 * Lets tests set the time, open a reward calendar and read what it shows, pays and logs. SetUp
 * gives the engine its services and starts collecting log lines; Open then registers a scene
 * builder, loads the scene and runs a frame. The services belong to the fixture and not to the
 * scene, so a second Open meets the saved state of the first, like a later visit. The accessors
 * use handles that the builder fills, so Open must come before them.
 */
#pragma once
// A daily prize window of its own in a small scene: the calendar, the window, seven day cells,
// on an in-memory preference store and a wall clock the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/reward_receivers.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/wall_clock.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_rewards.h"
#include "menu/daily_rewards_interface.h"
#include "platform/web/web_client.h"

namespace highwire::testing {

// Stands in for the menu controller's reward side (RewardCoins).
class RewardReceiver : public MenuRewardReceiver {
  public:
    // Only the registration is added here; handling of the rewards is inherited.
    void Awake() override { RegisterRewardReceiver(); }
};

struct CalendarConfig {
    int instanceId = 0;
    bool useWorldClockApi = false;
    std::string worldClockUrl;
    bool keepOpen = true;
    bool isDebug = false;
    // One reward and one cell are made per entry, so the length sets the number of days, and the
    // first entry is day 1.
    std::vector<int> amounts{100, 150, 200, 300, 400, 500, 1000};
};

class DailyRewardsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.SetService(prefs);
        engine.SetService(clock);
        engine.SetService(web);
        web->SetLockstep(true);  // a request started in frame N is delivered in frame N + 1
        // The sink captures this fixture, so TearDown has to remove it before the fixture is gone.
        // Errors go to one list and every other level to infos, each line copied into a string of
        // its own.
        sink_ = hw::PlatformLog::AddSink([this](hw::LogLevel level, std::string_view line) {
            (level == hw::LogLevel::Error ? errors : infos).emplace_back(line);
        });
        hw::PlatformLog::SetQuiet(true);
        // A fixed start time keeps results independent of the machine's clock.
        SetLocal(2026, 12, 24, 10, 0);
    }
    void TearDown() override {
        // Sinks and the quiet flag belong to the whole process, and would carry over into the next
        // test if left set.
        hw::PlatformLog::RemoveSink(sink_);
        hw::PlatformLog::SetQuiet(false);
    }

    /// Sets the device clock to a local time at UTC+1.
    void SetLocal(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
        const auto local = date::local_days(date::year(y) / mo / d) + std::chrono::hours(h) +
                           std::chrono::minutes(mi) + std::chrono::seconds(s);
        // The clock takes an instant and an offset. Local 10:00 becomes 09:00 UTC by taking off
        // one hour, which must match the 60 minutes passed with it.
        clock->Set({std::chrono::system_clock::time_point(local.time_since_epoch() - std::chrono::hours(1)),
                    std::chrono::minutes(60)});
    }

    /// Builds the scene (a fresh visit to it) and runs its first frame.
    void Open(const CalendarConfig& config = {}) {
        // The builder is kept by the engine and can run again on a reload, after the caller's
        // config is gone, so it captures a copy.
        engine.RegisterScene("Calendar", [this, config](hw::Scene& scene) { Build(scene, config); });
        engine.LoadSceneNow("Calendar");
        engine.Frame();
    }

    DailyRewards& calendar() { return *calendar_.get(); }
    DailyRewardsInterface& view() { return *view_.get(); }
    // Days count from 1. Build does not fill dailyRewardsUI, so the view must have set up its list
    // first; a day outside it makes at() throw.
    DailyRewardUI& cell(int day) { return *view().dailyRewardsUI.at(static_cast<size_t>(day - 1)).get(); }
    // activeSelf reads the panel's own flag, so a hidden parent would not change the answer.
    bool WindowShown() { return view().rewardPanel.get() && view().rewardPanel->activeSelf(); }
    bool PrizePanelShown() { return view().panelReward.get() && view().panelReward->activeSelf(); }
    std::string TimeText() { return view().textTimeDue->text; }
    int Coins() { return prefs->GetInt("coins"); }
    // Matches whole lines, while Count below matches only their beginnings.
    bool Logged(const std::vector<std::string>& lines, const std::string& line) {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int Count(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        // Searching backwards from position 0 can only match at the start, and the comparison adds
        // 1 or 0.
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    // Must stay above web, which is constructed with a reference to it; members are initialised in
    // the order they are declared.
    hw::Engine engine;
    std::shared_ptr<hw::PrefStore> prefs = std::make_shared<hw::PrefStore>("");
    std::shared_ptr<hw::WallClock> clock = std::make_shared<hw::WallClock>();
    std::shared_ptr<hw::WebClient> web = std::make_shared<hw::WebClient>(engine);
    std::vector<std::string> infos, errors;
    hw::Handle<RewardReceiver> receiver;

  private:
    void Build(hw::Scene& scene, const CalendarConfig& config) {
        using namespace ui_factory;
        receiver = &scene.CreateRoot("Menu").AddComponent<RewardReceiver>();
        auto& canvas = MakeCanvas(scene, "Canvas");
        auto& root = MakeGroup(canvas, "Daily", Rect::Fill());
        auto& panel = MakeImage(root, "RewardPanel", Rect::Fill(), Rgb(0, 0, 0));
        // The calendar and the view sit on the root and not on the panel, so hiding the panel
        // leaves both active.
        auto& calendar = root.AddComponent<DailyRewards>();
        calendar.instanceId = config.instanceId;
        calendar.useWorldClockApi = config.useWorldClockApi;
        calendar.worldClockUrl = config.worldClockUrl;
        calendar.keepOpen = config.keepOpen;
        for (int amount : config.amounts) calendar.rewards.push_back({"Coins", amount, "coin"});
        auto& view = root.AddComponent<DailyRewardsInterface>();
        view.rewardPanel = &panel;
        view.isDebug = config.isDebug;
        for (size_t i = 0; i < config.amounts.size(); ++i) {
            auto& cellObject = MakeImage(panel, "Day", Rect::Center({0, 0}, {100, 100}), Rgb(0, 0, 0));
            auto& cell = cellObject.AddComponent<DailyRewardUI>();
            cell.claimImageBG = cellObject.GetComponent<hw::Image>();
            cell.dailyRewardText = &MakeText(cellObject, "Amount", Rect::Fill(), "");
            auto& check = MakeImage(cellObject, "Check", Rect::Fill(), Rgb(0, 1, 0));
            check.SetActive(false);
            cell.checkIn = &check;
            view.dailyRewardsListButtons.push_back(&cellObject);
        }
        view.textTimeDue = &MakeText(panel, "TimeDue", Rect::Fill(), "");
        view.buttonClaim = &MakeButton(panel, "Claim", Rect::Fill(), "CLAIM", Rgb(1, 1, 1));
        auto& prize = MakeImage(panel, "PanelReward", Rect::Fill(), Rgb(0, 0, 0));
        view.textReward = &MakeText(prize, "Text", Rect::Fill(), "");
        view.buttonCloseReward = &MakeButton(prize, "Close", Rect::Fill(), "OK", Rgb(1, 1, 1));
        // Starts hidden, so PrizePanelShown is false until the view opens it.
        prize.SetActive(false);
        view.panelReward = &prize;
        // Built whatever isDebug says, so the view's debug fields are set in both cases.
        auto& debug = MakeGroup(panel, "Debug", Rect::Fill());
        view.panelDebug = &debug;
        view.buttonAdvanceDay = &MakeButton(debug, "Day", Rect::Fill(), "+1 DAY", Rgb(1, 1, 1));
        view.buttonAdvanceHour = &MakeButton(debug, "Hour", Rect::Fill(), "+1 HOUR", Rgb(1, 1, 1));
        view.buttonReset = &MakeButton(debug, "Reset", Rect::Fill(), "RESET", Rgb(1, 1, 1));
        view.buttonReloadScene = &MakeButton(debug, "Reload", Rect::Fill(), "RELOAD", Rgb(1, 1, 1));
        // The locals hide the accessors of the same names here. The handles are refilled on each
        // build, so after a reload they point at the new objects.
        calendar_ = &calendar;
        view_ = &view;
    }

    hw::Handle<DailyRewards> calendar_;
    hw::Handle<DailyRewardsInterface> view_;
    int sink_ = 0;
};

}  // namespace highwire::testing
