/*
 * Binds a settings panel to the saved state and the live scene. Start reads the saved values and
 * pushes them into sliders, audio, input and quality; afterwards each control's handler saves its
 * new value and applies it. The quality level and the shadow setting are linked: level 0 forces
 * shadows off, whichever of the two is changed. Scene objects are reached through handles that are
 * checked before use, so a panel lacking some of them still works with the rest.
 */
#include "menu/setting.h"

#include <algorithm>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/selectable.h"
#include "menu/game_links.h"
#include "menu/saved_state.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/input_settings.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {

void SetActive(const hw::Handle<hw::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

}  // namespace

bool Setting::InRace() const {
    return engine().activeSceneName() == "GamePlay";
}

// Does nothing outside the "GamePlay" scene, so in the menu a shadow change is only saved. In the
// race it also needs the UI manager and its light to be present.
void Setting::SetRaceShadows(bool soft) {
    if (!InRace()) return;
    auto* race = _UIManager::instance();
    if (auto* light = race ? race->DirLight.get() : nullptr)
        light->shadows = soft ? hw::LightShadows::Soft : hw::LightShadows::None;
}

// Switches both pairs together, so the two states never show at once after this call.
void Setting::ShowShadowPair(bool on) {
    SetActive(ShadowOn, on);
    SetActive(ShadowLeft, on);
    SetActive(ShadowOff, !on);
    SetActive(ShadowRight, !on);
}

void Setting::ShowQualityLabel() {
    // All labels are hidden first because the previous level isn't known here.
    for (auto& label : QualityTxt) SetActive(label, false);
    // The cast turns a negative index into a huge number, so this one comparison rejects both ends
    // of the range.
    if (static_cast<size_t>(qualityindex) < QualityTxt.size())
        SetActive(QualityTxt[static_cast<size_t>(qualityindex)], true);
}

void Setting::Start() {
    const SavedState saved = SavedState::Of(engine());
    // Both volumes are read before any slider moves, since moving a slider can run its handler,
    // which writes to the store.
    const float volume = saved.GetFloat(keys::Volume);
    const float soundFx = saved.GetFloat(keys::SoundFX);
    if (auto* music = BGMusic.get()) music->volume = volume;
    if (auto* click = ClickSound.get()) click->volume = soundFx;
    if (auto* slider = VolumeSlider.get()) slider->SetValue(volume);
    if (auto* slider = SoundFXSlider.get()) slider->SetValue(soundFx);
    if (InRace()) {
        // A nonzero FlipControl means the controls sit on the right; the layout is moved before
        // the toggle is set to match.
        const bool right = saved.GetInt(keys::FlipControl) != 0;
        if (auto* layout = ControlslLR.get())
            right ? layout->RightSideControlBtn() : layout->LeftSideControlBtn();
        if (auto* toggle = FlipControl.get()) toggle->SetIsOn(right);
    }
    // Only the matching pair is switched on here; the other pair keeps the state the scene gave
    // it.
    if (saved.GetInt(keys::Shadow) != 0) {
        SetActive(ShadowOn, true);
        SetActive(ShadowLeft, true);
    } else {
        SetActive(ShadowOff, true);
        SetActive(ShadowRight, true);
    }
    const float gyro = saved.GetFloat(keys::Gyro);
    if (auto* slider = GyroSlider.get()) slider->SetValue(gyro);
    // The slider raises its handler only on a change; the saved sensitivity must reach the input either way.
    InputSettings::Of(engine()).GyroSensitivity = gyro;
    // A saved level outside 0..2 is pulled to the nearest end, so 7 acts as 2. The store keeps its
    // number until an arrow is pressed.
    qualityindex = std::clamp(saved.GetInt(keys::QualitySetting), 0, 2);
    hw::QualitySettings::Of(engine()).SetQualityLevel(qualityindex);
    if (static_cast<size_t>(qualityindex) < QualityTxt.size())
        SetActive(QualityTxt[static_cast<size_t>(qualityindex)], true);
    // At either end of the range, the arrow that would lead past it is hidden.
    if (qualityindex == 2) SetActive(QualityRight, false);
    if (qualityindex == 0) SetActive(QualityLeft, false);
    // The saved choice may be any int, so it is checked against the list before use; one that
    // doesn't fit marks nothing.
    const int hower = saved.GetInt(keys::ControlsHowers);
    if (hower >= 0 && static_cast<size_t>(hower) < controlsHower.size())
        SetActive(controlsHower[static_cast<size_t>(hower)], true);
    SetActive(TiltCalibratedMark, InputSettings::Of(engine()).TiltCalibrated);
}

