/*
 * Gives the race screen one place to reach saved data, ads, links, scene loading and controls.
 * Services are looked up at the time of each call, so a scene may lack some of them; the fallback
 * is a direct action, a log line or a plain answer such as "not reachable". Only the engine
 * reference and the saved state are held.
 */
#include "race/race_links.h"

#include <algorithm>

#include "ads/ads_loader.h"
#include "ads/rewarded_video.h"
#include "engine/animator.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"
#include "menu/saved_state.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "race/level_handler.h"
#include "ui/score_counter.h"

namespace highwire {

// The engine is kept by reference and must outlive this object.
RaceLinks::RaceLinks(hw::Engine& engine) : engine_(engine), saved_(SavedState::Of(engine)) {}

int RaceLinks::CurrentLevel() const {
    if (auto* handler = _LevelHandler::instance()) return handler->PlayedLevel;
    // Without a set-up in the scene, the saved level is settled against the fixed LevelCount
    // instead.
    return _LevelHandler::SettleLevel(saved_.SavedLevel(), LevelCount);
}

int RaceLinks::LastLevel() const {
    // An empty level list counts as no list, so the result is not 0 for a set-up without levels.
    if (auto* handler = _LevelHandler::instance(); handler && !handler->Levels.empty())
        return static_cast<int>(handler->Levels.size());
    return LevelCount;
}

bool RaceLinks::Reachable() const {
    auto* device = engine_.GetService<hw::Device>();
    return device && device->IsReachable();
}

void RaceLinks::RequestRewarded(RewardPurpose purpose) const {
    RequestRewardedVideo(engine_, purpose);
}

// The callback runs at most once and before this returns; without a scheduler it is skipped and
// only a log line remains.
void RaceLinks::Ads(const std::function<void(AdsLoader&)>& use) const {
    if (AdsLoader* ads = AdsLoader::instance())
        use(*ads);
    else
        hw::LogInfo("race screen: no ad scheduler; no ad or analytics event");
}

void RaceLinks::OpenLink(GameLink link) const {
    OpenGameLink(engine_, link);
}

void RaceLinks::LoadThroughLoadingScreen(const std::string& scene, const std::string& unloadScene) const {
    if (auto* loading = LoadingManager::instance()) {
        loading->LoadLevel(scene, unloadScene);
        return;
    }
    // The direct path has no use for unloadScene; only the loading screen receives it.
    hw::LogWarning("race screen: no loading screen in the scene; loading \"" + scene + "\" directly");
    engine_.LoadScene(scene);
}

void RaceLinks::FireTrigger(hw::GameObject* object, const char* trigger) const {
    // A null object is ignored silently, while an object without an animator is logged.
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
    // With a counter on the label, the counter is given the target and the text is not written
    // here, so the two do not compete.
    if (auto* counter = label->gameObject().GetComponent<ScoreCounter>()) {
        counter->DesireValue(value);
        return;
    }
    label->text = std::to_string(value);
}

void RaceLinks::SetControlInteractable(hw::GameObject* object, bool on) {
    if (!object) return;
    // Selectables and driving controls are separate component types with their own flags, so both
    // kinds are set on the object.
    for (auto* s : object->GetComponents<hw::Selectable>()) s->interactable = on;
    for (auto* c : object->GetComponents<ControlButton>()) c->interactable = on;
}

}  // namespace highwire
