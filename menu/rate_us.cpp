/*
 * Drives a rating dialog whose panel opens only while the saved RateUs flag reads 0. A picked
 * value fills the stars and decides whether the submit button shows; submitting opens the store
 * page and sets the flag. Closing the panel leaves the flag alone, so a player who backs out can
 * meet the dialog again.
 */
#include "menu/rate_us.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/ui/graphic.h"
#include "menu/game_links.h"
#include "menu/saved_state.h"

namespace highwire {

RateUs* RateUs::instance() {
    return hw::Engine::Current().GetInstance<RateUs>();
}

void RateUs::Awake() {
    engine().SetInstance(this);
}

void RateUs::OpenRateUs() {
    if (SavedState::Of(engine()).GetInt(keys::RateUs) != 0) return;
    if (auto* panel = MainPanel.get()) panel->SetActive(true);
}

// For a value of 4, indexes 0 to 3 get the filled sprite, the rest the plain one, and the submit
// button appears; a value of 3 hides it again.
void RateUs::Rate(int value) {
    for (size_t i = 0; i < Stars.size(); ++i)
        if (auto* image = Stars[i].get()) image->sprite = static_cast<int>(i) < value ? FilledStar : star;
    if (auto* submit = SubmitButton.get()) submit->SetActive(value > 3);
}

void RateUs::Submit() {
    OpenGameLink(engine(), GameLink::GameStorePage);
    SavedState::Of(engine()).SetInt(keys::RateUs, 1);
}

void RateUs::Thanks() {
    if (auto* panel = MainPanel.get()) panel->SetActive(false);
}

void RateUs::Close() {
    if (auto* panel = MainPanel.get()) panel->SetActive(false);
}

void RateUs::Inspect(hw::Inspector& in) const {
    in("star", star);
    in("FilledStar", FilledStar);
    in("Stars", Stars);
    in("SubmitButton", SubmitButton);
    in("MainPanel", MainPanel);
}

}  // namespace highwire