// Without a slider there is no value to take, so nothing is saved and the music keeps its volume.
void Setting::VolumeFunc() {
    auto* slider = VolumeSlider.get();
    if (!slider) return;
    SavedState::Of(engine()).SetFloat(keys::Volume, slider->value());
    if (auto* music = BGMusic.get()) music->volume = slider->value();
}

void Setting::SoundFxFunc() {
    auto* slider = SoundFXSlider.get();
    if (!slider) return;
    SavedState::Of(engine()).SetFloat(keys::SoundFX, slider->value());
    if (auto* click = ClickSound.get()) click->volume = slider->value();
}

void Setting::GyroSensitivity() {
    auto* slider = GyroSlider.get();
    if (!slider) return;
    SavedState::Of(engine()).SetFloat(keys::Gyro, slider->value());
    InputSettings::Of(engine()).GyroSensitivity = slider->value();
}

void Setting::CalibrateTilt() {
    InputSettings& input = InputSettings::Of(engine());
    const auto* device = engine().GetService<hw::Input>();
    // Without an input service, a straight downward vector stands in for the device's reading.
    input.CalibrateTilt(device ? device->acceleration : glm::vec3(0.0f, -1.0f, 0.0f));
    const SavedState saved = SavedState::Of(engine());
    saved.SetInt(InputSettings::TiltCalibratedKey, 1);
    // TiltNeutral is read only after the calibration call, so the new neutral is what gets saved.
    saved.SetFloat(InputSettings::TiltNeutralKey, input.TiltNeutral);
    SetActive(TiltCalibratedMark, true);
}

void Setting::FlipControlFunc() {
    auto* toggle = FlipControl.get();
    if (!toggle) return;
    const bool on = toggle->isOn();
    // The menu's panel has no controls to move; it only saves the side for the race.
    if (LeftSideControls.get())
        if (auto* layout = ControlslLR.get())
            on ? layout->RightSideControlBtn() : layout->LeftSideControlBtn();
    SavedState::Of(engine()).SetInt(keys::FlipControl, on ? 1 : 0);
    // Setting the toggle without notifying keeps this handler from being called again by its own
    // change.
    toggle->SetIsOnWithoutNotify(on);
}

// Turns shadows off, despite the name: it stores 0 and removes the race light's shadows.
// ShadowOffFunc is the opposite and stores 1.
void Setting::ShadowOnFunc() {
    SavedState::Of(engine()).SetInt(keys::Shadow, 0);
    SetRaceShadows(false);
}

void Setting::ShadowOffFunc() {
    const SavedState saved = SavedState::Of(engine());
    saved.SetInt(keys::Shadow, 1);
    SetRaceShadows(true);
    // Quality level 0 allows no shadows, so the 1 just saved is taken back, the display returns to
    // off and shadowAlter is shown.
    if (qualityindex == 0) {
        saved.SetInt(keys::Shadow, 0);
        ShowShadowPair(false);
        SetRaceShadows(false);
        SetActive(shadowAlter, true);
    }
}

