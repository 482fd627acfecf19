/*
 * Builds the tutorial's three layers of interface in code: the title card over the intro, the
 * driving screen with its hints, and the panel shown at the end. The scene builder calls the three
 * build functions once each and hands the end panel to the car's script. Two links lead back into
 * the game: the title card's animation calls the car's `camera1` when its step ends, and the LEVEL
 * 1 button saves mode and level before it loads the race. Hint positions are worked out from the
 * laid-out course.
 */
#include "content/tutorial_screens.h"

#include <algorithm>
#include <string>

#include "content/driving_controls.h"
#include "content/scenes.h"
#include "content/track/course_layout.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/loading_manager.h"
#include "menu/saved_state.h"
#include "platform/tween/tween_animation.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/control_layout.h"
#include "race/tutorial_car.h"
#include "race/tutorial_hud.h"
#include "ui/easy_ui_animate.h"

namespace highwire {

using namespace ui_factory;

namespace {

using namespace palette;

// Piece numbers of content/levels/tutorial.json that the hints refer to.
enum TutorialPiece { FirstCurve = 2, SecondCurve = 4, Ramp = 6, Landing = 8, NitroStraight = 9, Finish = 10 };

// A hint tied to a course piece instead of a fixed distance, so it moves along when an earlier
// piece changes length.
struct TipPlace {
    int piece;
    float offset;  // metres from the piece's start; before it when negative
    const char* text;
};

// Rows reach the HUD in this order without sorting, so keep them in driving order. If the ramp
// piece started at 300 m, its offset of -45 would show the hint from 255 m.
const TipPlace TipPlaces[] = {
    {0, 0.0f, "Hold GAS to drive off"},
    {FirstCurve, -35.0f, "A curve: steer right with the arrows"},
    {SecondCurve, -15.0f, "Now steer left"},
    {Ramp, -45.0f, "Ramp ahead: keep the gas on and jump the gap"},
    {Landing, 20.0f, "Nice jump!"},
    {NitroStraight, 12.0f, "Hold NITRO for a boost"},
    {Finish, -25.0f, "Cross the finish line"},
};

void PlaySoloLevelOne() {
    hw::Engine& engine = hw::Engine::Current();
    // Back to normal speed before leaving, whatever scale the drive ended with.
    engine.time.timeScale = 1.0f;
    // The race takes its level from the saved state, as when the menu starts it.
    const SavedState saved = SavedState::Of(engine);
    // Mode and level must both be saved before the load is requested below.
    saved.SetMode(GameMode::Solo);
    saved.SetLevel(1);
    // The loading manager may be absent; the scene is then loaded directly.
    if (auto* manager = LoadingManager::instance())
        manager->LoadLevel("GamePlay", "Tutorial");
    else
        engine.LoadScene("GamePlay");
}

}  // namespace

// Order 5 puts this canvas over the driving canvas (0) and under the end panel's (10).
hw::GameObject& BuildTutorialTitle(hw::GameObject& startingScene, TutorialCar& car) {
    hw::Scene& scene = *startingScene.scene();
    auto& canvas = MakeCanvas(scene, "IntroCanvas", 5);
    canvas.SetParent(&startingScene, false);
    // Letterbox bars: the intro is a film, not a screen to touch.
    for (float edge : {0.0f, 1.0f})
        MakeImage(canvas, edge > 0 ? "BarTop" : "BarBottom",
                  Rect{{0, edge}, {1, edge}, {0.5f, edge}, {0, 0}, {0, 86}}, Rgb(0, 0, 0, 0.85f), "");

    // Anchor and pivot are both top centre, so the card hangs 140 units below the top edge, clear
    // of the 86-unit bar, and scales from its own top edge.
    auto& card = MakeGroup(canvas, "TitleCard", Rect::At({0.5f, 1.0f}, {0, -140}, {900, 200}));
    MakeImage(card, "Backing", Rect::Fill(), Rgb(10, 12, 28, 0.55f), "rounded");
    MakeText(card, "Title", Rect::Center({0, 30}, {880, 110}), "TUTORIAL", 88, Gold);
    MakeText(card, "Subtitle", Rect::Center({0, -58}, {880, 50}), "Gas, steering, a jump and nitro", 34,
             Rgb(230, 230, 255));
    // On the bottom bar, clear of the course below.
    MakeText(canvas, "GetReady", Rect::At({0.5f, 0.0f}, {0, 18}, {900, 50}),
             "Watch the course, then it is your turn", 30, Rgb(230, 230, 255, 0.9f));

    // The card settles over the whole intro; its end is the cue for the driving camera's views.
    card.transform().localScale = {0.9f, 0.9f, 1.0f};
    auto& settle = card.AddComponent<TweenAnimation>();
    // A repeating animation would reach the end of its step again and could cue the cameras more
    // than once.
    settle.loop = false;
    settle.steps = {
        {TweenAnimationStep::Kind::Scale, {1.0f, 1.0f, 1.0f}, TutorialIntroSeconds, Ease::OutCubic}};
    settle.AddStepListener(car, &TutorialCar::camera1);
    return canvas;
}

hw::GameObject& BuildTutorialHud(hw::GameObject& drivingCamera, ChaseCamera& chase,
                                 const CourseLayout& course) {
    hw::Scene& scene = *drivingCamera.scene();
    auto& canvas = MakeCanvas(scene, "DrivingCanvas");
    canvas.SetParent(&drivingCamera, false);
    auto& hud = MakeGroup(canvas, "Hud", Rect::Fill());

    // Filled in by `BuildDrivingControls`; an entry can stay null, hence the checks in the loop
    // below.
    hw::Image* gauges[2] = {nullptr, nullptr};
    ControlLayout& layout = BuildDrivingControls(hud, &chase, {}, gauges);
    // Nothing here follows the car's nitro level, so the gauges stay away rather than show a full tank.
    for (hw::Image* g : gauges)
        if (hw::GameObject* back = g ? g->gameObject().parent() : nullptr) back->SetActive(false);
    // The saved control side, as the race applies it at its start.
    if (SavedState::Of(scene.engine()).GetInt(keys::FlipControl) != 0)
        layout.RightSideControlBtn();
    else
        layout.LeftSideControlBtn();

    auto& badge =
        MakeImage(hud, "Badge", Rect::At({0, 1}, {24, -24}, {240, 64}), Rgb(10, 12, 28, 0.8f), "pill");
    MakeText(badge, "Text", Rect::Fill(), "TUTORIAL", 32, Gold);

    auto& tipBox =
        MakeImage(hud, "TipBox", Rect::At({0.5f, 1}, {0, -100}, {760, 76}), Rgb(10, 12, 28, 0.8f), "pill");
    // The box is only a notice, so touches on it should not stop there.
    tipBox.GetComponent<hw::Image>()->raycastTarget = false;
    auto& tipText = MakeText(tipBox, "TipText", Rect::Fill(8), "", 34);
    auto& screen = canvas.AddComponent<TutorialHud>();
    screen.TipText = &tipText;
    screen.Hud = &hud;
    for (const TipPlace& place : TipPlaces) {
        // The fallback course may have fewer pieces than the enum expects. The finish hint needs
        // at least eleven; a row beyond the end is dropped instead of read out of range.
        if (place.piece >= static_cast<int>(course.pieces.size())) continue;
        // Clamped to the start line: a piece starting at 20 m with offset -35 gives 0, not -15.
        const float from = std::max(0.0f, course.pieces[place.piece].startDistance + place.offset);
        screen.Tips.push_back({from, place.text});
    }
    return canvas;
}

// Returns the backdrop, not the canvas, because only the backdrop is switched on at the end.
hw::GameObject& BuildTutorialComplete(hw::Scene& scene) {
    auto& canvas = MakeCanvas(scene, "Canvas", 10);
    auto& backdrop = MakeImage(canvas, "TutorialComplete", Rect::Fill(), Rgb(0, 0, 0, 0.45f), "");
    backdrop.SetActive(false);
    auto& panel = MakeImage(backdrop, "Panel", Rect::Center({0, 0}, {760, 480}), Panel);
    // Pops from 0.6 to full size in a quarter of a second; `OutBack` overshoots a little before it
    // settles.
    auto& pop = panel.AddComponent<EasyUIAnimate>();
    pop.Scale = true;
    pop.StartScale = 0.6f;
    pop.EndScale = 1.0f;
    pop.ScaleTime = 0.25f;
    pop.ScaleEase = Ease::OutBack;

    MakeIcon(panel, "Trophy", Rect::Center({0, 150}, {110, 110}), "trophy").color = Gold;
    MakeText(panel, "Title", Rect::Center({0, 55}, {700, 70}), "TUTORIAL COMPLETE", 50, Gold);
    MakeText(panel, "Message", Rect::Center({0, -30}, {680, 90}),
             "You know the controls. Now take on the first level!", 30, Rgb(230, 230, 255));
    MakeLabelledButton(panel, "MenuBtn", Rect::Center({-170, -160}, {260, 90}), "MENU", Grey, "home", 34,
                       [] { hw::Engine::Current().LoadScene("MainMenu"); });
    MakeLabelledButton(panel, "Level1Btn", Rect::Center({170, -160}, {260, 90}), "LEVEL 1", Green, "play", 34,
                       PlaySoloLevelOne);

    // Hangs on the canvas beside the backdrop, so it does not depend on the hidden panel being
    // shown.
    BuildLoadingScreen(canvas);
    return backdrop;
}

}  // namespace highwire
