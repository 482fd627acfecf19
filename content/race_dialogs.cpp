/*
 * Builds the pop-up screens of a race under one canvas, each hidden until something switches it
 * on. The builders share the context: they create objects through the ui_factory calls and store
 * pointers in c.ui, which is how _UIManager reaches texts, buttons and coin effects later. Control
 * comes back the other way, through button listeners made by c.Call that run _UIManager methods in
 * the order listed. The small helpers at the top keep the dialogs alike, and two of them must run
 * in order: the coin total is made first because the coin fly needs its icon as a target.
 */
#include <string>

#include "content/race_screen.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/vehicle/chase_camera.h"
#include "race/failed_reason.h"
#include "race/revive_counter.h"
#include "race/star_fx_controller.h"
#include "race/ui_manager.h"
#include "ui/coin_anim.h"
#include "ui/easy_ui_animate.h"
#include "ui/score_counter.h"

namespace highwire {

using namespace ui_factory;

namespace {

using namespace palette;

// A dialog: a dimmed backdrop that takes every touch, and a panel in the middle. Hidden.
hw::GameObject& Dialog(hw::GameObject& canvas, const std::string& name, glm::vec2 size,
                       hw::GameObject** panelOut) {
    // The backdrop carries the dialog's name and is what the caller gets back, so switching that
    // one object shows or hides the dimming and the panel together.
    auto& backdrop = MakeImage(canvas, name, Rect::Fill(), Rgb(0, 0, 0, 0.55f), "");
    backdrop.SetActive(false);
    auto& panel = MakeImage(backdrop, "Panel", Rect::Center({0, 0}, size), Panel);
    // The panel pops in.
    auto& pop = panel.AddComponent<EasyUIAnimate>();
    pop.Scale = true;
    pop.StartScale = 0.6f;
    pop.EndScale = 1.0f;
    pop.ScaleTime = 0.25f;
    // OutBack runs past its end value and comes back, so the panel grows a little beyond full size
    // before it settles at 1.0.
    pop.ScaleEase = Ease::OutBack;
    *panelOut = &panel;
    return backdrop;
}

// A caption and a value that counts up.
hw::Text& CountedRow(hw::GameObject& panel, const std::string& name, const std::string& caption, float y) {
    // The caption spans x -310 to 10 and the value 40 to 300, which leaves a gap of 30 between
    // them. A longer caption or a larger number has to fit those widths.
    MakeText(panel, name + "Caption", Rect::Center({-150, y}, {320, 50}), caption, 30, Rgb(200, 210, 240),
             hw::TextAnchor::MiddleLeft);
    auto& value =
        MakeText(panel, name, Rect::Center({170, y}, {260, 56}), "0", 38, Gold, hw::TextAnchor::MiddleRight);
    // The counter sits on the same object as the text it drives, and needs the pointer set here to
    // find it.
    value.gameObject().AddComponent<ScoreCounter>().Counter = &value;
    return value;
}

// The player's coins at the top right, with the coin icon the coin fly heads for.
hw::Text& CoinTotal(hw::GameObject& dialog, const std::string& name, hw::GameObject** iconOut) {
    // The box hangs from the backdrop and not from the panel, so the panel's pop-in does not scale
    // it.
    auto& box = MakeImage(dialog, name + "Box", Rect::At({1, 1}, {-24, -130}, {260, 70}),
                          Rgb(10, 12, 28, 0.85f), "pill");
    auto& icon = MakeIcon(box, "CoinIcon", Rect::At({0, 0.5f}, {10, 0}, {54, 54}), "coin", Gold);
    // Stretched over the box, then narrowed by 80 and moved right by 28. In the 260 wide box the
    // text covers x 68 to 248, clear of the icon, which ends at 64.
    auto& total = MakeText(box, name, Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-80, 0}}, "0", 36,
                           {1, 1, 1, 1}, hw::TextAnchor::MiddleRight);
    total.gameObject().AddComponent<ScoreCounter>().Counter = &total;
    *iconOut = &icon.gameObject();
    return total;
}

