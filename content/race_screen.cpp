/*
 * Builds the race's user interface and ties it to one _UIManager. BuildRaceScreen creates the
 * manager, links it to the world's camera, light and sounds, and then runs the builders one after
 * another on a shared canvas. They communicate through c.ui: a builder stores pointers there, and
 * later ones read them, so their order is part of the design. Clicks travel back to the manager
 * through the functions made by Call, while the pause and settings panels are opened and closed by
 * listeners set up here. The back key is wired last, when the screens it needs exist.
 */
#include "content/race_screen.h"

#include <string>

#include "content/race_gauges.h"
#include "content/scenes.h"
#include "content/settings_panel.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/render/light.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/back_key_screens.h"
#include "menu/setting.h"
#include "platform/vehicle/chase_camera.h"
#include "race/ui_manager.h"
#include "ui/easy_ui_animate.h"
#include "ui/show_alone.h"

namespace highwire {

using namespace ui_factory;

// Turns a list of manager methods into one click handler that runs them in list order. The manager
// is looked up again before each method, so if one of them ends the manager's life, the rest are
// skipped instead of being called on a dead object.
std::function<void()> RaceScreenContext::Call(std::vector<void (_UIManager::*)()> methods) const {
    // The handle and the list are captured by value, because the context is a local of
    // BuildRaceScreen and is gone by the time a button is clicked.
    return [ui = handle, methods] {
        for (auto method : methods)
            if (auto* u = ui.get()) (u->*method)();
    };
}

namespace {

using namespace palette;

// A pulsing hint that never takes a touch.
void Pulse(hw::GameObject& o) {
    auto& pulse = o.AddComponent<EasyUIAnimate>();
    pulse.Scale = true;
    pulse.PopingEffect = true;
    pulse.StartScale = 1.0f;
    pulse.EndScale = 1.12f;
    pulse.ScaleTime = 0.8f;
}

void PopIn(hw::GameObject& o) {
    auto& pop = o.AddComponent<EasyUIAnimate>();
    pop.Scale = true;
    pop.StartScale = 2.2f;
    pop.EndScale = 1.0f;
    pop.ScaleTime = 0.35f;
    pop.ScaleEase = Ease::OutBack;
}

void BuildHud(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& hud = MakeGroup(canvas, "HUD", Rect::Fill());
    // Gets no listener here: opening the pause needs the pause panel, so BuildPause adds the
    // listener through the pointer stored in c.ui.
    auto& pause = MakeIconButton(hud, "PauseBtn", Rect::At({0, 1}, {24, -22}, {84, 84}), "pause", Plate);
    c.ui.PauseBtnB = &pause;

    auto& level = MakeImage(hud, "LevelPlate", Rect::At({0, 1}, {124, -26}, {210, 76}), Plate, "pill");
    MakeText(level, "Caption", Rect::At({0, 0.5f}, {14, 0}, {110, 50}), "LEVEL", 28, Rgb(200, 210, 240),
             hw::TextAnchor::MiddleLeft);
    c.ui.MissionNo = &MakeText(level, "MissionNo", Rect::At({1, 0.5f}, {-14, 0}, {80, 60}), "1", 44, Gold,
                               hw::TextAnchor::MiddleRight);

    auto& clock = MakeImage(hud, "ClockPlate", Rect::At({0.5f, 1}, {0, -22}, {230, 84}), Plate, "pill");
    MakeIcon(clock, "ClockIcon", Rect::At({0, 0.5f}, {14, 0}, {54, 54}), "clock", Rgb(200, 210, 240));
    c.ui.Timer = &MakeText(clock, "Timer", Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-80, 0}}, "0:00", 52);

