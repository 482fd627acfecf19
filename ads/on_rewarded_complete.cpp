#include "ads/on_rewarded_complete.h"

#include <climits>

#include "ads/reward_receivers.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"

namespace highwire {

namespace {
// Coins never wrap round, however many rewards are paid.
int AddCoins(int balance, int amount) {
    const long long sum = static_cast<long long>(balance) + amount;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}
}  // namespace

OnRewardedComplete* OnRewardedComplete::instance() {
    return hw::Engine::HasCurrent() ? hw::Engine::Current().GetInstance<OnRewardedComplete>() : nullptr;
}

void OnRewardedComplete::Awake() {
    // A dispatcher whose scene is gone reads as empty, so the newcomer takes over.
    if (OnRewardedComplete* live = engine().GetInstance<OnRewardedComplete>(); live && live != this) {
        engine().Destroy(&gameObject());
        return;
    }
    engine().SetInstance<OnRewardedComplete>(this);
}

void OnRewardedComplete::GiveReward() {
    auto* prefs = engine().GetService<hw::PrefStore>();
    if (!prefs) {
        hw::LogError("GiveReward: the preference store is not open; the reward is lost");
        return;
    }
    if (prefs->GetInt("FreeCash", 0) == 1) {
        const int adsid = prefs->GetInt("Adsid", 0);
        switch (adsid) {
            case 0:
                prefs->SetInt("FreeCash", 0);
                prefs->SetInt("coins", AddCoins(prefs->GetInt("coins", 0), FreeCoins));
                break;
            case 1:
            case 2:
                if (RaceRewardReceiver* race = RaceRewardReceiver::Live(engine())) {
                    if (adsid == 1)
                        race->MissionSkipReward();
                    else
                        race->LevelComDoubleReward();
                } else {
                    // The race that asked for it is gone: its reward has nothing left to act on.
                    hw::LogWarning("GiveReward: reward " + std::to_string(adsid) +
                                   " is for the race screen, which is not open; it is dropped");
                }
                prefs->SetInt("Adsid", 0);
                break;
            case 3:
                Invoke(&OnRewardedComplete::waitforspawn, ReviveDelay);
                prefs->SetInt("Adsid", 0);
                break;
            default:
                break;
        }
    }
    if (prefs->GetInt("DoubleDailyReward", 0) == 1) {
        if (MenuRewardReceiver* menu = MenuRewardReceiver::Live(engine())) {
            prefs->SetInt("coins", AddCoins(prefs->GetInt("coins", 0), menu->RewardCoins));
            prefs->SetInt("DoubleDailyReward", 0);
        } else {
            // Kept for a later reward paid while the menu is open.
            hw::LogWarning("GiveReward: the daily double waits for the menu, which is not open");
        }
    }
}

void OnRewardedComplete::waitforspawn() {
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