// Makes a hidden group of ten coins stacked on one point. The position counts from the centre of
// the dialog, and since the panel is centred there too, panel coordinates can be used for it
// unchanged.
hw::GameObject& CoinFly(hw::GameObject& dialog, const std::string& name, glm::vec2 at,
                        hw::GameObject& target) {
    auto& fly = MakeGroup(dialog, name, Rect::Center(at, {60, 60}));
    fly.SetActive(false);
    for (int i = 0; i < 10; ++i)
        MakeIcon(fly, "Coin" + std::to_string(i), Rect::Center({0, 0}, {44, 44}), "coin", Gold);
    // The target is the icon that CoinTotal hands out, so the coins fly to the total of their own
    // dialog.
    fly.AddComponent<CoinAnim>().upperCoinPos = &target;
    return fly;
}

// Without an icon name this makes a plain button. With one, the size passed on is 42% of the
// button height, cut to a whole number and capped at 36: a height of 84 gives 35, and 90 gives
// 37.8 and so 36.
hw::Button& ActionButton(hw::GameObject& panel, const std::string& name, glm::vec2 at, glm::vec2 size,
                         const std::string& label, hw::Color color, const std::string& icon = {}) {
    if (icon.empty()) return MakeButton(panel, name, Rect::Center(at, size), label, color);
    return MakeLabelledButton(panel, name, Rect::Center(at, size), label, color, icon,
                              static_cast<int>(std::min(size.y * 0.42f, 36.0f)));
}

void Hide(hw::GameObject& o) {
    o.SetActive(false);
}

// Fills the results dialog with placeholder values and leaves pointers in c.ui through which the
// real rewards, stars and position are set.
void BuildResults(const RaceScreenContext& c, hw::GameObject& canvas) {
    hw::GameObject* panel = nullptr;
    auto& dialog = Dialog(canvas, "MissionClearDialog", {780, 600}, &panel);
    c.ui.MissionClearDialog = &dialog;
    MakeText(*panel, "Title", Rect::Center({0, 250}, {700, 70}), "MISSION COMPLETE", 50, Gold);

    auto& stars = MakeGroup(*panel, "Stars", Rect::Center({0, 150}, {420, 120}));
    auto& row = stars.AddComponent<starFxController>();
    row.delay = 0.35f;
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x -130, 0 and 130, with the middle one raised by 12.
        const glm::vec2 at{-130.0f + 130.0f * i, i == 1 ? 12.0f : 0.0f};
        // The dim star stays visible beneath the gold one, so a star that is not earned still
        // shows its empty place.
        MakeIcon(stars, "Slot" + std::to_string(i), Rect::Center(at, {110, 110}), "star", Rgb(60, 64, 90));
        auto& star = MakeIcon(stars, "Star" + std::to_string(i), Rect::Center(at, {110, 110}), "star", Gold);
        star.gameObject().SetActive(false);
        auto& pop = star.gameObject().AddComponent<EasyUIAnimate>();
        pop.Scale = true;
        // The star starts too large and shrinks. The overshoot of OutBack therefore takes it
        // slightly below 1.0 before it settles.
        pop.StartScale = 1.8f;
        pop.EndScale = 1.0f;
        pop.ScaleTime = 0.3f;
        pop.ScaleEase = Ease::OutBack;
        // Added from left to right, so index 0 is the left star.
        row.starFX.push_back(&star.gameObject());
    }
    c.ui.Stars = &stars;

    c.ui.TimeReward = &CountedRow(*panel, "TimeReward", "LEVEL REWARD", 50);
    c.ui.ComTimingtxt = &CountedRow(*panel, "ComTimingtxt", "TIME BONUS", -5);
    c.ui.NetReward = &CountedRow(*panel, "NetReward", "TOTAL", -60);

    auto& bar = MakeImage(*panel, "PostionBar", Rect::Center({0, -130}, {460, 60}), Rgb(40, 48, 90), "pill");
    MakeIcon(bar, "Trophy", Rect::At({0, 0.5f}, {12, 0}, {46, 46}), "trophy", Gold);
    MakeText(bar, "Caption", Rect::Center({-40, 0}, {240, 50}), "POSITION", 30, Rgb(200, 210, 240));
    c.ui.PlayerPosition = &MakeText(bar, "PlayerPosition", Rect::Center({150, 0}, {120, 56}), "1", 42, Gold);
    // The bar is kept as well as its number, so trophy, caption and number can be switched as one.
    c.ui.PostionBar = &bar;

    auto& home = ActionButton(*panel, "HomeBtn", {-240, -230}, {200, 84}, "HOME", Grey, "home");
    // The order matters: GameOverHomeAds runs before MainMenu, as the ad call of the retry button
    // below runs before ReplyBtn.
    home.onClick.AddListener(c.Call({&_UIManager::GameOverHomeAds, &_UIManager::MainMenu}));
    auto& restart = ActionButton(*panel, "RestartBtn", {0, -230}, {220, 84}, "RETRY", Blue, "restart");
    restart.onClick.AddListener(c.Call({&_UIManager::GameOverRestartAds, &_UIManager::ReplyBtn}));
    auto& next = ActionButton(*panel, "LevelNextBtn", {240, -230}, {200, 84}, "NEXT", Green, "play");
    next.onClick.AddListener(c.Call({&_UIManager::Nextbtn}));
    c.ui.LevelNextBtn = &next.gameObject();

    // CoinTotal fills this pointer, and CoinFly dereferences it, so the two calls cannot change
    // places.
    hw::GameObject* coinIcon = nullptr;
    c.ui.ComTotalCoins = &CoinTotal(dialog, "ComTotalCoins", &coinIcon);
    // The start point (170, -60) is the centre of the TOTAL value above, so the coins seem to
    // leave that number. Move both together.
    c.ui.CoinsAnimation = &CoinFly(dialog, "CoinsAnimation", {170, -60}, *coinIcon);
}

