#include "race/race_links.h"

#include <algorithm>

#include "ads/ads_loader.h"
#include "engine/animator.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"
#include "menu/saved_state.h"
#include "platform/toast/toast.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "race/level_handler.h"
#include "ui/score_counter.h"

namespace highwire {

RaceLinks::RaceLinks(hw::Engine& engine) : engine_(engine), prefs_(engine.GetService<hw::PrefStore>()) {}

int RaceLinks::GetInt(const char* key) const {
    return prefs_ ? prefs_->GetInt(key) : 0;
}

float RaceLinks::GetFloat(const char* key) const {
    return prefs_ ? prefs_->GetFloat(key) : 0.0f;
}

void RaceLinks::SetInt(const char* key, int value) const {
    if (!prefs_) {
        hw::LogError(std::string("race screen: no preference store; \"") + key + "\" is not saved");
        return;
    }
    prefs_->SetInt(key, value);
}

bool RaceLinks::RaceMode() const {
    return GetInt(keys::Mode) != 0;
}

int RaceLinks::CurrentLevel() const {
    return GetInt(RaceMode() ? keys::LevelNo : keys::LevelNoSingle);
}

int RaceLinks::LastLevel() const {
    if (auto* handler = _LevelHandler::instance(); handler && !handler->Levels.empty())
        return static_cast<int>(handler->Levels.size());
    return LevelCount;
}

bool RaceLinks::Reachable() const {
    auto* device = engine_.GetService<hw::Device>();
    return device && device->IsReachable();
}

void RaceLinks::RequestRewarded(int adsid) const {
    if (!Reachable()) {
        Toast::Of(engine_).ShowShort("No Internet Connction");
        return;
    }
    SetInt(keys::Adsid, adsid);
    Ads([](AdsLoader& ads) { ads.FreeCash(); });
}

void RaceLinks::Ads(const std::function<void(AdsLoader&)>& use) const {
    if (AdsLoader* ads = AdsLoader::instance())
        use(*ads);
    else
        hw::LogInfo("race screen: no ad scheduler; no ad or analytics event");
}

void RaceLinks::OpenLink(Link link) const {
    auto* settings = engine_.GetService<hw::Settings>();
    auto* device = engine_.GetService<hw::Device>();
    if (!settings || !device) {
        hw::LogError("race screen: no settings or device service; the link is not opened");
        return;
    }
    std::string url;
    switch (link) {
        case Link::GameStorePage:
            url = settings->GetString("links/storeAppPageUrl") + settings->GetString("applicationId");
            break;
        case Link::MakerStorePage:
            url = settings->GetString("links/makerStorePageUrl");
            break;
        case Link::PrivacyPolicy:
            url = settings->GetString("links/privacyPolicyUrl");
            break;
    }
    if (url.empty()) {
        hw::LogWarning("race screen: the link is not set in the settings");
        return;
    }
    device->OpenURL(url);
}

void RaceLinks::LoadThroughLoadingScreen(const std::string& scene, const std::string& unloadScene) const {
    if (auto* loading = LoadingManager::instance()) {
        loading->LoadLevel(scene, unloadScene);
        return;
    }
    hw::LogWarning("race screen: no loading screen in the scene; loading \"" + scene + "\" directly");
    engine_.LoadScene(scene);
}

void RaceLinks::FireTrigger(hw::GameObject* object, const char* trigger) const {
    if (!object) return;
    auto* animator = object->GetComponentInChildren<hw::Animator>(true);
    if (!animator) {
        hw::LogWarning("race screen: " + object->name + " has no animation for the trigger " + trigger);
        return;
    }
    animator->SetTrigger(trigger);
}

void RaceLinks::ApplyControlSide(const hw::Handle<ControlLayout>& layout, bool rightSide) const {
    auto* controls = layout.get();
    if (!controls) {
        hw::LogWarning("race screen: no control layout to set up");
        return;
    }
    if (rightSide)
        controls->RightSideControlBtn();
    else
        controls->LeftSideControlBtn();
}

void RaceLinks::CountTo(hw::Text* label, int value) {
    if (!label) return;
    if (auto* counter = label->gameObject().GetComponent<ScoreCounter>()) {
        counter->DesireValue(value);
        return;
    }
    label->text = std::to_string(value);
}

void RaceLinks::SetControlInteractable(hw::GameObject* object, bool on) {
    if (!object) return;
    for (auto* s : object->GetComponents<hw::Selectable>()) s->interactable = on;
    for (auto* c : object->GetComponents<ControlButton>()) c->interactable = on;
}

}  // namespace highwire
