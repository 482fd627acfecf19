#pragma once
#include <string>
#include <vector>

#include "ads/reward_receivers.h"
#include "engine/handle.h"
#include "menu/saved_state.h"

namespace hw {
class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Scrollbar;
class Text;
}  // namespace hw

namespace highwire {

// The main menu's controller: the garage, the start-up, the mode and level choice and the menu's
// other buttons. Exactly one lives in the menu scene.
class Menu_Manager : public MenuRewardReceiver {
  public:
    /// The live controller, or nullptr outside the menu.
    static Menu_Manager* instance();

    // Garage.
    std::vector<hw::Handle<hw::GameObject>> StoreObject;
    std::vector<hw::Handle<hw::GameObject>> InfoPanel;
    std::vector<int> VehiclePrice;
    hw::Handle<hw::Text> PriceTxt;
    hw::Handle<hw::Text> coins;
    hw::Handle<hw::GameObject> Lock;
    hw::Handle<hw::GameObject> Buybtn;
    hw::Handle<hw::GameObject> SelectBtn;
    hw::Handle<hw::GameObject> BuyConfirmationDialog;
    hw::Handle<hw::Button> StoreLeftbtn;
    hw::Handle<hw::Button> StoreRightbtn;
    hw::Handle<hw::ParticleSystem> LeftRightParticle;
    // RewardCoins (the daily prize claimed last) comes with MenuRewardReceiver.

    // Levels and modes.
    std::vector<hw::Handle<hw::GameObject>> LevelBtn;
    std::vector<hw::Handle<hw::GameObject>> LevelBtnSingle;
    std::vector<std::string> MissionStatement;
    hw::Handle<hw::Text> MissionTxt;
    hw::Handle<hw::Text> MissionTxtSingle;
    hw::Handle<hw::GameObject> Levelbtnnextbtn;
    hw::Handle<hw::GameObject> LevelbtnnextbtnSingle;
    hw::Handle<hw::Scrollbar> LevelSliderSingle;
    hw::Handle<hw::CanvasGroup> LevelSelectionpanel;
    hw::Handle<hw::GameObject> loading;
    hw::Handle<hw::Camera> CamFar;
    hw::Handle<hw::GameObject> postprocessing;
    hw::Handle<hw::AudioSource> clicksoundaudio;

    static constexpr float SoloPagePositions[3] = {0.0f, 0.4869735f, 0.9632481f};

    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    // Garage.
    void LeftBtn();
    void Rightbtn();
    void BuyBtnFunc();
    /// Toasted when the buy button is pressed without enough coins.
    static constexpr const char* NotEnoughCoins = "Not enough coins for this car";
    void BuyConfirm();
    void SelectionBtn();
    void waitforInfopanelOff();
    bool IsOwned(int car) const;

    // Levels and modes.
    void ModeSelection(int i);
    /// The level buttons; `button` is the pressed one (its name is its level number).
    void LevelBtnFunc(hw::GameObject& button);
    void LevelBtnFuncSingle(hw::GameObject& button);
    void hoverOff();
    void hoverOffSingle();
    void LevelSelectionLeftBtnSingle();
    void LevelSelectionRightBtnSingle();
    void LevelBtnnext();
    void LevelBtnnextSingle();
    void Tutorialbtn();

    // Menu actions.
    void ShowRewardedVideo();
    void Coins_Reward();
    void MoreGameBtn();
    void RateUSBtn();
    void PrivacyPolicyBtn();
    void ClickSound();
    void ShopEventCall();
    void Quityes();
    void waitfor3secexit();
    /// The double button of the daily prize panel.
    void DoubleDailyPrize();

    int gunCounter() const { return GunCounter; }
    int chosenLevel() const { return number; }
    int chosenLevelSingle() const { return numberSingle; }
    int soloPage() const { return selectioncounter; }
    bool exitArmed() const { return exitcheck; }

  private:
    void ShowCar(int k);
    void ListStartUp();
    void ShowSoloPage();
    void ApplyQualityLook(int quality);
    SavedState Saved() const;
    int GetInt(const char* key) const;
    void SetInt(const std::string& key, int value);

    int GunCounter = 0;
    int price = 0;
    int number = 1;
    int numberSingle = 1;
    int selectioncounter = 0;
    bool exitcheck = false;
};

/// A level number that every per-level list can index: 13 (all levels open) shows level 12.
int PlayableLevel(int unlocked, int levelCount);

}  // namespace highwire
