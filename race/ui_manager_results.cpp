// The results of a cleared race, the failed screen and the skip of a failed level.
#include "race/ui_manager.h"

#include <algorithm>

#include "ads/ads_loader.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "menu/saved_state.h"
#include "race/race_links.h"
#include "race/star_fx_controller.h"
#include "race/ui_toggles.h"

namespace highwire {

using race_ui::Show;

// Pays and shows a cleared race. A run that has already failed is refused, so it cannot collect
// both payouts. The coins are saved at once, while the labels follow at 1.5, 3 and 4.5 s and the
// doubling offer at 6 s; leaving during the count does not lose the reward.
void _UIManager::MissionClear() {
    if (levelfailedcheck) return;
    RaceLinks links(engine());
    if (auto* music = BGSound.get()) music->mute = true;
    if (auto* panel = ControlsPanel.get()) panel->alpha = 0.0f;
    onetimecheckComFailed = true;

    // Shows the balance before this reward; waitfortotalcoin later moves the label to the balance
    // that includes it.
    if (auto* label = ComTotalCoins.get()) label->text = std::to_string(links.Saved().Coins());

    const int level = links.CurrentLevel();
    links.Saved().AdvanceUnlock(level, links.LastLevel());

    // The last level of the mode being played has no next level.
    if (level >= links.LastLevel()) Show(LevelNextBtn, false);

    // A negative timeint counts as 0, so it can neither lower the payout nor reach StarsFor.
    const int t = std::max(timeint, 0);
    const int stars = StarsFor(t, leveltime);
    const int levelCoins = LevelCoinsFor(level, stars);
    // The star row under Stars is preferred, with the shared instance as fallback. It gets its
    // count before the dialog is turned on.
    starFxController* starRow = Stars ? Stars->GetComponent<starFxController>() : nullptr;
    if (!starRow) starRow = starFxController::instance();
    if (starRow) starRow->ea = stars;

    tmreward = t;
    // TimeReward gets level and chest coins, ComTimingtxt the time bonus and NetReward the sum.
    // With 300 level coins, 50 from the chest and t = 40, they are given 350, 40 and 390, and 390
    // is what is saved.
    CoinsCalculation = levelCoins + CoinsGetWithchest;
    Show(MissionClearDialog, true);
    RaceLinks::CountTo(TimeReward.get(), CoinsCalculation);
    Invoke(&_UIManager::waitforcom1, 1.5f);
    // The bonus is added before waitforcom2 runs and before AddCoins, so the label and the save
    // use the same total.
    CoinsCalculation += tmreward;
    Invoke(&_UIManager::waitforcom2, 3.0f);
    links.Saved().AddCoins(CoinsCalculation);

    if (auto* car = engine().FindWithTag("Player")) car->SetActive(false);

    if (auto* label = PlayerPosition.get()) label->text = std::to_string(PlayerPlace());
    if (!links.RaceMode()) Show(PostionBar, false);

    Invoke(&_UIManager::waitfortotalcoin, 4.5f);
    Invoke(&_UIManager::DoubleDialogcheck, 6.0f);
}

void _UIManager::waitforcom1() {
    RaceLinks::CountTo(ComTimingtxt.get(), tmreward);
}
void _UIManager::waitforcom2() {
    RaceLinks::CountTo(NetReward.get(), CoinsCalculation);
}

// Reads the balance when it runs, not when it was scheduled, so coins credited in between are
// included.
void _UIManager::waitfortotalcoin() {
    Show(CoinsAnimation, true);
    RaceLinks::CountTo(ComTotalCoins.get(), RaceLinks(engine()).Saved().Coins());
}

// Doubling is paid for with a video, so without a connection the offer is not made.
void _UIManager::DoubleDialogcheck() {
    if (RaceLinks(engine()).Reachable()) DoubleDialog();
}

void _UIManager::DoubleDialog() {
    Show(DoubleRewardDialog, true);
    if (auto* label = ComDoubleRewardtxt.get())
        label->text =
            "YOU HAVE EARNED " + std::to_string(CoinsCalculation) + " COINS. WATCH VIDEO TO DOUBLE IT.";
}

void _UIManager::DoubleRewardComAdsCalling() {
    RaceLinks(engine()).RequestRewarded(RewardPurpose::DoubleReward);
}

// Credits the reward a second time. MissionClear already saved CoinsCalculation once, so adding it
// unchanged makes the double: of 390, another 390 is saved and NetReward goes to 780. Doubling
// before AddCoins would pay three times the reward.
void _UIManager::LevelComDoubleReward() {
    RaceLinks links(engine());
    links.Saved().AddCoins(CoinsCalculation);
    CoinsCalculation = SaturatingAdd(CoinsCalculation, CoinsCalculation);
    RaceLinks::CountTo(NetReward.get(), CoinsCalculation);
    Show(DoubleRewardDialog, false);
    Invoke(&_UIManager::waitforDoublereward, 1.0f);
}

void _UIManager::waitforDoublereward() {
    // waitfortotalcoin left the animation object on, so it is switched off first; turning it on
    // alone would not restart it.
    Show(CoinsAnimation, false);
    Show(CoinsAnimation, true);
    RaceLinks::CountTo(ComTotalCoins.get(), RaceLinks(engine()).Saved().Coins());
}

// Puts no upper limit on the level, so it relies on the current one being below LastLevel();
// MissionClear hides LevelNextBtn otherwise.
void _UIManager::Nextbtn() {
    RaceLinks links(engine());
    links.Saved().SetLevel(links.CurrentLevel() + 1);
    Show(CpLoading, true);
    engine().time.timeScale = 1.0f;
    links.Ads([](AdsLoader& ads) { ads.NextFromMissionResultEventLog(); });
    links.LoadThroughLoadingScreen("GamePlay", "GamePlay");
}

void _UIManager::GameOverRestartAds() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) { ads.GameOver_RestartAds(); });
}

