/*
 * Runs the main menu: the garage, two level lists, start-up settings, rewards, links and quitting.
 * The saved state is the shared ground: coins, owned cars, unlocked levels and the choices for the
 * race are read from and written to it, so the screens need few fields of their own. GunCounter is
 * the car on show, and the buying steps work on it; number and numberSingle are the chosen levels
 * of the two lists. Start calls ListStartUp, which prepares the saved keys before anything reads
 * them. A race starts by saving the level and then handing the scene names to LoadingManager.
 */
#include "menu/menu_manager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>

#include "ads/ads_loader.h"
#include "ads/rewarded_video.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/back_key_screens.h"
#include "menu/game_links.h"
#include "menu/loading_manager.h"
#include "menu/saved_state.h"
#include "platform/toast/toast.h"
#include "ui/easy_ui_animate.h"

namespace highwire {

namespace {

constexpr float SelectedScale = 1.0f;
constexpr float UnselectedScale = 0.9f;
constexpr int FreeCoins = 100;

// An empty handle is skipped, so the callers need no checks of their own for objects the scene
// leaves out.
void SetActive(const hw::Handle<hw::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

void SetChildActive(hw::GameObject& object, size_t child, bool active) {
    if (auto* c = object.GetChild(child)) c->SetActive(active);
}

void SetPulse(hw::GameObject& button, bool on) {
    if (auto* animator = button.GetComponent<hw::Animator>()) animator->SetEnabled(on);
}

void SetScale(hw::GameObject& button, float scale) {
    button.transform().localScale = glm::vec3(scale);
}

// A level button's name is its level number; anything else is a content fault.
int LevelFromName(const hw::GameObject& button) {
    int n = 0;
    const auto& name = button.name;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be a number of 1 or more: "12" gives 12, while "12a", "0" and an empty
    // name give 0, which the callers reject.
    if (ec != std::errc() || end != name.data() + name.size() || n < 1) {
        hw::LogError("level button \"" + name + "\" is not named by its level number");
        return 0;
    }
    return n;
}

}  // namespace

int PlayableLevel(int unlocked, int levelCount) {
    // An empty list still gives level 1, since clamp would be undefined with an upper bound of 0.
    // With 12 levels, an unlock value of 13 gives 12 and 0 gives 1.
    if (levelCount < 1) return 1;
    return std::clamp(unlocked, 1, levelCount);
}

Menu_Manager* Menu_Manager::instance() {
    return hw::Engine::Current().GetInstance<Menu_Manager>();
}

void Menu_Manager::Awake() {
    engine().SetInstance(this);
    RegisterRewardReceiver();
}

SavedState Menu_Manager::Saved() const {
    return SavedState::Of(engine());
}

int Menu_Manager::GetInt(const char* key) const {
    return Saved().GetInt(key);
}

void Menu_Manager::SetInt(const std::string& key, int value) {
    Saved().SetInt(key, value);
}

void Menu_Manager::Start() {
    // Time scale and master volume outlive a scene, so the menu puts both back to normal.
    engine().time.timeScale = 1.0f;
    if (auto* master = engine().GetService<hw::AudioMaster>()) master->volume = 1.0f;
    clicksoundaudio = GetComponent<hw::AudioSource>();
    ListStartUp();
    Invoke(&Menu_Manager::waitforInfopanelOff, 2.0f);
    if (auto* ads = AdsLoader::instance()) ads->OpenGarageEventLog();
}

void Menu_Manager::Update() {
    // Read from the saved balance on every frame, so coins added anywhere show up without a call
    // to this class.
    if (auto* text = coins.get()) text->text = std::to_string(Saved().Coins());

    const auto* input = engine().GetService<hw::Input>();
    if (input && input->GetKeyDown(hw::Key::Back)) {
        // Over the home panel the key goes back one screen; only on the home panel does it quit.
        if (auto* screens = BackKeyScreens::instance(); screens && screens->GoBack()) return;
        // The first press arms the exit and the second one quits, if it comes before
        // waitfor3secexit disarms it three seconds later.
        if (exitcheck) {
            if (auto* device = engine().GetService<hw::Device>())
                device->Quit();
            else
                engine().Quit();
        } else {
            exitcheck = true;
            Invoke(&Menu_Manager::waitfor3secexit, 3.0f);
        }
    }
}

bool Menu_Manager::IsOwned(int car) const {
    // Car 0 needs no saved key. For the other cars the name of the info panel object is the key,
    // and a value other than 0 means owned; a car without a panel counts as not owned.
    if (car == 0) return true;
    if (car < 0 || car >= static_cast<int>(InfoPanel.size())) return false;
    const auto* panel = InfoPanel[static_cast<size_t>(car)].get();
    return panel && GetInt(panel->name.c_str()) != 0;
}

void Menu_Manager::ShowCar(int k) {
    // Everything is hidden first so that one car at most is on show. Lock, Buybtn and SelectBtn
    // are switched on below but not off, so LeftBtn and Rightbtn clear all three before they call
    // this.
    for (auto& o : StoreObject) SetActive(o, false);
    for (auto& o : InfoPanel) SetActive(o, false);
    // A negative index turns into a huge unsigned one and fails the range checks below.
    const auto index = static_cast<size_t>(k);
    if (auto* text = PriceTxt.get(); text && index < VehiclePrice.size())
        text->text = std::to_string(VehiclePrice[index]);
    if (index < StoreObject.size()) SetActive(StoreObject[index], true);
    if (index < InfoPanel.size()) SetActive(InfoPanel[index], true);
    // A garage with a single car has nothing to buy, so the ownership buttons are left as they
    // are.
    if (StoreObject.size() > 1) {
        auto* panel = index < InfoPanel.size() ? InfoPanel[index].get() : nullptr;
        if (panel && GetInt(panel->name.c_str()) != 0) {
            if (auto* own = panel->GetChild(1))
                if (auto* text = own->GetComponent<hw::Text>()) text->text = "OWN";
            SetActive(SelectBtn, true);
        } else {
            SetActive(Lock, true);
            SetActive(Buybtn, true);
        }
    }
}

void Menu_Manager::LeftBtn() {
    // Moving from car 2 to car 1 returns early and keeps the buttons ShowCar chose. Moving from
    // car 1 to car 0 carries on to the end, which disables the left button and overrides a lock
    // that ShowCar may have shown.
    if (GunCounter != 0) {
        if (auto* p = LeftRightParticle.get()) p->Play();
        if (auto* b = StoreRightbtn.get()) b->interactable = true;
        SetActive(Lock, false);
        SetActive(Buybtn, false);
        SetActive(SelectBtn, false);
        --GunCounter;
        ShowCar(GunCounter);
        if (GunCounter > 0) return;
    }
    // Car 0 is always owned, whatever its key holds.
    if (auto* b = StoreLeftbtn.get()) b->interactable = false;
    SetActive(Lock, false);
    SetActive(Buybtn, false);
    SetActive(SelectBtn, true);
}

void Menu_Manager::Rightbtn() {
    // Signed on purpose of the test below: with an empty list count - 2 is -2, where an unsigned
    // value would wrap round and let the counter run on.
    const int count = static_cast<int>(StoreObject.size());
    // With 5 cars the last step is from 3 to 4; the second test then sees 4 > 3 and disables the
    // right button.
    if (GunCounter <= count - 2) {
        if (auto* p = LeftRightParticle.get()) p->Play();
        if (auto* b = StoreLeftbtn.get()) b->interactable = true;
        SetActive(Lock, false);
        SetActive(Buybtn, false);
        SetActive(SelectBtn, false);
        ++GunCounter;
        ShowCar(GunCounter);
    }
    if (GunCounter > count - 2)
        if (auto* b = StoreRightbtn.get()) b->interactable = false;
}

void Menu_Manager::BuyBtnFunc() {
    const auto index = static_cast<size_t>(GunCounter);
    if (index >= VehiclePrice.size()) {
        hw::LogError("the garage has no price for car " + std::to_string(GunCounter));
        return;
    }
    // Kept in a field because BuyConfirm charges this amount when the dialog is accepted.
    price = VehiclePrice[index];
    if (Saved().Coins() >= price)
        SetActive(BuyConfirmationDialog, true);
    else
        Toast::Of(engine()).ShowShort(NotEnoughCoins);  // a silent button reads as a broken one
}

void Menu_Manager::BuyConfirm() {
    const auto index = static_cast<size_t>(GunCounter);
    auto* panel = index < InfoPanel.size() ? InfoPanel[index].get() : nullptr;
    // The balance is read again, as it may have changed while the dialog was open.
    const int balance = Saved().Coins();
    // The dialog only opens while the balance covers the price; refuse anything else.
    if (!panel || balance < price) {
        hw::LogWarning("purchase of car " + std::to_string(GunCounter) + " refused");
        SetActive(BuyConfirmationDialog, false);
        return;
    }
    // The same key that IsOwned and ShowCar read. Renaming a panel object in the scene would
    // therefore lose the purchases already saved under its old name.
    SetInt(panel->name, 1);
    const int left = Saved().AddCoins(-price);
    if (auto* text = coins.get()) text->text = std::to_string(left);
    // Gives the buttons the same state as the owned branch of ShowCar, without hiding and showing
    // the car again.
    SetActive(Lock, false);
    SetActive(Buybtn, false);
    SetActive(SelectBtn, true);
    SetActive(BuyConfirmationDialog, false);
    if (auto* own = panel->GetChild(1))
        if (auto* text = own->GetComponent<hw::Text>()) text->text = "OWN";
    if (auto* ads = AdsLoader::instance()) ads->ItemPurchaseEventLog("Vehicle", price);
}

void Menu_Manager::SelectionBtn() {
    // Saves the index counted from 0. SelectBtn is switched on for owned cars and for car 0.
    SetInt(keys::WeaponNo, GunCounter);
}

void Menu_Manager::waitforInfopanelOff() {
    // Called two seconds after Start to stop the opening animations of the first car's panel.
    // Parts are found by position: child 2 holds the stats, and its first five children are the
    // bars, so reordering them in the scene breaks this.
    if (InfoPanel.empty()) return;
    auto* panel = InfoPanel[0].get();
    auto* stats = panel ? panel->GetChild(2) : nullptr;
    if (!stats) return;
    if (auto* animator = stats->GetComponent<hw::Animator>()) animator->SetEnabled(false);
    for (size_t i = 0; i < 5; ++i)
        if (auto* bar = stats->GetChild(i))
            if (auto* animate = bar->GetComponent<EasyUIAnimate>()) animate->SetEnabled(false);
}

void Menu_Manager::ListStartUp() {
    // Has to run before the reads below, so that they see the values it sets up on a first launch.
    RunFirstRunInitialisation(Saved().store());
    const int quality = GetInt(keys::QualitySetting);
    hw::QualitySettings::Of(engine()).SetQualityLevel(quality);

    const int unlock = GetInt(keys::UnlockLevel);
    // Index j stands for level j + 1. An unlock value of 3 hides child 2 on indexes 1 and 2, which
    // are levels 2 and 3; level 1 is not touched here.
    for (size_t j = 1; j < LevelBtn.size(); ++j)
        if (static_cast<int>(j) < unlock)
            if (auto* b = LevelBtn[j].get()) SetChildActive(*b, 2, false);
    const int unlockSingle = GetInt(keys::UnlockLevelSingle);
    for (size_t j = 1; j < LevelBtnSingle.size(); ++j)
        if (static_cast<int>(j) < unlockSingle)
            if (auto* b = LevelBtnSingle[j].get()) SetChildActive(*b, 2, false);

    // With every level open (13) the lists stand on the last level.
    number = PlayableLevel(unlock, static_cast<int>(LevelBtn.size()));
    numberSingle = PlayableLevel(unlockSingle, static_cast<int>(LevelBtnSingle.size()));
    // PlayableLevel returns at least 1, so the subtraction cannot go below 0.
    const auto highest = static_cast<size_t>(numberSingle - 1);
    if (highest < LevelBtnSingle.size())
        if (auto* b = LevelBtnSingle[highest].get()) {
            // Gives the highest open level the look of a chosen one, because numberSingle already
            // points at it before the player presses anything.
            SetScale(*b, SelectedScale);
            SetChildActive(*b, 1, true);
            SetPulse(*b, true);
            SetChildActive(*b, 3, true);
        }
    if (auto* text = MissionTxtSingle.get(); text && highest < MissionStatement.size())
        text->text = MissionStatement[highest];

    // The list has three pages: indexes 0 to 4, 5 to 9, and 10 to 11. Level 7 lands on page 1, and
    // the buttons at 5 to 9 get their animation; the loop also stops at the end of a shorter list.
    size_t first = 0, last = 4;
    selectioncounter = 0;
    if (numberSingle >= 11) {
        selectioncounter = 2;
        first = 10;
        last = 11;
    } else if (numberSingle >= 6) {
        selectioncounter = 1;
        first = 5;
        last = 9;
    }
    if (selectioncounter > 0)
        if (auto* bar = LevelSliderSingle.get()) bar->SetValue(SoloPagePositions[selectioncounter]);
    for (size_t i = first; i <= last && i < LevelBtnSingle.size(); ++i)
        if (auto* b = LevelBtnSingle[i].get())
            if (auto* animate = b->GetComponent<EasyUIAnimate>()) animate->SetEnabled(true);

    if (auto* group = LevelSelectionpanel.get()) {
        // The panel is made opaque while it is switched off, so it is fully visible once something
        // activates it.
        group->alpha = 1.0f;
        group->gameObject().SetActive(false);
    }
    ApplyQualityLook(quality);
}

void Menu_Manager::ApplyQualityLook(int quality) {
    // Quality outside 0 to 2 is pulled to the nearest end: a saved 5 counts as 2 and turns
    // post-processing on.
    const int q = std::clamp(quality, 0, 2);
    SetActive(postprocessing, q == 2);
    if (auto* camera = CamFar.get()) camera->farClipPlane = hw::QualitySettings::FarClip(q);
}

void Menu_Manager::ModeSelection(int i) {
    // 0 means solo; any other value means race.
    Saved().SetMode(i == 0 ? GameMode::Solo : GameMode::Race);
}

void Menu_Manager::hoverOff() {
    // Clears the marks from the whole list, so the callers run it before they mark the new button;
    // afterwards would wipe the new mark as well.
    for (auto& h : LevelBtn)
        if (auto* b = h.get()) {
            SetPulse(*b, false);
            SetChildActive(*b, 3, false);
            SetScale(*b, UnselectedScale);
        }
}

void Menu_Manager::hoverOffSingle() {
    for (auto& h : LevelBtnSingle)
        if (auto* b = h.get()) {
            SetPulse(*b, false);
            SetChildActive(*b, 3, false);
            SetScale(*b, UnselectedScale);
        }
}

void Menu_Manager::LevelBtnFunc(hw::GameObject& button) {
    const int n = LevelFromName(button);
    // MissionStatement serves both level lists and may differ in length from this one, so the
    // level has to fit both before it is used as an index.
    if (n < 1 || n > static_cast<int>(LevelBtn.size()) || n > static_cast<int>(MissionStatement.size()))
        return;
    number = n;
    if (auto* text = MissionTxt.get()) {
        text->text = MissionStatement[static_cast<size_t>(n - 1)];
        // Switching the object off and on restarts what runs when it is enabled, even though the
        // text was already showing.
        text->gameObject().SetActive(false);
        text->gameObject().SetActive(true);
    }
    hoverOff();
    SetScale(button, SelectedScale);
    SetPulse(button, true);
    // A locked level still becomes number, grows and pulses, and its mission text shows. What
    // stops it from being started is that the next button is hidden.
    if (n <= GetInt(keys::UnlockLevel)) {
        SetActive(Levelbtnnextbtn, true);
        SetChildActive(button, 3, true);
    } else {
        SetActive(Levelbtnnextbtn, false);
    }
}

void Menu_Manager::LevelBtnFuncSingle(hw::GameObject& button) {
    const int n = LevelFromName(button);
    if (n < 1 || n > static_cast<int>(LevelBtnSingle.size()) || n > static_cast<int>(MissionStatement.size()))
        return;
    numberSingle = n;
    if (auto* text = MissionTxtSingle.get()) {
        text->text = MissionStatement[static_cast<size_t>(n - 1)];
        text->gameObject().SetActive(false);
        text->gameObject().SetActive(true);
    }
    // Runs for a locked level too. As the marks below are for open levels, pressing a locked one
    // leaves no button in this list highlighted, unlike in LevelBtnFunc.
    hoverOffSingle();
    if (n <= GetInt(keys::UnlockLevelSingle)) {
        SetActive(LevelbtnnextbtnSingle, true);
        SetScale(button, SelectedScale);
        SetPulse(button, true);
        SetChildActive(button, 3, true);
    } else {
        SetActive(LevelbtnnextbtnSingle, false);
    }
}

void Menu_Manager::ShowSoloPage() {
    // selectioncounter stays within 0 to 2: ListStartUp sets one of these and the two arrow
    // handlers stop at the ends. SoloPagePositions therefore needs three entries.
    if (auto* bar = LevelSliderSingle.get()) bar->SetValue(SoloPagePositions[selectioncounter]);
}

void Menu_Manager::LevelSelectionLeftBtnSingle() {
    if (selectioncounter > 0) --selectioncounter;
    ShowSoloPage();
}

void Menu_Manager::LevelSelectionRightBtnSingle() {
    if (selectioncounter < 2) ++selectioncounter;
    ShowSoloPage();
}

void Menu_Manager::LevelBtnnext() {
    engine().time.timeScale = 1.0f;
    // LoadLevel takes scene names alone, so the chosen level travels to the race through this key
    // and is saved before the load begins.
    SetInt(keys::LevelNo, number);
    SetActive(loading, true);
    if (auto* manager = LoadingManager::instance())
        manager->LoadLevel("GamePlay", "MainMenu");
    else
        hw::LogError("the menu has no loading screen; the race cannot be loaded");
}

void Menu_Manager::LevelBtnnextSingle() {
    engine().time.timeScale = 1.0f;
    // Uses a key of its own, so choosing a level here leaves the choice of the other list intact.
    // Both lists load the same scene.
    SetInt(keys::LevelNoSingle, numberSingle);
    SetActive(loading, true);
    if (auto* manager = LoadingManager::instance())
        manager->LoadLevel("GamePlay", "MainMenu");
    else
        hw::LogError("the menu has no loading screen; the race cannot be loaded");
}

void Menu_Manager::Tutorialbtn() {
    SetActive(loading, true);
    // Loads directly and not through LoadingManager, so there is no load button to press.
    engine().LoadScene("Tutorial");
}

void Menu_Manager::ShowRewardedVideo() {
    RequestRewardedVideo(engine(), RewardPurpose::FreeCoins);
}

void Menu_Manager::DoubleDailyPrize() {
    auto* ads = AdsLoader::instance();
    if (!ads) {
        hw::LogWarning("double daily prize: no ad scheduler is running");
        return;
    }
    // A failing ad is logged here, so its exception does not escape into the code that called the
    // button handler.
    try {
        ads->DoubleDailyReward();
    } catch (const std::exception& e) {
        hw::LogError(std::string("double daily prize: the rewarded ad failed: ") + e.what());
    }
}

void Menu_Manager::ShopEventCall() {
    if (auto* ads = AdsLoader::instance()) ads->OpenShopEventLog();
}

void Menu_Manager::Quityes() {
    // The event is logged before the quit request, since nothing is sure to run after it. The
    // device service is asked first and the engine stands in when there is none, as for the back
    // key.
    if (auto* ads = AdsLoader::instance()) ads->GameQuitLogEvent();
    if (auto* device = engine().GetService<hw::Device>())
        device->Quit();
    else
        engine().Quit();
}

void Menu_Manager::Coins_Reward() {
    // The coin text follows on the next Update.
    Saved().AddCoins(FreeCoins);
}

void Menu_Manager::MoreGameBtn() {
    OpenGameLink(engine(), GameLink::MakerStorePage);
}

void Menu_Manager::RateUSBtn() {
    OpenGameLink(engine(), GameLink::GameStorePage);
}

void Menu_Manager::PrivacyPolicyBtn() {
    OpenGameLink(engine(), GameLink::PrivacyPolicy);
}

void Menu_Manager::ClickSound() {
    // The source is found in Start; before that, or when the object has none, a click is silent.
    if (auto* source = clicksoundaudio.get()) source->Play();
}

void Menu_Manager::waitfor3secexit() {
    // Ends the time allowed for the second press of the back key; the next press arms the exit
    // anew.
    exitcheck = false;
}

void Menu_Manager::Inspect(hw::Inspector& in) const {
    in("GunCounter", GunCounter);
    in("price", price);
    in("number", number);
    in("numberSingle", numberSingle);
    in("selectioncounter", selectioncounter);
    in("exitcheck", exitcheck);
    in("RewardCoins", RewardCoins);
    in("VehiclePrice", VehiclePrice);
    in("MissionStatement", MissionStatement);
    in("StoreObject", StoreObject);
    in("InfoPanel", InfoPanel);
    in("PriceTxt", PriceTxt);
    in("coins", coins);
    in("Lock", Lock);
    in("Buybtn", Buybtn);
    in("SelectBtn", SelectBtn);
    in("BuyConfirmationDialog", BuyConfirmationDialog);
    in("StoreLeftbtn", StoreLeftbtn);
    in("StoreRightbtn", StoreRightbtn);
    in("LeftRightParticle", LeftRightParticle);
    in("LevelBtn", LevelBtn);
    in("LevelBtnSingle", LevelBtnSingle);
    in("MissionTxt", MissionTxt);
    in("MissionTxtSingle", MissionTxtSingle);
    in("Levelbtnnextbtn", Levelbtnnextbtn);
    in("LevelbtnnextbtnSingle", LevelbtnnextbtnSingle);
    in("LevelSliderSingle", LevelSliderSingle);
    in("LevelSelectionpanel", LevelSelectionpanel);
    in("loading", loading);
    in("CamFar", CamFar);
    in("postprocessing", postprocessing);
    in("clicksoundaudio", clicksoundaudio);
}

}  // namespace highwire
