#include "menu/setting.h"

#include <algorithm>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/pref_store.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/settings.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/input_settings.h"
#include "race/ui_manager.h"

namespace highwire {

namespace {

constexpr float FarClip[3] = {500.0f, 1000.0f, 1500.0f};

void SetActive(const hw::Handle<hw::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

}  // namespace

bool Setting::InRace() const {
    return engine().activeSceneName() == "GamePlay";
}

void Setting::SetRaceShadows(bool soft) {
    if (!InRace()) return;
    auto* race = _UIManager::instance();
    if (auto* light = race ? race->DirLight.get() : nullptr)
        light->shadows = soft ? hw::LightShadows::Soft : hw::LightShadows::None;
}

void Setting::ShowShadowPair(bool on) {
    SetActive(ShadowOn, on);
    SetActive(ShadowLeft, on);
    SetActive(ShadowOff, !on);
    SetActive(ShadowRight, !on);
}

void Setting::ShowQualityLabel() {
    for (auto& label : QualityTxt) SetActive(label, false);
    if (static_cast<size_t>(qualityindex) < QualityTxt.size())
        SetActive(QualityTxt[static_cast<size_t>(qualityindex)], true);
}

void Setting::Start() {
    auto* prefs = engine().GetService<hw::PrefStore>();
    const float volume = prefs ? prefs->GetFloat(keys::Volume) : 1.0f;
    const float soundFx = prefs ? prefs->GetFloat(keys::SoundFX) : 1.0f;
    if (auto* music = BGMusic.get()) music->volume = volume;
    if (auto* click = ClickSound.get()) click->volume = soundFx;
    if (auto* slider = VolumeSlider.get()) slider->SetValue(volume);
    if (auto* slider = SoundFXSlider.get()) slider->SetValue(soundFx);
    if (InRace()) {
        const bool right = prefs && prefs->GetInt(keys::FlipControl) != 0;
        if (auto* layout = ControlslLR.get())
            right ? layout->RightSideControlBtn() : layout->LeftSideControlBtn();
        if (auto* toggle = FlipControl.get()) toggle->SetIsOn(right);
    }
    if (prefs && prefs->GetInt(keys::Shadow) != 0) {
        SetActive(ShadowOn, true);
        SetActive(ShadowLeft, true);
    } else {
        SetActive(ShadowOff, true);
        SetActive(ShadowRight, true);
    }
    const float gyro = prefs ? prefs->GetFloat(keys::Gyro) : 0.313f;
    if (auto* slider = GyroSlider.get()) slider->SetValue(gyro);
    // The slider raises its handler only on a change; the saved sensitivity must reach the input either way.
    InputSettings::Of(engine()).GyroSensitivity = gyro;
    qualityindex = std::clamp(prefs ? prefs->GetInt(keys::QualitySetting) : 1, 0, 2);
    hw::QualitySettings::Of(engine()).SetQualityLevel(qualityindex);
    if (static_cast<size_t>(qualityindex) < QualityTxt.size())
        SetActive(QualityTxt[static_cast<size_t>(qualityindex)], true);
    if (qualityindex == 2) SetActive(QualityRight, false);
    if (qualityindex == 0) SetActive(QualityLeft, false);
    const int hower = prefs ? prefs->GetInt(keys::ControlsHowers) : 0;
    if (hower >= 0 && static_cast<size_t>(hower) < controlsHower.size())
        SetActive(controlsHower[static_cast<size_t>(hower)], true);
}

void Setting::VolumeFunc() {
    auto* slider = VolumeSlider.get();
    if (!slider) return;
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetFloat(keys::Volume, slider->value());
    if (auto* music = BGMusic.get()) music->volume = slider->value();
}

void Setting::SoundFxFunc() {
    auto* slider = SoundFXSlider.get();
    if (!slider) return;
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetFloat(keys::SoundFX, slider->value());
    if (auto* click = ClickSound.get()) click->volume = slider->value();
}

void Setting::GyroSensitivity() {
    auto* slider = GyroSlider.get();
    if (!slider) return;
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetFloat(keys::Gyro, slider->value());
    InputSettings::Of(engine()).GyroSensitivity = slider->value();
}

void Setting::FlipControlFunc() {
    auto* toggle = FlipControl.get();
    if (!toggle) return;
    const bool on = toggle->isOn();
    // The menu's panel has no controls to move; it only saves the side for the race.
    if (LeftSideControls.get())
        if (auto* layout = ControlslLR.get())
            on ? layout->RightSideControlBtn() : layout->LeftSideControlBtn();
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetInt(keys::FlipControl, on ? 1 : 0);
    toggle->SetIsOnWithoutNotify(on);
}

void Setting::ShadowOnFunc() {
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetInt(keys::Shadow, 0);
    SetRaceShadows(false);
}

void Setting::ShadowOffFunc() {
    auto* prefs = engine().GetService<hw::PrefStore>();
    if (prefs) prefs->SetInt(keys::Shadow, 1);
    SetRaceShadows(true);
    if (qualityindex == 0) {
        if (prefs) prefs->SetInt(keys::Shadow, 0);
        ShowShadowPair(false);
        SetRaceShadows(false);
        SetActive(shadowAlter, true);
    }
}

void Setting::QualityBtnRight() {
    if (qualityindex >= 2) return;  // the arrow hides itself at the top; a stray press changes nothing
    qualityindex += 1;
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetInt(keys::QualitySetting, qualityindex);
    hw::QualitySettings::Of(engine()).SetQualityLevel(qualityindex);
    if (qualityindex > 1) SetActive(QualityRight, false);
    SetActive(QualityLeft, true);
    ShowQualityLabel();
    if (auto* camera = CamFar.get()) camera->farClipPlane = FarClip[qualityindex];
}

void Setting::QualityBtnLeft() {
    if (qualityindex <= 0) return;
    qualityindex -= 1;
    auto* prefs = engine().GetService<hw::PrefStore>();
    if (prefs) prefs->SetInt(keys::QualitySetting, qualityindex);
    hw::QualitySettings::Of(engine()).SetQualityLevel(qualityindex);
    if (qualityindex <= 0) SetActive(QualityLeft, false);
    SetActive(QualityRight, true);
    ShowQualityLabel();
    SetActive(postprocessing, false);
    if (auto* camera = CamFar.get()) camera->farClipPlane = FarClip[qualityindex];
    if (qualityindex == 0) {
        if (prefs) prefs->SetInt(keys::Shadow, 0);
        ShowShadowPair(false);
        SetRaceShadows(false);
    }
}

void Setting::ChooseControl(int i) {
    for (auto& h : controlsHower) SetActive(h, false);
    if (i >= 0 && static_cast<size_t>(i) < controlsHower.size())
        SetActive(controlsHower[static_cast<size_t>(i)], true);
    if (auto* prefs = engine().GetService<hw::PrefStore>()) prefs->SetInt(keys::ControlsHowers, i);
}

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
    auto* device = engine().GetService<hw::Device>();
    auto* settings = engine().GetService<hw::Settings>();
    if (device && settings) device->OpenURL(settings->GetString("links/makerStorePageUrl"));
}

void Setting::RateUSBtn() {
    auto* device = engine().GetService<hw::Device>();
    auto* settings = engine().GetService<hw::Settings>();
    if (device && settings)
        device->OpenURL(settings->GetString("links/storeAppPageUrl") + settings->GetString("applicationId"));
}

void Setting::PrivacyPolicyBtn() {
    auto* device = engine().GetService<hw::Device>();
    auto* settings = engine().GetService<hw::Settings>();
    if (device && settings) device->OpenURL(settings->GetString("links/privacyPolicyUrl"));
}

void Setting::Inspect(hw::Inspector& in) const {
    in("qualityindex", qualityindex);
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
}

}  // namespace highwire
