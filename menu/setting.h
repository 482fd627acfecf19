#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class AudioSource;
class Camera;
class GameObject;
class Slider;
class Toggle;
}  // namespace hw

namespace highwire {

class ControlLayout;

// The settings panel of the menu and of the race's pause menu: volumes, quality, shadows, the
// side and mode of the driving controls, tilt sensitivity and three links. Every change is saved
// at once and applied to the running scene.
class Setting : public hw::Component {
  public:
    hw::Handle<hw::AudioSource> BGMusic;
    hw::Handle<hw::AudioSource> ClickSound;
    hw::Handle<hw::Slider> VolumeSlider;
    hw::Handle<hw::Slider> SoundFXSlider;
    hw::Handle<hw::Slider> GyroSlider;
    hw::Handle<hw::Toggle> FlipControl;
    std::vector<hw::Handle<hw::GameObject>> QualityTxt;
    hw::Handle<hw::GameObject> QualityLeft;
    hw::Handle<hw::GameObject> QualityRight;
    int qualityindex = 0;
    std::vector<hw::Handle<hw::GameObject>> controlsHower;
    hw::Handle<hw::GameObject> ShadowOn;
    hw::Handle<hw::GameObject> ShadowLeft;
    hw::Handle<hw::GameObject> ShadowOff;
    hw::Handle<hw::GameObject> ShadowRight;
    hw::Handle<hw::GameObject> shadowAlter;
    hw::Handle<hw::GameObject> LeftSideControls;
    hw::Handle<hw::GameObject> RightSideControls;
    hw::Handle<ControlLayout> ControlslLR;
    hw::Handle<hw::Camera> CamFar;
    hw::Handle<hw::GameObject> postprocessing;
    /// Shown while a tilt calibration is saved (our addition beside the tilt sensitivity).
    hw::Handle<hw::GameObject> TiltCalibratedMark;

    void Start() override;
    void Inspect(hw::Inspector& in) const override;

    void VolumeFunc();
    void SoundFxFunc();
    void GyroSensitivity();
    void FlipControlFunc();
    void ShadowOnFunc();
    void ShadowOffFunc();
    void QualityBtnRight();
    void QualityBtnLeft();
    void button(int i);
    void Gyro(int i);
    void Steering(int i);
    void MoreGameBtn();
    void RateUSBtn();
    void PrivacyPolicyBtn();
    /// The device's lean now drives straight: saved and in force at once.
    void CalibrateTilt();

  private:
    bool InRace() const;
    void SetRaceShadows(bool soft);
    void ShowShadowPair(bool on);
    void ShowQualityLabel();
    void ChooseControl(int i);
};

}  // namespace highwire