    auto& respawn = MakeIconButton(hud, "RespawnBtn", Rect::At({1, 1}, {-24, -22}, {84, 84}), "restart",
                                   Rgb(40, 120, 230, 0.8f));
    c.ui.RespawnBtn = &respawn;
    respawn.onClick.AddListener(c.Call({&_UIManager::ClickButton, &_UIManager::ReSpawn}));
    // The right-hand column is stacked by hand: the respawn button ends 106 below the top, this
    // text covers 108 to 144, and the skip button starts at 160. A change in one height means
    // moving the items below it.
    c.ui.RespawnLife = &MakeText(hud, "RespawnLife", Rect::At({1, 1}, {-24, -108}, {84, 36}), "0/2", 28);
    auto& reset = MakeIconButton(hud, "ResetPosBtn", Rect::At({1, 1}, {-124, -22}, {84, 84}), "car", Plate);
    reset.onClick.AddListener(c.Call({&_UIManager::ClickButton, &_UIManager::ResetPosCal}));

    auto& skip =
        MakeButton(hud, "SkipBtn", Rect::At({1, 1}, {-24, -160}, {190, 70}), "SKIP", Rgb(230, 140, 30, 0.9f));
    skip.onClick.AddListener(c.Call({&_UIManager::ClickButton, &_UIManager::SkipCutScene}));
    c.ui.skipBtn = &skip.gameObject();
}

void BuildCountDown(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& group = MakeGroup(canvas, "CountDown", Rect::Fill());
    // Entry 0 is GO, entries 1..3 the numbers.
    const char* texts[] = {"GO!", "1", "2", "3"};
    const hw::Color colours[] = {Rgb(80, 230, 110), Gold, Gold, Gold};
    for (int i = 0; i < 4; ++i) {
        // The four texts share one rectangle, so they would overlap if two were active at once.
        auto& text = MakeText(group, std::string("CountDown") + texts[i], Rect::Center({0, 60}, {600, 260}),
                              texts[i], 200, colours[i]);
        PopIn(text.gameObject());
        text.gameObject().AddComponent<ShowAlone>();
        text.gameObject().SetActive(false);
        // Added in loop order, so the index equals the number shown: CountDown[3] is "3" and
        // CountDown[0] is "GO!".
        c.ui.CountDown.push_back(&text.gameObject());
    }
}

// A guided prompt: its message, and a pulsing hand over the control it means.
hw::GameObject& Prompt(hw::GameObject& canvas, const std::string& name, const Rect& message,
                       const std::string& text, const Rect& hand) {
    // The group covers the whole canvas, so the message and the hand are placed independently of
    // each other, each from its own screen edge or corner.
    auto& prompt = MakeGroup(canvas, name, Rect::Fill());
    prompt.SetActive(false);
    auto& plate = MakeImage(prompt, "Plate", message, Rgb(10, 12, 28, 0.85f), "pill");
    // The plate lets touches through, so it does not block a control that lies beneath it.
    plate.GetComponent<hw::Image>()->raycastTarget = false;
    MakeText(plate, "Text", Rect::Fill(8), text, 32, Gold);
    auto& pointer = MakeIcon(prompt, "Hand", hand, "hand");
    Pulse(pointer.gameObject());
    return prompt;
}

void BuildTutorialPanel(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& dim = MakeImage(canvas, "TutorialPanel", Rect::Fill(), Rgb(0, 0, 0, 0.5f), "");
    dim.GetComponent<hw::Image>()->raycastTarget = false;  // the controls stay usable under it
    dim.SetActive(false);
    c.ui.TutorialPanel = &dim;
}

