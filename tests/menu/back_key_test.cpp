// The back key (Esc, a pad's Back) in the menu: one screen back, and the double press only at home.
#include <gtest/gtest.h>

#include <utility>

#include "engine/input.h"
#include "menu_fixture.h"

namespace highwire::testing {
namespace {

using BackKey = MenuFixture;

TEST_F(BackKey, GoesBackOneScreenAndQuitsOnlyFromTheHomePanel) {
    auto& m = OpenMenu();
    auto& input = *engine.GetService<hw::Input>();
    // Two frames run after each tap, so the screen change is done before the checks and the next
    // tap counts as a press of its own.
    auto tap = [&] {
        input.QueueTap(hw::Key::Back);
        engine.Frames(2);
    };
    Click("Canvas/HomePanel/GarageBtn");
    engine.Frame();
    ASSERT_TRUE(Obj("Canvas/GaragePanel").activeInHierarchy());
    tap();
    EXPECT_FALSE(Obj("Canvas/GaragePanel").activeInHierarchy());
    EXPECT_TRUE(Obj("Canvas/HomePanel").activeInHierarchy());
    // A press that went back must not count as the first half of the double press, or one more
    // press at home would quit.
    EXPECT_FALSE(m.exitArmed()) << "going back does not arm the quit";

    Click("Canvas/HomePanel/PlayBtn");
    engine.Frame();
    ASSERT_TRUE(Obj("Canvas/ModePanel").activeInHierarchy());
    Click("Canvas/ModePanel/RaceBtn");
    engine.Frame();
    ASSERT_TRUE(Obj("Canvas/LevelSelectionpanel").activeInHierarchy());
    // Three screens deep, the presses go from level selection to mode, from mode to home, then arm
    // the quit at home. Only the fourth press quits.
    tap();
    EXPECT_FALSE(Obj("Canvas/LevelSelectionpanel").activeInHierarchy());
    tap();
    tap();
    EXPECT_FALSE(engine.quitRequested()) << "each press went back one screen";
    EXPECT_TRUE(Obj("Canvas/HomePanel").activeInHierarchy());
    EXPECT_TRUE(m.exitArmed());
    tap();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(BackKey, ClosesTheSettingsAndTheQuitDialog) {
    OpenMenu();
    auto& input = *engine.GetService<hw::Input>();
    const std::pair<const char*, const char*> cases[] = {
        {"Canvas/HomePanel/SettingBtn", "Canvas/SettingsPanel"},
        {"Canvas/HomePanel/QuitBtn", "Canvas/QuitDialog"}};
    // Both dialogs are opened from the home panel of the same menu. Back on the quit dialog closes
    // it like a refusal and must not itself request the quit.
    for (const auto& [open, dialog] : cases) {
        Click(open);
        engine.Frame();
        ASSERT_TRUE(Obj(dialog).activeInHierarchy()) << dialog;
        input.QueueTap(hw::Key::Back);
        engine.Frames(2);
        EXPECT_FALSE(Obj(dialog).activeInHierarchy()) << dialog;
        EXPECT_FALSE(engine.quitRequested());
    }
}

}  // namespace
}  // namespace highwire::testing