void BuildDoubleReward(const RaceScreenContext& c, hw::GameObject& canvas) {
    hw::GameObject* panel = nullptr;
    auto& dialog = Dialog(canvas, "DoubleRewardDialog", {680, 380}, &panel);
    c.ui.DoubleRewardDialog = &dialog;
    MakeText(*panel, "Title", Rect::Center({0, 140}, {600, 60}), "DOUBLE REWARD", 44, Gold);
    // Starts empty; the offer's wording is set later through c.ui.
    c.ui.ComDoubleRewardtxt =
        &MakeText(*panel, "ComDoubleRewardtxt", Rect::Center({0, 40}, {620, 110}), "", 28);
    auto& watch = ActionButton(*panel, "WatchBtn", {120, -120}, {260, 90}, "WATCH", Green, "video");
    watch.onClick.AddListener(c.Call({&_UIManager::DoubleRewardComAdsCalling}));
    auto& close = ActionButton(*panel, "NoThanksBtn", {-160, -120}, {220, 80}, "NO THANKS", Grey);
    // The listener runs long after this function has returned, so it keeps a handle and tests it
    // at the click instead of holding a reference to the dialog.
    hw::Handle<hw::GameObject> self(&dialog);
    auto click = c.Call({&_UIManager::ClickButton});
    close.onClick.AddListener([self, click] {
        click();
        if (auto* d = self.get()) Hide(*d);
    });
}