void BuildTutorialPrompts(const RaceScreenContext& c, hw::GameObject& canvas) {
    // The prompts point at the left-hand set, which a guided race always uses.
    const glm::vec2 hand{100, 100};
    // The hand's pivot is its top middle, so its position gives the upper edge: at (-90, 215) with
    // a size of 100 it covers 115 to 215 above the bottom, centred 90 in from the right. These are
    // fixed numbers, not read from the controls, so they must be changed along with the button
    // they point at.
    c.ui.GasBtnT = &Prompt(canvas, "GasBtnT", Rect::At({1, 0}, {-230, 300}, {440, 80}), "HOLD GAS TO DRIVE",
                           Rect{{1, 0}, {1, 0}, {0.5f, 1}, {-90, 215}, hand});
    c.ui.NosBtnT = &Prompt(canvas, "NosBtnT", Rect::At({1, 0}, {-230, 440}, {480, 80}),
                           "TAP NITRO FOR A BOOST", Rect{{1, 0}, {1, 0}, {0.5f, 1}, {-90, 390}, hand});
    c.ui.SliderTutorialimg = &Prompt(canvas, "SliderTutorialimg", Rect::Center({0, 150}, {560, 80}),
                                     "DRAG TO LOOK AROUND", Rect::Center({0, 20}, {130, 130}));
    auto& banner = MakeImage(canvas, "TutorialBanner", Rect::At({0.5f, 1}, {0, -120}, {520, 60}),
                             Rgb(230, 140, 30, 0.9f), "pill");
    banner.GetComponent<hw::Image>()->raycastTarget = false;
    MakeText(banner, "Text", Rect::Fill(4), "TRAINING RUN", 34);
    banner.SetActive(false);
    auto& tip = MakeText(canvas, "TutorialTip", Rect::At({0.5f, 1}, {0, -175}, {800, 44}),
                         "Follow the arrows and reach the finish line", 26, Rgb(230, 235, 255));
    tip.gameObject().SetActive(false);
    // Replaces the whole list. The banner and the tip both start hidden and are switched on
    // through it.
    c.ui.TurorialObjc = {&banner, &tip.gameObject()};
}

// Returns the settings button, which opens the settings panel built after it.
hw::Button& BuildPause(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& pausePanel = MakeImage(canvas, "PausePanel", Rect::Fill(), Rgb(0, 0, 0, 0.6f), "");
    pausePanel.SetActive(false);
    auto& panel = MakeImage(pausePanel, "Panel", Rect::Center({0, 0}, {560, 560}), Panel);
    MakeText(panel, "Title", Rect::Center({0, 220}, {480, 70}), "PAUSED", 54, Gold);
    // The pause panel is not stored in c.ui, so the listeners for resume and pause switch it
    // themselves through this handle.
    hw::Handle<hw::GameObject> self(&pausePanel);

    auto& resume = MakeButton(panel, "ResumeBtn", Rect::Center({0, 110}, {380, 84}), "RESUME", Green);
    auto resumeCall = c.Call({&_UIManager::ResumeBtn});
    resume.onClick.AddListener([self, resumeCall] {
        // The panel is hidden first and ResumeBtn runs after it. The pause listener keeps the same
        // order: panel, then manager.
        if (auto* p = self.get()) p->SetActive(false);
        resumeCall();
    });
    auto& restart = MakeButton(panel, "RestartBtn", Rect::Center({0, 10}, {380, 84}), "RESTART", Blue);
    // PauseRestartads runs before ReplyBtn, which starts the race again.
    restart.onClick.AddListener(c.Call({&_UIManager::PauseRestartads, &_UIManager::ReplyBtn}));
    auto& home = MakeButton(panel, "HomeBtn", Rect::Center({0, -90}, {380, 84}), "HOME", Grey);
    home.onClick.AddListener(c.Call({&_UIManager::PauseHomebtn}));
    auto& settingsBtn =
        MakeIconButton(panel, "SettingsBtn", Rect::Center({-150, -200}, {84, 84}), "gear", Grey);
    MakeIconButton(panel, "RateUsBtn", Rect::Center({-50, -200}, {84, 84}), "star", Rgb(230, 140, 30))
        .onClick.AddListener(c.Call({&_UIManager::ClickButton, &_UIManager::RateUSBtn}));
    MakeIconButton(panel, "MoreGamesBtn", Rect::Center({50, -200}, {84, 84}), "plus", Blue)
        .onClick.AddListener(c.Call({&_UIManager::ClickButton, &_UIManager::MoreGameBtn}));
    MakeIconButton(panel, "PrivacyPolicyBtn", Rect::Center({150, -200}, {84, 84}), "info", Grey)
        .onClick.AddListener(c.Call({&_UIManager::ClickButton, &_UIManager::PrivacyPolicyBtn}));

    auto pauseCall = c.Call({&_UIManager::PauseBtn});
    c.ui.PauseBtnB->onClick.AddListener([self, pauseCall] {
        if (auto* p = self.get()) p->SetActive(true);
        pauseCall();
    });
    return settingsBtn;
}

