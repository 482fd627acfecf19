/*
 * Turns daily_rewards.json into the main menu's daily prize window and the home button that opens
 * it. ReadRewards keeps the usable prizes in file order, and that one list feeds both the
 * DailyRewards component and the row of cells, so cell i shows prize i. Both components sit on the
 * same root object, and DailyRewardsInterface receives pointers to the cells, texts, buttons and
 * panels as they are built. Most buttons get an empty action here and are only handed to that
 * view; the double button carries its own.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "content/content_files.h"
#include "content/menu/menu_parts.h"
#include "content/ui_factory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "menu/daily_reward_ui.h"
#include "menu/daily_rewards.h"
#include "menu/daily_rewards_interface.h"

namespace highwire::main_menu {

using namespace ui_factory;

namespace {

// The fallback is used when there is no settings service, when the key is absent and when the
// value is not a JSON boolean, so a text "true" or the number 1 does not switch a flag on.
bool SettingFlag(const hw::Settings* settings, const std::string& key, bool fallback) {
    const auto* value = settings ? settings->Find(key) : nullptr;
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// A day cell: background, "DAY n", the prize's picture, its amount and the check mark.
DailyRewardUI& MakeDayCell(hw::GameObject& parent, int index, const Reward& prize, glm::vec2 position) {
    auto& cellObject = MakeImage(parent, "Day" + std::to_string(index + 1),
                                 Rect::Center(position, {136, 200}), Rgb(50, 60, 115));
    auto& cell = cellObject.AddComponent<DailyRewardUI>();
    // The cell's own image is the background that the three state colours below are meant for; it
    // is built in the same colour as unavailableColor.
    cell.claimImageBG = cellObject.GetComponent<hw::Image>();
    // The picture first, so that the texts are drawn over it.
    MakeImage(cellObject, "Icon", Rect::Center({0, -4}, {60, 60}), Rgb(255, 200, 40), prize.sprite);
    MakeText(cellObject, "DayTxt", Rect::At({0.5f, 1}, {0, -40}, {100, 36}),
             "DAY " + std::to_string(index + 1), 26, Rgb(255, 255, 255));
    cell.dailyRewardText = &MakeText(cellObject, "RewardTxt", Rect::At({0.5f, 0}, {0, 30}, {130, 44}), "0",
                                     32, Rgb(255, 255, 255));
    auto& check =
        MakeImage(cellObject, "CheckIn", Rect::At({1, 1}, {12, 12}, {48, 48}), Rgb(70, 200, 100), "circle");
    MakeImage(check, "Mark", Rect::Fill(10), Rgb(255, 255, 255), "check");
    // Hidden with its "Mark" child until something activates it through checkIn.
    check.SetActive(false);
    cell.checkIn = &check;
    cell.availableColor = Rgb(255, 150, 30);
    cell.unavailableColor = Rgb(50, 60, 115);
    cell.claimedColor = Rgb(40, 110, 80);
    return cell;
}

}  // namespace

// Without a usable list the result is empty and the window is still built, just with no day cells.
// A bad entry is logged and left out, and the days after it move up by one.
std::vector<Reward> ReadRewards(const nlohmann::json& doc) {
    std::vector<Reward> out;
    if (!doc.is_object() || !doc.contains("rewards") || !doc["rewards"].is_array()) {
        hw::LogError("daily_rewards.json: a \"rewards\" list is needed; the daily prize has no days");
        return out;
    }
    for (const auto& entry : doc["rewards"]) {
        // The day is the place this entry would take among the accepted prizes, not its place in
        // the file: after one good entry, two bad ones in a row are both reported as day 2.
        const std::string day = "daily_rewards.json: day " + std::to_string(out.size() + 1);
        // The test below relies on its order: the iterators are compared with end() before they
        // are dereferenced, and the type is checked before the value is read. The amount is
        // compared as a 64-bit number, so a huge one is refused before the cast to int further
        // down. A value written as 10.0 is a float in JSON and is refused too.
        const auto unit = entry.is_object() ? entry.find("unit") : entry.end();
        const auto reward = entry.is_object() ? entry.find("reward") : entry.end();
        // A prize pays coins: a whole amount from 0 that any wallet can add.
        if (!entry.is_object() || unit == entry.end() || !unit->is_string() || reward == entry.end() ||
            !reward->is_number_integer() || reward->get<std::int64_t>() < 0 ||
            reward->get<std::int64_t>() > MaxReward) {
            hw::LogError(day + " needs a \"unit\" text and a whole \"reward\" from 0 to " +
                         std::to_string(MaxReward) + "; skipped");
            continue;
        }
        // A missing "sprite" gives the coin silently; one of the wrong type is logged, but the
        // prize itself is kept.
        std::string sprite = "coin";
        if (const auto picture = entry.find("sprite"); picture != entry.end()) {
            if (picture->is_string())
                sprite = picture->get<std::string>();
            else
                hw::LogError(day + ": \"sprite\" must be a text; showing the coin");
        }
        out.push_back({unit->get<std::string>(), static_cast<int>(reward->get<std::int64_t>()), sprite});
    }
    return out;
}

void BuildDailyRewardWindow(const MenuBuild& menu) {
    auto& engine = menu.engine;
    const auto* settings = engine.GetService<hw::Settings>();
    const auto rewards = ReadRewards(ContentFiles::Of(engine).Json("daily_rewards.json"));

    // The calendar's object stays active; its child RewardPanel is the window.
    auto& root = MakeGroup(menu.canvas, "DailyRewards", Rect::Fill());
    auto& window = MakeImage(root, "RewardPanel", Rect::Fill(), Rgb(0, 0, 0, 0.7f), "");
    auto& box = MakeImage(window, "Box", Rect::Center({0, 0}, {1160, 560}), Rgb(22, 28, 58));
    MakeText(box, "Title", Rect::At({0.5f, 1}, {0, -50}, {800, 70}), "DAILY PRIZE", 52, Rgb(255, 200, 40));
    auto& closeWindow =
        MakeButton(box, "CloseBtn", Rect::At({1, 1}, {-20, -20}, {70, 70}), "", Rgb(200, 60, 60));
    MakeImage(closeWindow.gameObject(), "Icon", Rect::Fill(16), Rgb(255, 255, 255), "close");

    auto& days = MakeGroup(box, "Days", Rect::Center({0, 40}, {1100, 210}));
    auto& calendar = root.AddComponent<DailyRewards>();
    calendar.rewards = rewards;
    // The component's own default address stays in place when the setting or the whole service is
    // absent.
    calendar.worldClockUrl =
        settings ? settings->GetString("worldClock/url", calendar.worldClockUrl) : calendar.worldClockUrl;
    calendar.useWorldClockApi = SettingFlag(settings, "worldClock/useWorldClockApi", true);
    // Shown each visit only while a prize waits; the menu's button opens it any time.
    calendar.keepOpen = false;

    auto& view = root.AddComponent<DailyRewardsInterface>();
    view.rewardPanel = &window;
    // Centres the row on x = 0. Seven prizes give first = -152 * 6 / 2 = -456 and a last cell at
    // 456; with cells 136 wide the row spans 1048 of the group's 1100 units. The size becomes a
    // float before 1 is subtracted, so an empty list cannot wrap around.
    const float step = 152.0f, first = -step * (static_cast<float>(rewards.size()) - 1) / 2;
    for (size_t i = 0; i < rewards.size(); ++i)
        view.dailyRewardsListButtons.push_back(
            &MakeDayCell(days, static_cast<int>(i), rewards[i], {first + step * static_cast<float>(i), 0})
                 .gameObject());

    view.textTimeDue =
        &MakeText(box, "TextTimeDue", Rect::At({0.5f, 0}, {0, 150}, {1000, 50}), "", 30, Rgb(230, 230, 255));
    // The action passed here is empty; the claim itself is left to the view, which holds the
    // button.
    view.buttonClaim = &MakeButton(box, "ClaimBtn", Rect::At({0.5f, 0}, {0, 40}, {300, 90}), "CLAIM",
                                   Rgb(255, 150, 30), menu.WithClick([] {}));
    view.buttonClaim->gameObject().AddComponent<hw::CanvasGroup>();
    view.buttonCloseWindow = &closeWindow;

    auto& debug = MakeGroup(box, "PanelDebug", Rect::At({0, 0}, {20, 20}, {300, 100}));
    // Places the four buttons in a two by two grid: columns at 0 and 150, rows at 0 and 52.
    // Capturing the panel by reference is fine because the lambda is used only inside this
    // function.
    auto debugButton = [&debug](const char* name, const char* label, glm::vec2 at) {
        return &MakeButton(debug, name, Rect::At({0, 0}, at, {140, 44}), label, Rgb(80, 80, 110));
    };
    view.buttonAdvanceDay = debugButton("AdvanceDayBtn", "+1 DAY", {0, 52});
    view.buttonAdvanceHour = debugButton("AdvanceHourBtn", "+1 HOUR", {150, 52});
    view.buttonReset = debugButton("ResetBtn", "RESET", {0, 0});
    view.buttonReloadScene = debugButton("ReloadBtn", "RELOAD", {150, 0});
    view.panelDebug = &debug;
    view.isDebug = SettingFlag(settings, "dailyRewards/isDebug", false);

    // The prize panel over the row of days.
    auto& prize = MakeImage(window, "PanelReward", Rect::Fill(), Rgb(0, 0, 0, 0.6f), "");
    // Made after "Box" under the same parent, so it is drawn over the days and covers them while
    // active.
    auto& prizeBox = MakeImage(prize, "Box", Rect::Center({0, 0}, {640, 400}), Rgb(30, 38, 80));
    MakeImage(prizeBox, "Icon", Rect::At({0.5f, 1}, {0, -36}, {110, 110}), Rgb(255, 200, 40), "gift");
    view.textReward =
        &MakeText(prizeBox, "TextReward", Rect::Center({0, -12}, {600, 70}), "", 48, Rgb(255, 200, 40));
    view.buttonCloseReward =
        &MakeButton(prizeBox, "CloseRewardBtn", Rect::At({0.5f, 0}, {-150, 50}, {260, 86}), "COLLECT",
                    Rgb(60, 170, 90), menu.WithClick([] {}));
    // The click runs long after this function has returned, so it holds handles and checks each
    // one when it fires. The doubling is requested first and the panel closed after it.
    hw::Handle<DailyRewardsInterface> viewH(&view);
    auto& doubleBtn = MakeButton(prizeBox, "DoubleBtn", Rect::At({0.5f, 0}, {150, 50}, {260, 86}), "DOUBLE",
                                 Rgb(200, 80, 160), menu.WithClick([m = menu.m, viewH] {
                                     if (auto* p = m.get()) p->DoubleDailyPrize();
                                     // One video per claim: the panel goes with its double button.
                                     if (auto* w = viewH.get()) w->OnCloseRewardClick();
                                 }));
    MakeImage(doubleBtn.gameObject(), "Icon", Rect::At({0, 0.5f}, {14, 0}, {44, 44}), Rgb(255, 255, 255),
              "video");
    prize.SetActive(false);
    view.panelReward = &prize;

    // A child of the home panel rather than of the window, so it shows and hides with the home
    // screen.
    auto& open = MakeButton(menu.home, "DailyRewardBtn", Rect::At({1, 1}, {-300, -20}, {240, 70}), "",
                            Rgb(220, 70, 120), menu.WithClick([] {}));
    MakeImage(open.gameObject(), "Icon", Rect::At({0, 0.5f}, {14, 0}, {46, 46}), Rgb(255, 220, 80), "gift");
    MakeText(open.gameObject(), "Label", Rect::At({1, 0.5f}, {-10, 0}, {170, 60}), "DAILY PRIZE", 26);
    view.buttonOpen = &open;
}

}  // namespace highwire::main_menu