void Setting::QualityBtnRight() {
    if (qualityindex >= 2) return;  // the arrow hides itself at the top; a stray press changes nothing
    qualityindex += 1;
    SavedState::Of(engine()).SetInt(keys::QualitySetting, qualityindex);
    hw::QualitySettings::Of(engine()).SetQualityLevel(qualityindex);
    // Going from 1 to 2 hides the right arrow. The left one is shown on each step up, because the
    // level is then at least 1.
    if (qualityindex > 1) SetActive(QualityRight, false);
    SetActive(QualityLeft, true);
    ShowQualityLabel();
    if (auto* camera = CamFar.get()) camera->farClipPlane = hw::QualitySettings::FarClip(qualityindex);
}

void Setting::QualityBtnLeft() {
    if (qualityindex <= 0) return;
    qualityindex -= 1;
    const SavedState saved = SavedState::Of(engine());
    saved.SetInt(keys::QualitySetting, qualityindex);
    hw::QualitySettings::Of(engine()).SetQualityLevel(qualityindex);
    if (qualityindex <= 0) SetActive(QualityLeft, false);
    SetActive(QualityRight, true);
    ShowQualityLabel();
    // Each step down switches post-processing off, even from 2 to 1; stepping up doesn't switch it
    // on here.
    SetActive(postprocessing, false);
    if (auto* camera = CamFar.get()) camera->farClipPlane = hw::QualitySettings::FarClip(qualityindex);
    // Reaching level 0 also clears the saved shadow setting, and stepping back up doesn't restore
    // it.
    if (qualityindex == 0) {
        saved.SetInt(keys::Shadow, 0);
        ShowShadowPair(false);
        SetRaceShadows(false);
    }
}

// Marks one choice and saves its index. An index outside the list clears the marks but is still
// saved, and Start then marks nothing either.
void Setting::ChooseControl(int i) {
    for (auto& h : controlsHower) SetActive(h, false);
    if (i >= 0 && static_cast<size_t>(i) < controlsHower.size())
        SetActive(controlsHower[static_cast<size_t>(i)], true);
    SavedState::Of(engine()).SetInt(keys::ControlsHowers, i);
}

// The index only selects the mark to show; the control mode is fixed by which of the three
// handlers is called, so the scene's buttons must pass matching indexes.
void Setting::button(int i) {
    ChooseControl(i);
    InputSettings::Of(engine()).ControlMode = ControlMode::TouchScreen;
}

void Setting::Gyro(int i) {
    ChooseControl(i);
    InputSettings::Of(engine()).ControlMode = ControlMode::Gyro;
}

void Setting::Steering(int i) {
    ChooseControl(i);
    InputSettings::Of(engine()).ControlMode = ControlMode::SteeringWheel;
}

void Setting::MoreGameBtn() {
    OpenGameLink(engine(), GameLink::MakerStorePage);
}

// Opens the same page as the rate dialog's submit but leaves the RateUs flag unset, so that dialog
// can still open later.
void Setting::RateUSBtn() {
    OpenGameLink(engine(), GameLink::GameStorePage);
}

void Setting::PrivacyPolicyBtn() {
    OpenGameLink(engine(), GameLink::PrivacyPolicy);
}

void Setting::Inspect(hw::Inspector& in) const {
    in("qualityindex", qualityindex);
    in("TiltCalibratedMark", TiltCalibratedMark);
    in("BGMusic", BGMusic);
    in("ClickSound", ClickSound);
    in("VolumeSlider", VolumeSlider);
    in("SoundFXSlider", SoundFXSlider);
    in("GyroSlider", GyroSlider);
    in("FlipControl", FlipControl);
    in("QualityTxt", QualityTxt);
    in("controlsHower", controlsHower);
    in("shadowAlter", shadowAlter);
    in("LeftSideControls", LeftSideControls);
    in("ControlslLR", ControlslLR);
    in("CamFar", CamFar);
    in("postprocessing", postprocessing);
    in("QualityLeft", QualityLeft);
    in("QualityRight", QualityRight);
    in("ShadowOn", ShadowOn);
    in("ShadowLeft", ShadowLeft);
    in("ShadowOff", ShadowOff);
    in("ShadowRight", ShadowRight);
    in("RightSideControls", RightSideControls);
}

}  // namespace highwire