// The settings panel of the pause menu: the menu's panel, wired to this race's sound, camera,
// post-processing and controls so a change is in force at once.
hw::GameObject& BuildRaceSettings(const RaceScreenContext& c, hw::GameObject& canvas) {
    // The values below are taken from c.ui at this moment, so WireWorld must have filled in the
    // sounds, the camera and the post-processing, and the controls must be set, before this is
    // called. Later changes to those c.ui fields do not reach the panel from here.
    Setting& setting = BuildSettingsPanel(canvas, true);
    setting.gameObject().name = "Setting";
    setting.BGMusic = c.ui.BGSound;
    setting.ClickSound = c.ui.clicksound;
    setting.CamFar = c.ui.CamFar;
    setting.postprocessing = c.ui.postprocessing;
    setting.ControlslLR = c.ui.ControlslLR;
    return setting.gameObject();
}

void BuildOverlays(const RaceScreenContext& c, hw::GameObject& canvas) {
    auto& fade = MakeImage(canvas, "Fadeinout", Rect::Fill(), Rgb(0, 0, 0, 0), "");
    // The fade covers the whole screen, so it must let touches through.
    fade.GetComponent<hw::Image>()->raycastTarget = false;
    auto& fadeIn = fade.AddComponent<EasyUIAnimate>();
    fadeIn.DoColorTween = true;
    // Both colours are black and differ in alpha alone, so the screen darkens from clear to full
    // black in 0.6 seconds.
    fadeIn.StartColor = {0, 0, 0, 0};
    fadeIn.EndColor = {0, 0, 0, 1};
    fadeIn.DoColorTime = 0.6f;
    fadeIn.DoColorDelay = 0;
    fade.SetActive(false);
    c.ui.Fadeinout = &fade;

    // Visible when the scene loads, until the intro starts.
    auto& simple = MakeImage(canvas, "SimpleLoading", Rect::Fill(), Rgb(14, 16, 34), "");
    MakeText(simple, "Title", Rect::Center({0, 40}, {800, 100}), "GET READY", 72, Gold);
    MakeText(simple, "Text", Rect::Center({0, -50}, {800, 60}), "LOADING...", 34, Rgb(200, 210, 240));
    c.ui.SimpleLoading = &simple;

    // Slightly see-through and hidden at first, whereas SimpleLoading above is opaque and starts
    // visible.
    auto& cp = MakeImage(canvas, "CpLoading", Rect::Fill(), Rgb(14, 16, 34, 0.92f), "");
    auto& spinner = MakeIcon(cp, "Wheel", Rect::Center({0, 40}, {140, 140}), "steering", Gold);
    // The wheel does not turn: it swells and shrinks between 0.9 and 1.1 of its size.
    auto& spin = spinner.gameObject().AddComponent<EasyUIAnimate>();
    spin.Scale = true;
    spin.PopingEffect = true;
    spin.StartScale = 0.9f;
    spin.EndScale = 1.1f;
    spin.ScaleTime = 0.6f;
    MakeText(cp, "Text", Rect::Center({0, -80}, {800, 60}), "LOADING...", 34, Rgb(200, 210, 240));
    cp.SetActive(false);
    c.ui.CpLoading = &cp;
}

