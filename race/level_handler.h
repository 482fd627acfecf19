#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"

namespace hw {
class AudioSource;
class GameObject;
}  // namespace hw

namespace highwire {

// The race scene's set-up: switches on the chosen level, spawns the player's car and, in the race
// mode, the two opponents; respawns the player's car and releases the opponents at the start.
class _LevelHandler : public hw::Component {
  public:
    static _LevelHandler* instance();

    // Configuration (scene content).
    std::vector<hw::Template> CarPrefab;             // the player's cars, by "WeaponNo"
    std::vector<hw::Template> AICar;                 // opponent cars; entries 0..9 are drawn
    std::vector<hw::Handle<hw::GameObject>> Levels;  // inactive at load; entry n - 1 is level n
    std::vector<int> LevelTimer;                     // seconds per level; entry n - 1 is level n
    std::vector<hw::Template> DestroyCarPrefab;      // opponents' wrecks, same indices as AICar
    hw::Handle<hw::AudioSource> PickCheckPoint;

    // State of the run.
    /// The level being played, settled once on waking: the level built, timed and paid.
    int PlayedLevel = 1;
    hw::Handle<hw::GameObject> PlayerPos;
    hw::Handle<hw::GameObject> LiftsideAICar;
    hw::Handle<hw::GameObject> RightSideAICar;
    hw::Handle<hw::GameObject> LeftSideOponet;
    hw::Handle<hw::GameObject> RightSideOponent;
    int LeftSideOponetIndex = 0;
    int RightSideOponentIndex = 0;
    int Chr1index = 0;
    int Chr2index = 0;
    int Chr3index = 0;
    hw::Handle<hw::GameObject> EndSceneObj;
    hw::Handle<hw::GameObject> Confettiparticle;
    /// Where a respawned car is placed; content may preset it near the start.
    hw::Handle<hw::GameObject> PlayerLastCheckpoint;
    bool Givelifecheck = false;
    hw::Handle<hw::GameObject> SpawnCar;

    /// The whole set-up runs here, before any component of the scene starts.
    void Awake() override;
    /// Respawns the player's car at the last checkpoint; the caller removes the old car.
    void SpawnPlayer();
    /// Releases both opponents at the start signal.
    void UnFreezeAICar();

    void Inspect(hw::Inspector& in) const override;

    /// The level to play for a saved level number: held within 1 and the level count, with a log
    /// line when the saved number has no level.
    static int SettleLevel(int saved, int levelCount);
    /// The entry of a per-level or per-car list for a saved number, clamped into the list with a log line
    /// when the number has no entry; -1 for an empty list.
    static int ClampedIndex(int index, size_t size, const char* what);

  private:
    hw::GameObject* SpawnPlayerCar(const hw::GameObject& at);
    hw::GameObject* SpawnOpponent(int index, const hw::GameObject& at);
    void GiveLeftPath();
    void LockTurning(hw::GameObject& car) const;
};

}  // namespace highwire
