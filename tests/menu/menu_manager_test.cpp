/*
 * Runs the real main menu and checks the level lists, the garage, the links and the way out. Tests
 * write the player's saved values, open the menu, and then either call the manager's methods or
 * click buttons by their path in the scene. Results are read from both the preferences and the
 * widgets, since the menu has to keep the two in step. The race list and the solo list have
 * separate saved levels and react differently to a locked button. Saved values that the menu reads
 * at its start must be written before OpenMenu.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/device.h"
#include "engine/input.h"
#include "engine/ui/canvas_group.h"
#include "menu/loading_manager.h"
#include "menu/saved_state.h"
#include "menu_fixture.h"
#include "platform/toast/toast.h"
#include "ui/easy_ui_animate.h"

namespace highwire::testing {
namespace {

// Levels count from 1, the list from 0.
hw::GameObject& Button(const std::vector<hw::Handle<hw::GameObject>>& list, int level) {
    return *list[static_cast<size_t>(level - 1)].get();
}
// The children of a level button are told apart by index: 2 is shown while the level is locked and
// 3 while it is highlighted. Changing their order in the scene breaks these checks.
bool ChildShown(hw::GameObject& b, size_t child) {
    return b.GetChild(child)->activeSelf();
}
bool Pulsing(hw::GameObject& b) {
    return b.GetComponent<hw::Animator>()->enabled();
}
bool Entering(hw::GameObject& b) {
    return b.GetComponent<EasyUIAnimate>()->enabled();
}

using MenuStart = MenuFixture;

TEST_F(MenuStart, FirstRunOpensOnlyLevelOneAndHighlightsItOnTheFirstPage) {
    auto& m = OpenMenu();
    EXPECT_EQ(prefs().GetInt(keys::Onetime), 1);
    EXPECT_EQ(m.coins->text, "0");
    ASSERT_EQ(m.LevelBtn.size(), 12u);
    ASSERT_EQ(m.LevelBtnSingle.size(), 12u);
    for (auto* list : {&m.LevelBtn, &m.LevelBtnSingle})
        for (int level = 1; level <= 12; ++level) {
            auto& b = Button(*list, level);
            EXPECT_EQ(b.name, std::to_string(level));
            // Child 2 is off for level 1 alone, in both lists.
            EXPECT_EQ(ChildShown(b, 2), level != 1) << level;
        }
    auto& first = Button(m.LevelBtnSingle, 1);
    EXPECT_TRUE(ChildShown(first, 1));
    EXPECT_TRUE(ChildShown(first, 3));
    EXPECT_TRUE(Pulsing(first));
    // The chosen button stands at full size; the others are scaled to 0.9.
    EXPECT_FLOAT_EQ(first.transform().localScale.x, 1.0f);
    EXPECT_EQ(m.MissionTxtSingle->text, m.MissionStatement[0]);
    EXPECT_EQ(m.soloPage(), 0);
    // Only the levels of the open page play their entrance, and the first page holds levels 1 to
    // 5.
    for (int level = 1; level <= 12; ++level)
        EXPECT_EQ(Entering(Button(m.LevelBtnSingle, level)), level <= 5) << level;
    // Nothing of the race list is highlighted at start.
    for (int level = 1; level <= 12; ++level) EXPECT_FALSE(Pulsing(Button(m.LevelBtn, level)));
    EXPECT_FALSE(m.LevelSelectionpanel->gameObject().activeSelf());
    // The garage opens on car 0, owned without a key.
    EXPECT_TRUE(ShownSelf(m.SelectBtn));
    EXPECT_FALSE(ShownSelf(m.Buybtn));
    // Car 0 is the left end of the store, so there is nothing to step back to.
    EXPECT_FALSE(m.StoreLeftbtn->interactable);
    // Clicks and music are at full volume from the first start.
    EXPECT_FLOAT_EQ(m.clicksoundaudio->volume, 1.0f);
    EXPECT_FLOAT_EQ(Obj("BGMusic").GetComponent<hw::AudioSource>()->volume, 1.0f);
}

TEST_F(MenuStart, ASecondStartKeepsWhatThePlayerChose) {
    OpenMenu();
    // These values are written after the first start. The second start must find the first run
    // already done and leave them alone.
    prefs().SetInt(keys::UnlockLevel, 4);
    prefs().SetFloat(keys::Volume, 0.25f);
    prefs().SetInt(keys::QualitySetting, 2);
    auto& m = OpenMenu();
    EXPECT_EQ(prefs().GetInt(keys::UnlockLevel), 4);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::Volume), 0.25f);
    EXPECT_EQ(prefs().GetInt(keys::QualitySetting), 2);
    for (int level = 1; level <= 12; ++level)
        EXPECT_EQ(ChildShown(Button(m.LevelBtn, level), 2), level > 4) << level;
    // Quality 2 at start: post-processing on, far clip 1500.
    EXPECT_TRUE(ShownSelf(m.postprocessing));
    EXPECT_FLOAT_EQ(m.CamFar->farClipPlane, 1500.0f);
}

struct PageCase {
    int unlocked;
    // Counted from 0 with five levels to a page: level 7 gives (7 - 1) / 5 = 1, level 11 gives 10
    // / 5 = 2. The last page holds only 11 and 12.
    int page;
    int highlighted;  // level
    int firstAnimated, lastAnimated;
};

class SoloPages : public MenuFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(SoloPages, OpenOnThePageOfTheHighestLevel) {
    const PageCase c = GetParam();
    // The first-run defaults are written first, so that opening the menu does not put them over
    // the level saved on the next line.
    RunFirstRunInitialisation(prefs());
    prefs().SetInt(keys::UnlockLevelSingle, c.unlocked);
    auto& m = OpenMenu();
    EXPECT_EQ(m.soloPage(), c.page);
    EXPECT_FLOAT_EQ(m.LevelSliderSingle->value(), Menu_Manager::SoloPagePositions[c.page]);
    EXPECT_TRUE(ChildShown(Button(m.LevelBtnSingle, c.highlighted), 3));
    EXPECT_EQ(m.MissionTxtSingle->text, m.MissionStatement[static_cast<size_t>(c.highlighted - 1)]);
    for (int level = 1; level <= 12; ++level)
        EXPECT_EQ(Entering(Button(m.LevelBtnSingle, level)),
                  level >= c.firstAnimated && level <= c.lastAnimated)
            << level;
    // Play without choosing starts the highlighted level, never one past the list.
    m.LevelBtnnextSingle();
    // With 13 unlocked, as after winning the last level, the highlight and the saved level both
    // stay at 12.
    EXPECT_EQ(prefs().GetInt(keys::LevelNoSingle), c.highlighted);
}

// Covers both sides of each page border, 5 and 6 as well as 10 and 11, and 13 as the value past
// the end of the list.
INSTANTIATE_TEST_SUITE_P(Menu, SoloPages,
                         ::testing::Values(PageCase{1, 0, 1, 1, 5}, PageCase{5, 0, 5, 1, 5},
                                           PageCase{6, 1, 6, 6, 10}, PageCase{7, 1, 7, 6, 10},
                                           PageCase{10, 1, 10, 6, 10}, PageCase{11, 2, 11, 11, 12},
                                           PageCase{12, 2, 12, 11, 12}, PageCase{13, 2, 12, 11, 12}));

TEST_F(MenuStart, PageButtonsStopAtTheEnds) {
    RunFirstRunInitialisation(prefs());
    prefs().SetInt(keys::UnlockLevelSingle, 7);
    auto& m = OpenMenu();
    ASSERT_EQ(m.soloPage(), 1);
    m.LevelSelectionLeftBtnSingle();
    EXPECT_EQ(m.soloPage(), 0);
    EXPECT_FLOAT_EQ(m.LevelSliderSingle->value(), 0.0f);
    // A second step left on page 0 must change neither the page nor the slider.
    m.LevelSelectionLeftBtnSingle();
    EXPECT_EQ(m.soloPage(), 0);
    EXPECT_FLOAT_EQ(m.LevelSliderSingle->value(), 0.0f);
    // Three steps from page 0 go to 1, then 2, and then stay at 2.
    for (int i = 0; i < 3; ++i) m.LevelSelectionRightBtnSingle();
    EXPECT_EQ(m.soloPage(), 2);
    EXPECT_FLOAT_EQ(m.LevelSliderSingle->value(), 0.9632481f);
}

using LevelButtons = MenuFixture;

TEST_F(LevelButtons, ALockedRaceButtonPulsesButHidesPlay) {
    auto& m = OpenMenu();
    // After a first run only level 1 is open, so level 3 is locked.
    auto& locked = Button(m.LevelBtn, 3);
    m.LevelBtnFunc(locked);
    EXPECT_FALSE(ShownSelf(m.Levelbtnnextbtn));
    // The race list marks the button as chosen and shows its mission even when it is locked; only
    // the highlight and the play button are held back.
    EXPECT_TRUE(Pulsing(locked));
    EXPECT_FLOAT_EQ(locked.transform().localScale.x, 1.0f);
    EXPECT_FALSE(ChildShown(locked, 3));
    EXPECT_EQ(m.MissionTxt->text, m.MissionStatement[2]);

    auto& open = Button(m.LevelBtn, 1);
    m.LevelBtnFunc(open);
    EXPECT_TRUE(ShownSelf(m.Levelbtnnextbtn));
    EXPECT_TRUE(ChildShown(open, 3));
    // Choosing another button must undo the pulse and the scale of the one before.
    EXPECT_FALSE(Pulsing(locked));
    EXPECT_FLOAT_EQ(locked.transform().localScale.x, 0.9f);
}

TEST_F(LevelButtons, ALockedSoloButtonOnlyHidesPlay) {
    auto& m = OpenMenu();
    auto& locked = Button(m.LevelBtnSingle, 2);
    m.LevelBtnFuncSingle(locked);
    EXPECT_FALSE(ShownSelf(m.LevelbtnnextbtnSingle));
    // Unlike the race list, the solo list does not mark a locked button at all.
    EXPECT_FALSE(Pulsing(locked));
    EXPECT_FALSE(ChildShown(locked, 3));
    EXPECT_FLOAT_EQ(locked.transform().localScale.x, 0.9f);
    // The earlier highlight is cleared too.
    EXPECT_FALSE(ChildShown(Button(m.LevelBtnSingle, 1), 3));
}

TEST_F(LevelButtons, PlayWritesTheModesLevelAndLoadsTheRaceThroughTheLoadingScreen) {
    RunFirstRunInitialisation(prefs());
    // Both modes get the same open levels, so the saved keys alone show which mode the play button
    // used.
    prefs().SetInt(keys::UnlockLevel, 5);
    prefs().SetInt(keys::UnlockLevelSingle, 5);
    auto& m = OpenMenu();
    Click("Canvas/HomePanel/PlayBtn");
    Click("Canvas/ModePanel/RaceBtn");
    EXPECT_EQ(prefs().GetInt(keys::Mode), 1);
    // The buttons are named after their level, so the last part of the path is level 4, not index
    // 4.
    Click("Canvas/LevelSelectionpanel/RaceList/Levels/4");
    Click("Canvas/LevelSelectionpanel/RaceList/Levelbtnnextbtn");
    EXPECT_EQ(prefs().GetInt(keys::LevelNo), 4);
    // Playing a race must not write the solo mode's level.
    EXPECT_FALSE(prefs().HasKey(keys::LevelNoSingle));
    EXPECT_TRUE(ShownSelf(m.loading));
    auto* loader = LoadingManager::instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->loadingSceneName, "GamePlay");
    EXPECT_EQ(loader->unloadSceneName, "MainMenu");
    // The load has only been started here; the race scene itself is never entered.
    EXPECT_TRUE(loader->LoadingWindow->activeSelf());
}

TEST_F(LevelButtons, TheTutorialButtonOpensTheTutorialAndItLeadsBack) {
    OpenMenu();
    Click("Canvas/HomePanel/TutorialBtn");
    // The scene change takes effect during the frame, not within the click.
    engine.Frame();
    EXPECT_EQ(engine.activeSceneName(), "Tutorial");
    // The tutorial's way back is on its complete panel, which its script shows at the end.
    Obj("Canvas/TutorialComplete").SetActive(true);
    Click("Canvas/TutorialComplete/Panel/MenuBtn");
    engine.Frame();
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

using Garage = MenuFixture;

TEST_F(Garage, BuyingWithExactlyThePriceLeavesNothingAndStaysOwned) {
    auto& m = OpenMenu();
    const int price = m.VehiclePrice[1];
    ASSERT_GT(price, 0);
    // The exact price is the edge case: it must be enough, and the balance must end at 0, not
    // below.
    prefs().SetInt(keys::Coins, price);
    m.Rightbtn();
    EXPECT_TRUE(ShownSelf(m.Buybtn));
    EXPECT_TRUE(ShownSelf(m.Lock));
    EXPECT_FALSE(ShownSelf(m.SelectBtn));
    EXPECT_EQ(m.PriceTxt->text, std::to_string(price));
    m.BuyBtnFunc();
    // The first button only opens the dialog. Coins are taken by BuyConfirm.
    ASSERT_TRUE(ShownSelf(m.BuyConfirmationDialog));
    m.BuyConfirm();
    EXPECT_EQ(prefs().GetInt(keys::Coins), 0);
    EXPECT_EQ(m.coins->text, "0");
    // The key's number is one above the car's index, so car 1 is saved under GunObj2.
    EXPECT_EQ(prefs().GetInt("GunObj2"), 1);
    EXPECT_EQ(m.InfoPanel[1]->GetChild(1)->GetComponent<hw::Text>()->text, "OWN");
    EXPECT_FALSE(ShownSelf(m.Buybtn));
    EXPECT_FALSE(ShownSelf(m.Lock));
    EXPECT_TRUE(ShownSelf(m.SelectBtn));
    EXPECT_FALSE(ShownSelf(m.BuyConfirmationDialog));
    m.SelectionBtn();
    // The selection is saved as the index itself, 1, unlike the number in the ownership key.
    EXPECT_EQ(prefs().GetInt(keys::WeaponNo), 1);

    // The store reopened: car 1 shows as owned when the player steps to it.
    auto& again = OpenMenu();
    // The store opens on car 0 even though car 1 was selected, so a step to the right is needed to
    // see it.
    EXPECT_EQ(again.gunCounter(), 0);
    again.Rightbtn();
    EXPECT_EQ(again.InfoPanel[1]->GetChild(1)->GetComponent<hw::Text>()->text, "OWN");
    EXPECT_TRUE(ShownSelf(again.SelectBtn));
    EXPECT_FALSE(ShownSelf(again.Buybtn));
}

TEST_F(Garage, TooFewCoinsOpenNoDialogAndChargeNothing) {
    auto& m = OpenMenu();
    // One coin short, the closest amount that must still be refused.
    prefs().SetInt(keys::Coins, m.VehiclePrice[1] - 1);
    m.Rightbtn();
    m.BuyBtnFunc();
    EXPECT_FALSE(ShownSelf(m.BuyConfirmationDialog));
    EXPECT_EQ(prefs().GetInt(keys::Coins), m.VehiclePrice[1] - 1);
    EXPECT_EQ(prefs().GetInt("GunObj2"), 0);
}

TEST_F(Garage, StepButtonsStopAtBothEndsWithoutWrapping) {
    auto& m = OpenMenu();
    const int cars = static_cast<int>(m.StoreObject.size());
    ASSERT_EQ(cars, 10);
    m.LeftBtn();
    EXPECT_EQ(m.gunCounter(), 0);
    EXPECT_TRUE(ShownSelf(m.SelectBtn));
    // Twelve steps for ten cars: the two extra ones must leave the counter at 9 and not wrap to 0.
    for (int i = 0; i < cars + 2; ++i) m.Rightbtn();
    EXPECT_EQ(m.gunCounter(), cars - 1);
    EXPECT_FALSE(m.StoreRightbtn->interactable);
    EXPECT_TRUE(m.StoreLeftbtn->interactable);
    for (int k = 0; k < cars; ++k) {
        // Stepping must hide the car it leaves, so exactly one car and one panel are active at a
        // time.
        EXPECT_EQ(m.StoreObject[static_cast<size_t>(k)]->activeSelf(), k == cars - 1) << k;
        EXPECT_EQ(m.InfoPanel[static_cast<size_t>(k)]->activeSelf(), k == cars - 1) << k;
    }
    m.LeftBtn();
    // A single step away from the end has to bring the right button back.
    EXPECT_TRUE(m.StoreRightbtn->interactable);
    for (int i = 0; i < cars + 2; ++i) m.LeftBtn();
    EXPECT_EQ(m.gunCounter(), 0);
    EXPECT_FALSE(m.StoreLeftbtn->interactable);
    EXPECT_TRUE(ShownSelf(m.SelectBtn));
    EXPECT_FALSE(ShownSelf(m.Lock));
}

TEST_F(Garage, InfoPanelsCarryTheOwnershipKeysAndFiveStatBars) {
    auto& m = OpenMenu();
    ASSERT_EQ(m.InfoPanel.size(), 10u);
    // A panel's name must equal the ownership key of its car. Car 0 is left out because it is
    // owned without a key.
    for (int k = 1; k < 10; ++k) EXPECT_EQ(m.InfoPanel[static_cast<size_t>(k)]->name, CarOwnershipKey(k));
    EXPECT_EQ(m.VehiclePrice[0], 0);
    // Prices rise strictly with the index, so only car 0 is free.
    for (size_t k = 1; k < m.VehiclePrice.size(); ++k) EXPECT_GT(m.VehiclePrice[k], m.VehiclePrice[k - 1]);
    auto* stats = m.InfoPanel[0]->GetChild(2);
    ASSERT_NE(stats, nullptr);
    auto* animator = stats->GetComponent<hw::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->enabled());
    // Two seconds after the start the opening animation of car 0's panel is stopped.
    engine.Frames(125);
    // 125 frames, with the one from OpenMenu, come to 2.1 seconds.
    EXPECT_FALSE(animator->enabled());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(stats->GetChild(i)->GetComponent<EasyUIAnimate>()->enabled()) << i;
}

TEST_F(Garage, TheCoinDisplayFollowsTheBalanceWithinAFrame) {
    auto& m = OpenMenu();
    m.Coins_Reward();
    // The payment is in the preferences at once, while the text waits for the next frame.
    EXPECT_EQ(prefs().GetInt(keys::Coins), 100);
    engine.Frame();
    EXPECT_EQ(m.coins->text, "100");
    // The daily prize's amount is kept for a doubled payout.
    m.RewardCoins = 500;
    EXPECT_EQ(MenuRewardReceiver::Live(engine)->RewardCoins, 500);
}

using MenuActions = MenuFixture;

TEST_F(MenuActions, BackTwiceWithinThreeSecondsQuitsAndAfterwardsArmsAnew) {
    auto& m = OpenMenu();
    auto& input = *engine.GetService<hw::Input>();
    input.QueueTap(hw::Key::Back);
    // Two frames let the queued tap be seen and handled.
    engine.Frames(2);
    EXPECT_TRUE(m.exitArmed());
    EXPECT_FALSE(engine.quitRequested());
    engine.Frames(190);  // a little over 3 s
    // 190 frames are 3.17 seconds, so the first press has run out and the next one counts as a
    // first press again.
    EXPECT_FALSE(m.exitArmed());
    input.QueueTap(hw::Key::Back);
    engine.Frames(2);
    EXPECT_TRUE(m.exitArmed());
    EXPECT_FALSE(engine.quitRequested());
    engine.Frames(120);  // 2 s: still armed
    input.QueueTap(hw::Key::Back);
    engine.Frames(2);
    // The second press came about 2 seconds after the one that armed the exit, inside the
    // three-second window.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuActions, FreeCoinsWithoutInternetShowsTheToastAndWritesNothing) {
    auto& m = OpenMenu();
    // Makes the device report no connection, whatever the machine running the test has.
    engine.GetService<hw::Device>()->SetReachableOverride(false);
    m.ShowRewardedVideo();
    EXPECT_EQ(Toast::Of(engine).lastMessage(), "No Internet Connction");
    // None of the keys may exist at all. A stored 0 would fail these checks as well.
    EXPECT_FALSE(prefs().HasKey(keys::Adsid));
    EXPECT_FALSE(prefs().HasKey(keys::FreeCash));
    EXPECT_FALSE(prefs().HasKey(keys::IsFreeCash));
}

TEST_F(MenuActions, LinksOpenTheConfiguredAddresses) {
    auto& m = OpenMenu();
    m.MoreGameBtn();
    m.RateUSBtn();
    m.PrivacyPolicyBtn();
    const auto& opened = engine.GetService<hw::Device>()->openedUrls();
    ASSERT_EQ(opened.size(), 3u);
    // The addresses are listed in the order of the calls: more games, rating, privacy policy.
    EXPECT_NE(opened[0].find("store/apps/dev"), std::string::npos);
    EXPECT_NE(opened[1].find("details?id=com.highwire.stuntracing"), std::string::npos);
    EXPECT_NE(opened[2].find("privacy"), std::string::npos);
}

TEST_F(MenuActions, TheRateDialogOpensUntilThePlayerWentToTheStore) {
    OpenMenu();
    auto& panel = Obj("Canvas/RateDialog/MainPanel");
    Click("Canvas/HomePanel/Links/RateBtn");
    EXPECT_TRUE(panel.activeSelf());
    auto& submit = Obj("Canvas/RateDialog/MainPanel/Box/SubmitButton");
    Click("Canvas/RateDialog/MainPanel/Box/Star3");
    // Three stars leave the submit button hidden; from four on it appears.
    EXPECT_FALSE(submit.activeSelf());
    Click("Canvas/RateDialog/MainPanel/Box/Star4");
    EXPECT_TRUE(submit.activeSelf());
    // The chosen star is drawn filled, while the one after it stays an empty ring.
    EXPECT_EQ(Obj("Canvas/RateDialog/MainPanel/Box/Star4/Icon").GetComponent<hw::Image>()->sprite, "star");
    EXPECT_EQ(Obj("Canvas/RateDialog/MainPanel/Box/Star5/Icon").GetComponent<hw::Image>()->sprite, "ring");
    Click("Canvas/RateDialog/MainPanel/Box/SubmitButton");
    EXPECT_EQ(prefs().GetInt(keys::RateUs), 1);
    EXPECT_FALSE(panel.activeSelf());
    Click("Canvas/HomePanel/Links/RateBtn");
    // Once RateUs is saved as 1, the same button no longer opens the dialog.
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace highwire::testing
