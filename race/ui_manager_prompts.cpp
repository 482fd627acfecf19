// The guided prompts of the first race: gas, nitro and the steering slider, one at a time.
#include "race/ui_manager.h"

#include "engine/engine.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "race/race_links.h"
#include "race/ui_toggles.h"

namespace highwire {

using race_ui::At;
using race_ui::Show;

// Starts the guided state: buttons 1 and 2 vanish, while 3 to 5 stay on screen with their first
// child hidden and their control locked. NosTutorial and TutorialOff undo this step by step.
void _UIManager::Tutorialfunc() {
    Show(TutorialPanel, true);
    Show(GasBtnT, true);
    Show(At(TutorialButtons, 1), false);
    Show(At(TutorialButtons, 2), false);
    for (size_t i = 3; i <= 5; ++i) {
        auto* entry = At(TutorialButtons, i);
        if (!entry) continue;
        Show(entry->GetChild(0), false);
        RaceLinks::SetControlInteractable(entry, false);
    }
    Show(MobileDrag, false);
}

// Acts on the first press only. Gascheck keeps later presses from hiding TutorialPanel again,
// which NosTutorial reuses for its own prompt.
void _UIManager::GasBtnDownTutorial() {
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0 || Gascheck) return;
    Show(TutorialPanel, false);
    Show(GasBtnT, false);
    Gascheck = true;
}

void _UIManager::NosTutorial() {
    // Outside a guided race nothing would ever bring the time scale back.
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0) return;
    // The race crawls at a tenth of its speed until NosbtnTorial sets the scale back to 1.
    engine().time.timeScale = 0.1f;
    // Only entry 5 is unlocked here; 3 and 4 stay locked until TutorialOff.
    if (auto* nitro = At(TutorialButtons, 5)) {
        Show(nitro->GetChild(0), true);
        RaceLinks::SetControlInteractable(nitro, true);
    }
    Show(TutorialPanel, true);
    Show(NosBtnT, true);
}

void _UIManager::NosbtnTorial() {
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0 || NosBtnCheck) return;
    engine().time.timeScale = 1.0f;
    Show(TutorialPanel, false);
    Show(NosBtnT, false);
    NosBtnCheck = true;
}

void _UIManager::SliderTutorial() {
    if (RaceLinks(engine()).GetInt(keys::OneTimeTutorial) != 0) return;
    engine().time.timeScale = 0.1f;
    Show(MobileDrag, true);
    Show(SliderTutorialimg, true);
    Invoke(&_UIManager::sliderOff, 2.0f);
}

// Ends the slider prompt once. Without slidercheck, a further call would set the time scale again
// and queue another TutorialOff.
void _UIManager::sliderOff() {
    if (slidercheck) return;
    engine().time.timeScale = 1.0f;
    Show(SliderTutorialimg, false);
    Invoke(&_UIManager::TutorialOff, 5.0f);
    slidercheck = true;
}

// Undoes the hiding and locking of Tutorialfunc whatever the saved flag says. Only the first
// completion writes OneTimeTutorial, which turns the gas, nitro and slider prompts into no-ops
// from then on, and makes the pause button usable.
void _UIManager::TutorialOff() {
    for (size_t i = 0; i <= 2; ++i) Show(At(TutorialButtons, i), true);
    for (size_t i = 3; i <= 5; ++i) {
        auto* entry = At(TutorialButtons, i);
        if (!entry) continue;
        Show(entry->GetChild(0), true);
        RaceLinks::SetControlInteractable(entry, true);
    }
    RaceLinks links(engine());
    if (links.GetInt(keys::OneTimeTutorial) == 0) {
        links.SetInt(keys::OneTimeTutorial, 1);
        if (auto* pause = PauseBtnB.get()) pause->interactable = true;
    }
}

}  // namespace highwire
