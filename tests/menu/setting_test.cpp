/*
 * Drives the menu's settings panel through clicks, sliders, toggles and direct calls, then
 * compares the saved preferences with what the panel, camera, sound and input settings show. Open
 * saves the starting choices before it loads the menu, because the panel takes its first state
 * from them. Quality and shadows are linked, so several tests check one after changing the other.
 * The parameterised suite at the end runs one check for each control option and opens the menu
 * twice to see the choice come back.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "menu/setting.h"
#include "menu_fixture.h"
#include "platform/vehicle/input_settings.h"

namespace highwire::testing {
namespace {

class MenuSettings : public MenuFixture {
  protected:
    // Opens the menu with a saved quality and shadow choice and shows the settings panel.
    Setting& Open(int quality, int shadow) {
        // Must come before the two SetInt calls: a first run writes quality 1 and would replace
        // the test's choice. On a second Open it changes nothing, so earlier choices stay.
        RunFirstRunInitialisation(prefs());
        prefs().SetInt(keys::QualitySetting, quality);
        prefs().SetInt(keys::Shadow, shadow);
        OpenMenu();
        Click("Canvas/HomePanel/SettingBtn");
        engine.Frame();
        return *Obj("Canvas/SettingsPanel").GetComponent<Setting>();
    }
    // A handle without an object counts as off, so a false result does not prove that the object
    // exists.
    bool On(const hw::Handle<hw::GameObject>& h) { return h.get() && h->activeSelf(); }
    float FarClip() { return Menu_Manager::instance()->CamFar->farClipPlane; }
};

TEST_F(MenuSettings, QualityZeroRefusesShadowsAndShowsTheNotice) {
    auto& s = Open(0, 0);
    EXPECT_EQ(s.qualityindex, 0);
    EXPECT_FALSE(On(s.QualityLeft));
    // The visible button shows the current state, so pressing ShadowOff asks for shadows on. At
    // quality 0 the saved value stays 0 and the notice appears.
    Click("Canvas/SettingsPanel/Shadows/ShadowOff");
    EXPECT_EQ(prefs().GetInt(keys::Shadow), 0);
    EXPECT_TRUE(On(s.ShadowOff));
    EXPECT_TRUE(On(s.ShadowRight));
    EXPECT_FALSE(On(s.ShadowOn));
    EXPECT_FALSE(On(s.ShadowLeft));
    EXPECT_TRUE(On(s.shadowAlter));
}

TEST_F(MenuSettings, ShadowsTurnOnAboveQualityZeroAndOffAgain) {
    auto& s = Open(1, 0);
    Click("Canvas/SettingsPanel/Shadows/ShadowOff");
    EXPECT_EQ(prefs().GetInt(keys::Shadow), 1);
    EXPECT_TRUE(On(s.ShadowOn));
    EXPECT_FALSE(On(s.shadowAlter));
    Click("Canvas/SettingsPanel/Shadows/ShadowOn");
    EXPECT_EQ(prefs().GetInt(keys::Shadow), 0);
    EXPECT_TRUE(On(s.ShadowOff));
}

TEST_F(MenuSettings, LoweringToZeroTurnsShadowsOff) {
    auto& s = Open(1, 1);
    EXPECT_TRUE(On(s.ShadowOn));
    s.QualityBtnLeft();
    EXPECT_EQ(prefs().GetInt(keys::QualitySetting), 0);
    // The saved number and the engine's live level are separate, and both must follow the button.
    EXPECT_EQ(hw::QualitySettings::Of(engine).GetQualityLevel(), 0);
    EXPECT_EQ(prefs().GetInt(keys::Shadow), 0);
    EXPECT_TRUE(On(s.ShadowOff));
    EXPECT_FALSE(On(s.ShadowOn));
    // The far clip distance follows the quality level: 500 at level 0, 1000 at level 1 and 1500 at
    // level 2.
    EXPECT_FLOAT_EQ(FarClip(), 500.0f);
    EXPECT_FALSE(On(s.QualityLeft));
    EXPECT_TRUE(On(s.QualityRight));
}

TEST_F(MenuSettings, LoweringTwoToOneTurnsPostProcessingOff) {
    auto& s = Open(2, 0);
    EXPECT_TRUE(On(s.postprocessing));
    EXPECT_FALSE(On(s.QualityRight));
    s.QualityBtnLeft();
    EXPECT_FALSE(On(s.postprocessing));
    EXPECT_FLOAT_EQ(FarClip(), 1000.0f);
    EXPECT_TRUE(On(s.QualityTxt[1]));
    EXPECT_FALSE(On(s.QualityTxt[2]));
}

TEST_F(MenuSettings, RaisingOneToTwoSetsTheFarClipButLeavesPostProcessingOff) {
    auto& s = Open(1, 0);
    EXPECT_FALSE(On(s.postprocessing));
    s.QualityBtnRight();
    EXPECT_EQ(prefs().GetInt(keys::QualitySetting), 2);
    EXPECT_FLOAT_EQ(FarClip(), 1500.0f);
    EXPECT_FALSE(On(s.QualityRight));
    EXPECT_TRUE(On(s.QualityLeft));
    // Post-processing comes on when the menu opens with quality 2 saved, as the test above shows,
    // but not when the button raises the level to 2.
    EXPECT_FALSE(On(s.postprocessing));
}

TEST_F(MenuSettings, SlidersSaveAndApplyAtOnce) {
    auto& s = Open(1, 0);
    EXPECT_FLOAT_EQ(s.VolumeSlider->value(), 1.0f);
    // The new value must reach the preference and the playing music in the same call; no frame
    // runs in between.
    s.VolumeSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::Volume), 0.4f);
    EXPECT_FLOAT_EQ(s.BGMusic->volume, 0.4f);
    s.SoundFXSlider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::SoundFX), 0.2f);
    EXPECT_FLOAT_EQ(s.ClickSound->volume, 0.2f);
    // The saved tilt sensitivity reached the input settings at start-up.
    EXPECT_FLOAT_EQ(InputSettings::Of(engine).GyroSensitivity, 0.313f);
    s.GyroSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::Gyro), 0.6f);
    EXPECT_FLOAT_EQ(InputSettings::Of(engine).GyroSensitivity, 0.6f);
}

TEST_F(MenuSettings, TheMenuFlipToggleOnlySavesTheSide) {
    auto& s = Open(1, 0);
    // The first run writes no flip key, so a missing key has to show as off.
    EXPECT_FALSE(s.FlipControl->isOn());
    s.FlipControl->SetIsOn(true);
    EXPECT_EQ(prefs().GetInt(keys::FlipControl), 1);
    s.FlipControl->SetIsOn(false);
    EXPECT_EQ(prefs().GetInt(keys::FlipControl), 0);
}

// The option is the object's name under Controls; the index is both the saved highlight and the
// position in controlsHower.
struct ControlCase {
    const char* option;
    int index;
    ControlMode mode;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class ControlOptions : public MenuSettings, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlOptions, ChoosingAnOptionSavesItsHighlightAndSetsTheMode) {
    const auto c = GetParam();
    Open(1, 0);
    Click(std::string("Canvas/SettingsPanel/Controls/") + c.option);
    EXPECT_EQ(prefs().GetInt(keys::ControlsHowers), c.index);
    EXPECT_EQ(InputSettings::Of(engine).ControlMode, c.mode);
    // The next start-up shows that highlight.
    auto& again = Open(1, 0);
    // Looks at all three highlights, so one left on by mistake is caught: index 1 expects off, on,
    // off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(On(again.controlsHower[static_cast<size_t>(i)]), i == c.index) << i;
}

INSTANTIATE_TEST_SUITE_P(Menu, ControlOptions,
                         ::testing::Values(ControlCase{"ButtonsOption", 0, ControlMode::TouchScreen},
                                           ControlCase{"TiltOption", 1, ControlMode::Gyro},
                                           ControlCase{"SteeringOption", 2, ControlMode::SteeringWheel}));

}  // namespace
}  // namespace highwire::testing
