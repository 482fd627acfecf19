/*
 * Builds the settings panel row by row and connects it to the Setting component that lives on it.
 * Data flows two ways: widgets call Setting's methods through their listeners, and Setting reaches
 * the widgets through the pointers stored in its fields here. The listeners hold handles, which
 * they test when they fire, instead of references. The panel is returned hidden, and the caller
 * still has to wire the scene's own objects.
 */
#include "content/settings_panel.h"

#include <array>
#include <string>

#include "content/tilt_calibration_button.h"
#include "content/ui_factory.h"
#include "engine/game_object.h"
#include "engine/ui/selectable.h"
#include "menu/setting.h"

namespace highwire {

using namespace ui_factory;

Setting& BuildSettingsPanel(hw::GameObject& parent, bool inRace) {
    auto& panel =
        MakeImage(parent, "SettingsPanel", Rect::Center({0, 0}, {1100, 700}), Rgb(22, 28, 58, 0.96f));
    // Hidden before the Setting is added, so that the component does not start while its fields
    // are still being filled in.
    panel.SetActive(false);
    auto& setting = panel.AddComponent<Setting>();
    // Each listener copies this handle, looks the Setting up at the moment it fires and does
    // nothing if it gets null.
    hw::Handle<Setting> s(&setting);
    MakeText(panel, "Title", Rect::At({0.5f, 1}, {0, -50}, {600, 70}), "SETTINGS", 52, Rgb(255, 200, 40));

    // Rows are 60 high and their y values are 60 apart, so they stack without overlapping: Music
    // at 200 covers 170 to 230, Sound at 140 covers 110 to 170. A new row needs a free step of 60.
    auto row = [&](const char* name, float y, const char* label) -> hw::GameObject& {
        auto& r = MakeGroup(panel, name, Rect::Center({0, y}, {1000, 60}));
        MakeText(r, "Label", Rect::At({0, 0.5f}, {20, 0}, {300, 60}), label, 30, Rgb(230, 230, 255),
                 hw::TextAnchor::MiddleLeft);
        return r;
    };

    auto& music = row("Music", 200, "MUSIC");
    auto& volume = MakeSlider(music, "VolumeSlider", Rect::At({1, 0.5f}, {-20, 0}, {560, 40}), 0, 1, 1);
    volume.onValueChanged.AddListener([s](float) {
        if (auto* p = s.get()) p->VolumeFunc();
    });
    auto& sound = row("Sound", 140, "SOUND");
    auto& soundFx = MakeSlider(sound, "SoundFXSlider", Rect::At({1, 0.5f}, {-20, 0}, {560, 40}), 0, 1, 1);
    soundFx.onValueChanged.AddListener([s](float) {
        if (auto* p = s.get()) p->SoundFxFunc();
    });
    auto& tilt = row("Tilt", 80, "TILT SENSITIVITY");
    // Shorter than the sliders above to leave room for the calibrate button. The left edges still
    // line up: 270 + 310 = 580 from the right, the same as 20 + 560.
    auto& gyro = MakeSlider(tilt, "GyroSlider", Rect::At({1, 0.5f}, {-270, 0}, {310, 40}), 0.1f, 1.0f, 0.1f);
    gyro.onValueChanged.AddListener([s](float) {
        if (auto* p = s.get()) p->GyroSensitivity();
    });
    AddTiltCalibration(tilt, setting);

    auto& quality = row("Quality", 20, "QUALITY");
    auto& qualityLeft =
        MakeButton(quality, "QualityLeft", Rect::At({1, 0.5f}, {-500, 0}, {70, 56}), "<", Rgb(70, 90, 160));
    auto& qualityRight =
        MakeButton(quality, "QualityRight", Rect::At({1, 0.5f}, {-20, 0}, {70, 56}), ">", Rgb(70, 90, 160));
    // The three labels share one rectangle and start hidden, so no more than one should be shown
    // at a time. The order of this list fixes their index in QualityTxt: 0 is LOW, 1 is MEDIUM, 2
    // is HIGH.
    for (const char* label : {"LOW", "MEDIUM", "HIGH"}) {
        auto& t = MakeText(quality, label, Rect::At({1, 0.5f}, {-260, 0}, {300, 56}), label, 34,
                           Rgb(255, 255, 255));
        t.gameObject().SetActive(false);
        setting.QualityTxt.push_back(&t.gameObject());
    }
    qualityLeft.onClick.AddListener([s] {
        if (auto* p = s.get()) p->QualityBtnLeft();
    });
    qualityRight.onClick.AddListener([s] {
        if (auto* p = s.get()) p->QualityBtnRight();
    });
    setting.QualityLeft = &qualityLeft.gameObject();
    setting.QualityRight = &qualityRight.gameObject();

    // Two pairs: the "on" pair is shown while shadows are on, its button turns them off, and back.
    auto& shadows = row("Shadows", -40, "SHADOWS");
    auto& shadowOn =
        MakeButton(shadows, "ShadowOn", Rect::At({1, 0.5f}, {-260, 0}, {300, 56}), "ON", Rgb(60, 170, 90));
    auto& shadowLeft =
        MakeImage(shadows, "ShadowLeft", Rect::At({1, 0.5f}, {-20, 0}, {56, 56}), Rgb(60, 170, 90), "circle");
    auto& shadowOff = MakeButton(shadows, "ShadowOff", Rect::At({1, 0.5f}, {-260, 0}, {300, 56}), "OFF",
                                 Rgb(120, 120, 130));
    auto& shadowRight = MakeImage(shadows, "ShadowRight", Rect::At({1, 0.5f}, {-20, 0}, {56, 56}),
                                  Rgb(120, 120, 130), "ring");
    // All four start hidden, because the saved state is not known here. Which pair appears is
    // decided later, through the pointers given to Setting or by a click.
    for (auto* o : {&shadowOn.gameObject(), &shadowLeft, &shadowOff.gameObject(), &shadowRight})
        o->SetActive(false);
    auto& notice = MakeText(shadows, "ShadowAlter", Rect::At({0.5f, 0}, {0, -30}, {900, 40}),
                            "Shadows need medium or high quality", 24, Rgb(255, 120, 90));
    notice.gameObject().SetActive(false);
    setting.ShadowOn = &shadowOn.gameObject();
    setting.ShadowLeft = &shadowLeft;
    setting.ShadowOff = &shadowOff.gameObject();
    setting.ShadowRight = &shadowRight;
    setting.shadowAlter = &notice.gameObject();
    // showPair outlives this function inside the two listeners, so it takes handles by value and
    // not the local references.
    hw::Handle<hw::GameObject> on(&shadowOn.gameObject()), onMark(&shadowLeft), off(&shadowOff.gameObject()),
        offMark(&shadowRight);
    // Sets both pairs in one call, so the "on" and "off" pairs cannot be visible together after a
    // click.
    auto showPair = [on, onMark, off, offMark](bool shadowsOn) {
        for (auto& h : {on, onMark})
            if (auto* o = h.get()) o->SetActive(shadowsOn);
        for (auto& h : {off, offMark})
            if (auto* o = h.get()) o->SetActive(!shadowsOn);
    };
    // The pair is swapped before Setting is called, so whatever ShadowOnFunc does to these objects
    // comes last and stands.
    shadowOn.onClick.AddListener([s, showPair] {
        showPair(false);
        if (auto* p = s.get()) p->ShadowOnFunc();
    });
    shadowOff.onClick.AddListener([s, showPair] {
        showPair(true);
        if (auto* p = s.get()) p->ShadowOffFunc();
    });

    auto& controls = row("Controls", -100, "CONTROLS");
    // The side of the controls has a row of its own, clear of the control-mode options.
    auto& side = row("ControlSide", -160, "CONTROL SIDE");
    auto& flip = MakeToggle(side, "FlipControl", Rect::At({1, 0.5f}, {-20, 0}, {300, 50}), "FLIPPED", false);
    flip.onValueChanged.AddListener([s](bool) {
        if (auto* p = s.get()) p->FlipControlFunc();
    });
    setting.FlipControl = &flip;
    const std::array<const char*, 3> modes{"ButtonsOption", "TiltOption", "SteeringOption"};
    const std::array<const char*, 3> modeLabels{"BUTTONS", "TILT", "WHEEL"};
    // The index i ties three things together: the option's place in the row, its highlight in
    // controlsHower and the number passed to Setting. Reordering modes or modeLabels means
    // changing the handler choice below as well.
    for (int i = 0; i < 3; ++i) {
        // Options are placed from the right edge in steps of 190: i = 0 lands at -400, 1 at -210
        // and 2 at -20. With a width of 180 that leaves 10 between neighbours.
        auto& option = MakeButton(controls, modes[static_cast<size_t>(i)],
                                  Rect::At({1, 0.5f}, {-20.0f - 190.0f * (2 - i), 0}, {180, 56}),
                                  modeLabels[static_cast<size_t>(i)], Rgb(70, 90, 160));
        auto& highlight = MakeImage(option.gameObject(), "Highlight", Rect::Fill(-4), Rgb(255, 200, 40, 0.5f),
                                    "rounded_outline");
        highlight.SetActive(false);
        setting.controlsHower.push_back(&highlight);
        // i is captured by value, since the loop variable is gone by the time the option is
        // clicked.
        option.onClick.AddListener([s, i] {
            auto* p = s.get();
            if (!p) return;
            if (i == 0)
                p->button(i);
            else if (i == 1)
                p->Gyro(i);
            else
                p->Steering(i);
        });
    }

    AddBestRunRow(panel);
    auto& links = MakeGroup(panel, "Links", Rect::At({0.5f, 0}, {0, 20}, {1000, 70}));
    // Three buttons 300 wide at -330, 0 and 330 leave gaps of 30 and reach from -480 to 480,
    // inside the group's 1000.
    MakeButton(links, "MoreGamesBtn", Rect::Center({-330, 0}, {300, 64}), "MORE GAMES", Rgb(90, 70, 160),
               [s] {
                   if (auto* p = s.get()) p->MoreGameBtn();
               });
    MakeButton(links, "RateBtn", Rect::Center({0, 0}, {300, 64}), "RATE US", Rgb(90, 70, 160), [s] {
        if (auto* p = s.get()) p->RateUSBtn();
    });
    MakeButton(links, "PrivacyBtn", Rect::Center({330, 0}, {300, 64}), "PRIVACY", Rgb(90, 70, 160), [s] {
        if (auto* p = s.get()) p->PrivacyPolicyBtn();
    });
    // Closing hides the panel and destroys nothing, so its Setting and the listeners are still
    // there the next time it is shown.
    hw::Handle<hw::GameObject> self(&panel);
    MakeButton(panel, "CloseBtn", Rect::At({1, 1}, {-20, -20}, {70, 70}), "X", Rgb(200, 60, 60), [self] {
        if (auto* p = self.get()) p->SetActive(false);
    });

    // The sliders are handed over after their listeners were added, so nothing earlier in this
    // function may move one: the listener would call a Setting that does not have its sliders yet.
    setting.VolumeSlider = &volume;
    setting.SoundFXSlider = &soundFx;
    setting.GyroSlider = &gyro;
    // The race's panel moves the controls; the menu's only saves the side.
    if (inRace) setting.LeftSideControls = &controls;
    return setting;
}

}  // namespace highwire