// The back key pauses the race, and closes the settings and the pause panel again; the end-of-run
// screens and the loading overlays take it and do nothing.
void WireBackKey(const RaceScreenContext& c, hw::GameObject& canvas, hw::GameObject* settings) {
    auto& back = canvas.AddComponent<BackKeyScreens>();
    back.readsBackKey = true;
    // With none of the listed screens open, the back key acts as the pause button.
    back.fallback = c.ui.PauseBtnB;
    // Finds a button by name and gives null if the object, the child or the component is missing.
    // A null button is also how a screen is told to take the key and do nothing, so renaming
    // ResumeBtn or CloseBtn raises no error but leaves that screen unable to close with the back
    // key.
    auto button = [&](hw::GameObject* o, const char* name) -> hw::Handle<hw::Button> {
        hw::GameObject* b = o ? o->FindChild(name) : nullptr;
        return b ? b->GetComponent<hw::Button>() : nullptr;
    };
    // Found by its name, because BuildPause keeps no pointer to it in c.ui. The resume button is
    // then looked up in two steps, since it is a child of "Panel" and not of the pause panel
    // directly.
    hw::GameObject* pause = canvas.FindChild("PausePanel");
    back.screens = {{c.ui.MissionClearDialog, nullptr},
                    {c.ui.GameOverDialog, nullptr},
                    {c.ui.ReviveDialog, nullptr},
                    {pause, button(pause ? pause->FindChild("Panel") : nullptr, "ResumeBtn")},
                    {settings, button(settings, "CloseBtn")},
                    {c.ui.SimpleLoading, nullptr},
                    {c.ui.CpLoading, nullptr}};
}

// Must run before the other builders: the race settings take the sounds, the camera and the
// post-processing from the fields set here.
void WireWorld(const RaceScreenContext& c, hw::GameObject& uiObject) {
    c.ui.MainCamera = c.world.mainCamera;
    c.ui.CamFar = c.world.camera;
    c.ui.DirLight = c.world.light;
    c.ui.postprocessing = c.world.postprocessing;
    c.ui.SpeedParticles = c.world.speedParticles;
    // The two sound sources are children of the manager's object and not of the canvas, so they do
    // not depend on any screen being shown.
    auto& click = uiObject.AddChild("ClickSound").AddComponent<hw::AudioSource>();
    click.clip = "click";
    c.ui.clicksound = &click;
    auto& music = uiObject.AddChild("BGSound").AddComponent<hw::AudioSource>();
    music.clip = "music";
    music.loop = true;
    // The music starts by itself and loops; the click source has neither flag set.
    music.playOnAwake = true;
    music.volume = 0.6f;
    c.ui.BGSound = &music;
}

}  // namespace

_UIManager& BuildRaceScreen(hw::Scene& scene, const RaceWorld& world) {
    auto& uiObject = scene.CreateRoot("UIManager");
    auto& ui = uiObject.AddComponent<_UIManager>();
    // The context holds the manager twice: as a reference for the builders to fill in now, and as
    // a handle for the listeners, which may run when it no longer exists.
    const RaceScreenContext c{ui, world, hw::Handle<_UIManager>(&ui)};
    WireWorld(c, uiObject);

    auto& canvas = MakeCanvas(scene, "Canvas");
    BuildHud(c, canvas);
    BuildTutorialPanel(c, canvas);
    // The inner call runs first, so the controls are built before the gauges and return the panel
    // that the gauges are placed under.
    BuildRaceGauges(c, BuildRaceControls(c, canvas));
    BuildTutorialPrompts(c, canvas);
    BuildCountDown(c, canvas);
    BuildRaceDialogs(c, canvas);
    BuildBestRun(c, canvas);
    // The settings button is returned without a listener, because the panel it opens is only built
    // in the next step.
    auto& settingsBtn = BuildPause(c, canvas);
    // The settings open from the pause panel, over it.
    hw::Handle<hw::GameObject> settings(&BuildRaceSettings(c, canvas));
    // The pause panel stays active beneath the settings, so closing the settings leads back to it.
    settingsBtn.onClick.AddListener([settings, click = c.Call({&_UIManager::ClickButton})] {
        click();
        if (auto* s = settings.get()) s->SetActive(true);
    });
    BuildOverlays(c, canvas);
    BuildLoadingScreen(canvas);
    // Comes last because it reads what the earlier builders left behind: the dialogs, the pause
    // button and the loading overlays in c.ui, and the pause panel by name. Run earlier, it would
    // store null entries.
    WireBackKey(c, canvas, settings.get());
    return ui;
}

}  // namespace highwire
