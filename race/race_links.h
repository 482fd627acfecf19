#pragma once
#include <functional>
#include <string>

#include "engine/handle.h"
#include "menu/game_links.h"
#include "menu/saved_state.h"

namespace hw {
class Engine;
class GameObject;
class Text;
}  // namespace hw

namespace highwire {

class AdsLoader;
class ControlLayout;

// What the race screen needs of the game's services, in one place: the saved state and the mode, the
// ad scheduler, rewarded videos, toasts, links, the loading screen, counted labels and the controls.
// Each call finds its service on the engine and logs when it is missing instead of failing.
class RaceLinks {
  public:
    explicit RaceLinks(hw::Engine& engine);

    const SavedState& Saved() const { return saved_; }
    int GetInt(const char* key) const { return saved_.GetInt(key); }
    float GetFloat(const char* key) const { return saved_.GetFloat(key); }
    void SetInt(const char* key, int value) const { saved_.SetInt(key, value); }

    bool RaceMode() const { return saved_.RaceMode(); }
    /// The level being played: the one the set-up settled on, so the race builds and pays the same.
    int CurrentLevel() const;
    /// The number of the last level of the scene (the length of the set-up's level list).
    int LastLevel() const;

    bool Reachable() const;
    /// The rewarded video for a purpose, or the toast when there is no connection.
    void RequestRewarded(RewardPurpose purpose) const;

    /// Runs `use` on the ad scheduler when there is one (a scene started on its own has none).
    void Ads(const std::function<void(AdsLoader&)>& use) const;

    void OpenLink(GameLink link) const;

    /// Loads through the loading screen, or directly when the scene has none.
    void LoadThroughLoadingScreen(const std::string& scene, const std::string& unloadScene) const;
    /// Fires an animation trigger on the object.
    void FireTrigger(hw::GameObject* object, const char* trigger) const;
    /// The left-hand or right-hand set of the on-screen controls.
    void ApplyControlSide(const hw::Handle<ControlLayout>& layout, bool rightSide) const;

    /// Counts the label to a value through its counter; a label without one shows the value at once.
    static void CountTo(hw::Text* label, int value);
    /// The driving control or button on the object becomes usable or not.
    static void SetControlInteractable(hw::GameObject* object, bool on);

  private:
    hw::Engine& engine_;
    SavedState saved_;
};

}  // namespace highwire
