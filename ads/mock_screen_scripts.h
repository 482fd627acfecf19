#pragma once
#include "engine/component.h"

namespace highwire {

// The mock screens of the ad test console. They stand for the menu, the pause screen and the
// results screen: each button requests the placement of the real screen, then loads the next
// mock screen in the background. They hold no state: the counters they move are the live
// AdsLoader's.

class MainMenuScripts : public hw::Component {
  public:
    void MainMenuPlay();
};

class PauseMenuScript : public hw::Component {
  public:
    void PauseMenuPlay();
    void PauseMenu_HomePlay();
    void PauseMenu_RestartPlay();
    /// Requests the pause screen's restart placement; there is none of its own.
    void Next_Scene();
};

class GameOverScript : public hw::Component {
  public:
    void GOHome();
    void GO_NextPlay();
    void GO_RestartPlay();
};

}  // namespace highwire
