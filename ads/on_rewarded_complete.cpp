/*
 * Pays out an earned rewarded ad according to what the requester left in SavedState. Awake keeps a
 * single dispatcher registered with the engine. GiveReward adds coins itself, hands race rewards
 * to the live RaceRewardReceiver, and starts a timer for a revive, which waitforspawn finishes.
 * The daily double is a separate flag, tested on its own, so one report can pay both kinds.
 */
#include "ads/on_rewarded_complete.h"

#include "ads/reward_receivers.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/saved_state.h"

namespace highwire {

OnRewardedComplete* OnRewardedComplete::instance() {
    // HasCurrent goes first, so a call made while no engine is running gets nullptr.
    return hw::Engine::HasCurrent() ? hw::Engine::Current().GetInstance<OnRewardedComplete>() : nullptr;
}

void OnRewardedComplete::Awake() {
    // A dispatcher whose scene is gone reads as empty, so the newcomer takes over.
    if (OnRewardedComplete* live = engine().GetInstance<OnRewardedComplete>(); live && live != this) {
        // The whole game object goes, with any other components on it. Returning here keeps the
        // first dispatcher registered.
        engine().Destroy(&gameObject());
        return;
    }
    engine().SetInstance<OnRewardedComplete>(this);
}

void OnRewardedComplete::GiveReward() {
    const SavedState saved = SavedState::Of(engine());
    if (saved.GetInt(keys::FreeCash) == 1) {
        const RewardPurpose purpose = saved.PendingReward();
        switch (purpose) {
            case RewardPurpose::FreeCoins:
                // The flag is cleared with the payment, so a repeated report does not add the
                // coins again.
                saved.SetInt(keys::FreeCash, 0);
                saved.AddCoins(FreeCoins);
                break;
            case RewardPurpose::SkipLevel:
            case RewardPurpose::DoubleReward:
                if (RaceRewardReceiver* race = RaceRewardReceiver::Live(engine())) {
                    if (purpose == RewardPurpose::SkipLevel)
                        race->MissionSkipReward();
                    else
                        race->LevelComDoubleReward();
                } else {
                    // The race that asked for it is gone: its reward has nothing left to act on.
                    hw::LogWarning("GiveReward: reward " + std::to_string(static_cast<int>(purpose)) +
                                   " is for the race screen, which is not open; it is dropped");
                }
                // Reset whether or not a race took the reward, so a later report cannot repeat the
                // skip or the doubling.
                saved.SetPendingReward(RewardPurpose::FreeCoins);
                break;
            case RewardPurpose::Revive:
                // The purpose is reset now, not when the timer fires, so a second report during
                // the delay does not queue another revive.
                Invoke(&OnRewardedComplete::waitforspawn, ReviveDelay);
                saved.SetPendingReward(RewardPurpose::FreeCoins);
                break;
            default:
                break;
        }
    }
    // Stands outside the FreeCash test: with free coins pending, both flags at 1 and RewardCoins
    // at 250, one report adds 100 + 250 coins.
    if (saved.GetInt(keys::DoubleDailyReward) == 1) {
        if (MenuRewardReceiver* menu = MenuRewardReceiver::Live(engine())) {
            saved.AddCoins(menu->RewardCoins);
            saved.SetInt(keys::DoubleDailyReward, 0);
        } else {
            // Kept for a later reward paid while the menu is open.
            hw::LogWarning("GiveReward: the daily double waits for the menu, which is not open");
        }
    }
}

void OnRewardedComplete::waitforspawn() {
    // Looked up only now, because the race screen may have closed during the delay.
    RaceRewardReceiver* race = RaceRewardReceiver::Live(engine());
    if (!race) {
        hw::LogWarning("waitforspawn: the race screen is not open; nothing to revive");
        return;
    }
    race->PlayerSpawn();
    // PlayerSpawn may have ended the race screen.
    if (RaceRewardReceiver* still = RaceRewardReceiver::Live(engine()))
        if (hw::GameObject* loading = still->SimpleLoading.get()) loading->SetActive(false);
}

}  // namespace highwire