// Builds one dialog for two outcomes, a failed and a skipped mission. The parts for the skipped
// one are created hidden, and the pointers in c.ui allow the switch between them.
void BuildFailed(const RaceScreenContext& c, hw::GameObject& canvas) {
    hw::GameObject* panel = nullptr;
    auto& dialog = Dialog(canvas, "GameOverDialog", {780, 560}, &panel);
    c.ui.GameOverDialog = &dialog;
    auto& failed =
        MakeText(*panel, "MissionFailedTxt", Rect::Center({0, 220}, {700, 70}), "MISSION FAILED", 50, Red);
    c.ui.MissionFailedTxt = &failed.gameObject();
    // Takes the same place as MISSION FAILED, so the two titles must not be active together.
    auto& skipped =
        MakeText(*panel, "MissionSkipTxt", Rect::Center({0, 220}, {700, 70}), "MISSION SKIPPED", 50, Gold);
    skipped.gameObject().SetActive(false);
    c.ui.MissionSkipTxt = &skipped.gameObject();
    // Put on the dialog object itself, while the text and icons it works with are children of the
    // panel. The clock and the car share one position.
    auto& reason = dialog.AddComponent<FailedReason>();
    reason.Reason =
        &MakeText(*panel, "Reason", Rect::Center({0, 165}, {640, 40}), "", 28, Rgb(230, 235, 255));
    reason.ClockIcon =
        &MakeIcon(*panel, "Clock", Rect::Center({0, 105}, {70, 70}), "clock", Rgb(200, 210, 240))
             .gameObject();
    reason.CarIcon =
        &MakeIcon(*panel, "Car", Rect::Center({0, 105}, {70, 70}), "car", Rgb(200, 210, 240)).gameObject();

    c.ui.GameOverTimeReward = &CountedRow(*panel, "GameOverTimeReward", "TIME BONUS", 20);
    c.ui.GameOverNetReward = &CountedRow(*panel, "GameOverNetReward", "TOTAL", -40);

    auto& home = ActionButton(*panel, "HomeBtn", {-240, -200}, {200, 84}, "HOME", Grey, "home");
    home.onClick.AddListener(c.Call({&_UIManager::GameOverHomeAds, &_UIManager::MainMenu}));
    auto& restart = ActionButton(*panel, "RestartBtn", {0, -200}, {220, 84}, "RETRY", Blue, "restart");
    restart.onClick.AddListener(c.Call({&_UIManager::GameOverRestartAds, &_UIManager::ReplyBtn}));
    auto& shop = ActionButton(*panel, "ShopBtn", {240, -200}, {200, 84}, "SHOP", Rgb(230, 140, 30), "cart");
    shop.onClick.AddListener(c.Call({&_UIManager::ShopEventCall, &_UIManager::PauseMainMenu}));
    // Fits between the rows: the TOTAL value ends at y -68, this button covers -68 to -152, and
    // the lower buttons start at -158. A taller button would overlap one of them.
    auto& next =
        ActionButton(*panel, "MissionSkipNextBtn", {0, -110}, {300, 84}, "NEXT LEVEL", Green, "play");
    next.onClick.AddListener(c.Call({&_UIManager::MissionSkipNextBtnFunc}));
    next.gameObject().SetActive(false);
    c.ui.MissionSkipNextBtn = &next.gameObject();

    hw::GameObject* coinIcon = nullptr;
    c.ui.GameOVerTotalCoins = &CoinTotal(dialog, "GameOVerTotalCoins", &coinIcon);
    // Starts at the TOTAL value of this dialog, which lies at y -40 here and not at -60 as in the
    // results.
    c.ui.GameOverCoinsAnimation = &CoinFly(dialog, "GameOverCoinsAnimation", {170, -40}, *coinIcon);
}

// Works like the double reward offer: the text is filled in later, WATCH goes to the manager, and
// NO THANKS closes just this dialog.
void BuildSkipOffer(const RaceScreenContext& c, hw::GameObject& canvas) {
    hw::GameObject* panel = nullptr;
    auto& dialog = Dialog(canvas, "skipMissionDialog", {680, 360}, &panel);
    c.ui.skipMissionDialog = &dialog;
    MakeText(*panel, "Title", Rect::Center({0, 130}, {600, 60}), "SKIP MISSION", 44, Gold);
    c.ui.SkipMissionNo = &MakeText(*panel, "SkipMissionNo", Rect::Center({0, 35}, {620, 100}), "", 28);
    auto& watch = ActionButton(*panel, "WatchBtn", {120, -110}, {260, 90}, "WATCH", Green, "video");
    watch.onClick.AddListener(c.Call({&_UIManager::SkipMissionAdsCalling}));
    auto& close = ActionButton(*panel, "CloseBtn", {-160, -110}, {220, 80}, "NO THANKS", Grey);
    hw::Handle<hw::GameObject> self(&dialog);
    auto click = c.Call({&_UIManager::ClickButton});
    close.onClick.AddListener([self, click] {
        click();
        if (auto* d = self.get()) Hide(*d);
    });
}