void _UIManager::GameOverHomeAds() {
    RaceLinks(engine()).Ads([](AdsLoader& ads) {
        ads.BackToMenuFromMissionResultEventLog();
        ads.GameOver_HomeAds();
    });
}

void _UIManager::ShowRewardedVideo() {
    RaceLinks(engine()).RequestRewarded(RewardPurpose::FreeCoins);
}

// Ends the run as failed. It is reached from the revive countdown, from a refused offer, or
// straight from a crash once the revive has been used. The time bonus is saved immediately and the
// labels catch up at 1.5 and 3 s.
void _UIManager::GameOverFuction() {
    // One failed screen per run: a second call would pay the time bonus again.
    if (levelfailedcheck) return;
    RaceLinks links(engine());
    if (auto* panel = ControlsPanel.get()) panel->alpha = 0.0f;
    if (auto* label = GameOVerTotalCoins.get()) label->text = std::to_string(links.Saved().Coins());
    if (auto* music = BGSound.get()) music->mute = true;
    // From here on MissionClear and PlayerSpawn refuse to act, so a failed run can be neither won
    // nor revived.
    levelfailedcheck = true;

    if (auto* label = SkipMissionNo.get())
        label->text = "WATCH VIDEO TO SKIP MISSION No# " + std::to_string(links.CurrentLevel());

    // When the countdown ran out, the offer is still open and would otherwise stay up along with
    // the failed screen.
    Show(ReviveDialog, false);
    Show(GameOverDialog, true);

    tmreward1 = std::max(timeint, 0);
    RaceLinks::CountTo(GameOverTimeReward.get(), tmreward1);
    Invoke(&_UIManager::waitfailedcounter, 1.5f);
    links.Saved().AddCoins(tmreward1);
    Invoke(&_UIManager::waitforGameOvertotalcoin, 3.0f);
    links.Ads([](AdsLoader& ads) { ads.HideBanner(); });
}

void _UIManager::waitfailedcounter() {
    // The time bonus is the whole reward of a failed run, so the net label gets the same number as
    // the time label.
    RaceLinks::CountTo(GameOverNetReward.get(), tmreward1);
}

void _UIManager::waitforGameOvertotalcoin() {
    RaceLinks links(engine());
    Show(GameOverCoinsAnimation, true);
    RaceLinks::CountTo(GameOVerTotalCoins.get(), links.Saved().Coins());
    // Skipping the last level of the mode would lead nowhere.
    if (links.CurrentLevel() < links.LastLevel()) Invoke(&_UIManager::skipMisionwati, 1.5f);
}

void _UIManager::skipMisionwati() {
    Show(skipMissionDialog, true);
}

void _UIManager::SkipMissionAdsCalling() {
    RaceLinks(engine()).RequestRewarded(RewardPurpose::SkipLevel);
}

// Only changes the screen. The save is untouched until MissionSkipNextBtnFunc unlocks and selects
// the next level.
void _UIManager::MissionSkipReward() {
    Show(skipMissionDialog, false);
    Show(MissionSkipTxt, true);
    Show(MissionFailedTxt, false);
    Show(MissionSkipNextBtn, true);
}

void _UIManager::MissionSkipNextBtnFunc() {
    RaceLinks links(engine());
    // The level skipped is the one of the mode being played, and so is the level unlocked.
    const int level = links.CurrentLevel();
    links.Saved().AdvanceUnlock(level, links.LastLevel());
    // Capped at the last level: with 10 levels, skipping 9 leads to 10, and skipping 10 stays on
    // 10.
    links.Saved().SetLevel(std::min(level + 1, links.LastLevel()));
    Show(SimpleLoading, true);
    engine().time.timeScale = 1.0f;
    engine().LoadScene("GamePlay");
}

}  // namespace highwire