// Neither button hides the dialog here, unlike the NO THANKS buttons of the two offers. Both hand
// over to _UIManager, so closing has to come from there.
void BuildRevive(const RaceScreenContext& c, hw::GameObject& canvas) {
    hw::GameObject* panel = nullptr;
    auto& dialog = Dialog(canvas, "ReviveDialog", {640, 440}, &panel);
    c.ui.ReviveDialog = &dialog;
    MakeText(*panel, "Title", Rect::Center({0, 170}, {560, 64}), "REVIVE?", 50, Gold);
    MakeText(*panel, "Message", Rect::Center({0, 105}, {580, 50}),
             "Watch a video to go on from the last checkpoint", 24, Rgb(200, 210, 240));
    MakeIcon(*panel, "Ring", Rect::Center({0, 10}, {140, 140}), "ring", Gold);
    auto& count = MakeText(*panel, "Counter", Rect::Center({0, 10}, {140, 140}), "5", 72, {1, 1, 1, 1});
    // The counter gets no pointer to its text; it shares the object with it. The "5" is the text
    // shown before any update.
    count.gameObject().AddComponent<ReviveCounter>();
    auto& watch = ActionButton(*panel, "WatchBtn", {130, -140}, {260, 90}, "REVIVE", Green, "video");
    watch.onClick.AddListener(c.Call({&_UIManager::ReviveCarVideo}));
    auto& no = ActionButton(*panel, "NoThanksBtn", {-150, -140}, {220, 80}, "NO THANKS", Grey);
    no.onClick.AddListener(c.Call({&_UIManager::ReviveNoThanks}));
}

// Builds a strip at the top of the screen instead of a dialog: it has no dimmed backdrop and no
// buttons.
void BuildFreeLife(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& notice = MakeImage(canvas, "GiveLivePanel", Rect::At({0.5f, 1}, {0, -110}, {640, 100}),
                             Rgb(20, 120, 60, 0.92f), "pill");
    notice.SetActive(false);
    MakeIcon(notice, "Heart", Rect::At({0, 0.5f}, {20, 0}, {70, 70}), "heart", Rgb(255, 90, 110));
    // The title takes the upper half of the strip and the message the lower half. Both cover x 95
    // to 625 of the 640, which clears the heart ending at 90.
    MakeText(notice, "Title", Rect{{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-110, 0}}, "FREE LIFE!", 36,
             Gold);
    MakeText(notice, "Message", Rect{{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {40, 0}, {-110, 0}},
             "Back on the track at the last checkpoint", 24);
    auto& pop = notice.AddComponent<EasyUIAnimate>();
    pop.Move = true;
    pop.MoveStartX = 0;
    // The strip is 100 high and hangs from the top edge, so at y 120 it starts wholly above the
    // screen. It ends at -110, the same place its rectangle gives it above; change the two
    // together.
    pop.MoveStartY = 120;
    pop.MoveEndX = 0;
    pop.MoveEndY = -110;
    pop.MoveTime = 0.3f;
    pop.MoveEasy = Ease::OutBack;
    c.ui.GiveLivePanel = &notice;
}

}  // namespace

// Has to run before the back key is wired, because that step reads the results, failed and revive
// dialogs from c.ui.
void BuildRaceDialogs(const RaceScreenContext& c, hw::GameObject& canvas) {
    BuildFreeLife(c, canvas);
    BuildResults(c, canvas);
    BuildDoubleReward(c, canvas);
    BuildFailed(c, canvas);
    BuildSkipOffer(c, canvas);
    BuildRevive(c, canvas);
}

}  // namespace highwire
