/*
 * Builds the mode choice and the two level lists behind it: a grid for races and a paged scroll
 * view for solo play. Both lists use the same level button, whose object name is its level number
 * and whose children have fixed positions, and both store their buttons in the menu manager in
 * level order. A click passes the button's object to the manager, which has a separate method for
 * each list. Mission texts come from missions.json, and the best time labels are added last
 * because they walk the finished button lists.
 */
#include <algorithm>
#include <array>
#include <string>

#include "content/content_files.h"
#include "content/menu/menu_parts.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menu/saved_state.h"
#include "ui/easy_ui_animate.h"
#include "ui/ui_text_type_writer.h"

namespace highwire::main_menu {

using namespace ui_factory;

namespace {

// Grows from 1.0 to 1.1 and back within 0.8 seconds. The first and last keys are equal so that the
// loop has no jump.
hw::AnimationClip PulseClip() {
    hw::AnimationClip clip;
    clip.loop = true;
    clip.animatePosition = false;
    clip.animateRotation = false;
    clip.animateScale = true;
    for (auto [time, scale] :
         std::array<std::pair<float, float>, 3>{{{0.0f, 1.0f}, {0.4f, 1.1f}, {0.8f, 1.0f}}}) {
        hw::AnimationKey key;
        key.time = time;
        key.scale = glm::vec3(scale);
        clip.keys.push_back(key);
    }
    return clip;
}

// An animation controller that pulses its object, left disabled until the menu turns it on.
void AddPulse(hw::GameObject& o) {
    auto& animator = o.AddComponent<hw::Animator>();
    animator.states.push_back({"Pulse", PulseClip(), {}});
    animator.SetEnabled(false);
}

// A fade-in entrance for a level button, played each time it is enabled.
void AddEntrance(hw::GameObject& o, hw::Color color, float delay, bool enabled) {
    auto& animate = o.AddComponent<EasyUIAnimate>();
    animate.DoColorTween = true;
    // Same colour with zero opacity, so only the fade is seen and the hue does not shift.
    animate.StartColor = {color.r, color.g, color.b, 0.0f};
    animate.EndColor = color;
    animate.DoColorTime = 0.35f;
    animate.DoColorDelay = delay;
    animate.SetEnabled(enabled);
}

// Returns exactly LevelCount texts whatever the file holds, so the text for a level can be read at
// level - 1.
std::vector<std::string> MissionStatements(hw::Engine& engine) {
    std::vector<std::string> out;
    const auto& doc = ContentFiles::Of(engine).Json("missions.json");
    // Entries that are not texts are skipped, and later ones move up: if the third of twelve is a
    // number, the fourth text becomes that of level 3 and the last level gets a filler.
    if (doc.is_object() && doc.contains("missions") && doc["missions"].is_array())
        for (auto& m : doc["missions"])
            if (m.is_string()) out.push_back(m.get<std::string>());
    if (static_cast<int>(out.size()) != LevelCount) {
        hw::LogError("missions.json must hold " + std::to_string(LevelCount) + " mission statements; " +
                     std::to_string(out.size()) + " found, the rest are filled in");
        // Cuts surplus texts as well as adding empty ones, which the loop then replaces with a
        // plain sentence naming the level.
        out.resize(LevelCount);
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i].empty()) out[i] = "Reach the finish of level " + std::to_string(i + 1) + ".";
    }
    return out;
}

// A level button named by its level number: child 0 the number, 1 the highest-unlocked marker,
// 2 the lock, 3 the selection marker.
hw::GameObject& MakeLevelButton(hw::GameObject& parent, int level, glm::vec2 position, bool entranceOn) {
    // Shared by the button and its entrance, so that the fade ends in the button's own colour.
    const hw::Color color = palette::MenuBlue;
    auto& button = MakeButton(parent, std::to_string(level), Rect::At({0, 0.5f}, position, {160, 160}),
                              std::to_string(level), color);
    // The label made with the button is child 0, so the marker, lock and selection must follow in
    // this order; code that looks children up by index depends on it.
    auto& highest = MakeImage(button.gameObject(), "Highest", Rect::At({0.5f, 1}, {0, 10}, {48, 48}),
                              palette::Gold, "star");
    highest.SetActive(false);
    // A badge in the corner, so the number stays readable.
    auto& lock = MakeImage(button.gameObject(), "Lock", Rect::At({1, 0}, {-6, 6}, {52, 52}),
                           Rgb(30, 30, 40, 0.9f), "lock");
    // Only level 1 is built unlocked.
    lock.SetActive(level != 1);
    // The negative margin makes the outline reach 6 units beyond the button on each side.
    auto& selected =
        MakeImage(button.gameObject(), "Selected", Rect::Fill(-6), Rgb(255, 220, 60), "rounded_outline");
    selected.SetActive(false);
    // The resting scale lies below the pulse clip's range of 1.0 to 1.1.
    button.gameObject().transform().localScale = glm::vec3(0.9f);
    AddPulse(button.gameObject());
    // The delays repeat every five levels: level 1 starts at once, level 5 after 0.2 seconds and
    // level 6 at once again.
    AddEntrance(button.gameObject(), color, 0.05f * static_cast<float>((level - 1) % 5), entranceOn);
    return button.gameObject();
}

// Two rows of six.
void BuildRaceList(const MenuBuild& menu, hw::GameObject& raceList) {
    auto& manager = menu.manager;
    const MM m = menu.m;
    MakeText(raceList, "Title", Rect::At({0.5f, 1}, {0, -70}, {900, 80}), "RACE", 56, palette::Gold);
    auto& raceGrid = MakeGroup(raceList, "Levels", Rect::Center({0, 40}, {1160, 380}));
    for (int level = 1; level <= LevelCount; ++level) {
        // Level 8 gets column 1 and row 1, so x = 20 + 192 = 212 and y = 95 - 190 = -95. The sixth
        // column ends at 1140, inside the grid's 1160 units.
        const int col = (level - 1) % 6, rowIndex = (level - 1) / 6;
        auto& b = MakeLevelButton(raceGrid, level, {20.0f + 192.0f * col, 95.0f - 190.0f * rowIndex}, true);
        hw::Handle<hw::GameObject> bh(&b);
        // Added after the button exists because the click must pass the button's own object. Both
        // handles are checked, so a click does nothing once the manager or the button is gone.
        b.GetComponent<hw::Button>()->onClick.AddListener(menu.WithClick([m, bh] {
            auto* p = m.get();
            if (auto* o = bh.get(); p && o) p->LevelBtnFunc(*o);
        }));
        // Level n is stored at index n - 1; the best time labels count on this to find the level
        // of a button.
        manager.LevelBtn.push_back(&b);
    }
    auto& missionTxt = MakeText(raceList, "MissionTxt", Rect::At({0.5f, 0}, {-120, 150}, {900, 90}), "", 28,
                                Rgb(230, 230, 255));
    missionTxt.gameObject().AddComponent<UITextTypeWriter>();
    manager.MissionTxt = &missionTxt;
    auto& racePlay = MakeButton(raceList, "Levelbtnnextbtn", Rect::At({1, 0}, {-60, 50}, {260, 100}), "PLAY",
                                palette::Orange, menu.WithClick(Call(m, &Menu_Manager::LevelBtnnext)));
    manager.Levelbtnnextbtn = &racePlay.gameObject();
}

// A scroll view of three pages (levels 1-5, 6-10, 11-12).
void BuildSoloList(const MenuBuild& menu, hw::GameObject& soloList) {
    auto& manager = menu.manager;
    const MM m = menu.m;
    MakeText(soloList, "Title", Rect::At({0.5f, 1}, {0, -70}, {900, 80}), "SOLO", 56, palette::Gold);
    auto& view = MakeGroup(soloList, "LevelScroll", Rect::Center({0, 80}, {1000, 220}));
    auto& viewport = MakeGroup(view, "Viewport", Rect::Fill());
    // Page 2 starts 1000 units in and page 3 1978: the two page positions of the scroll bar.
    auto& content = MakeGroup(viewport, "Content", Rect{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3053.5f, 0}});
    auto& scroll = view.AddComponent<hw::ScrollRect>();
    scroll.content = content.GetComponent<hw::RectTransform>();
    scroll.viewport = viewport.GetComponent<hw::RectTransform>();
    auto& barObject =
        MakeImage(soloList, "LevelSliderSingle", Rect::Center({0, -60}, {1000, 16}), Rgb(40, 40, 70));
    auto& bar = barObject.AddComponent<hw::Scrollbar>();
    bar.size = 0.33f;
    // The same bar goes to the scroll view and to the manager, so both work on one scroll
    // position.
    scroll.horizontalScrollbar = &bar;
    manager.LevelSliderSingle = &bar;
    // These must agree with the content width. The view is 1000 wide, so 2053.5 units are left to
    // scroll: page 2 lies at about 0.487 of the bar's range and page 3 at about 0.963.
    const std::array<float, 3> pageStart{0.0f, 1000.0f, 1978.0f};
    for (int level = 1; level <= LevelCount; ++level) {
        // Level 7 is on page 1, slot 1, at x = 1000 + 20 + 200 = 1220. The limit of 2 keeps the
        // index inside pageStart; levels past 15 would continue to the right on the last page.
        const int page = std::min((level - 1) / 5, 2);
        const int slot = (level - 1) - 5 * page;
        // The entrance is built switched off here, unlike in the race list.
        auto& b = MakeLevelButton(content, level,
                                  {pageStart[static_cast<size_t>(page)] + 20.0f + 200.0f * slot, 0}, false);
        hw::Handle<hw::GameObject> bh(&b);
        b.GetComponent<hw::Button>()->onClick.AddListener(menu.WithClick([m, bh] {
            auto* p = m.get();
            if (auto* o = bh.get(); p && o) p->LevelBtnFuncSingle(*o);
        }));
        manager.LevelBtnSingle.push_back(&b);
    }
    MakeButton(soloList, "PagePrevBtn", Rect::Center({-560, 80}, {80, 120}), "<", palette::Arrow,
               menu.WithClick(Call(m, &Menu_Manager::LevelSelectionLeftBtnSingle)));
    MakeButton(soloList, "PageNextBtn", Rect::Center({560, 80}, {80, 120}), ">", palette::Arrow,
               menu.WithClick(Call(m, &Menu_Manager::LevelSelectionRightBtnSingle)));
    auto& missionSingle = MakeText(soloList, "MissionTxtSingle", Rect::At({0.5f, 0}, {-120, 150}, {900, 90}),
                                   "", 28, Rgb(230, 230, 255));
    missionSingle.gameObject().AddComponent<UITextTypeWriter>();
    manager.MissionTxtSingle = &missionSingle;
    auto& soloPlay =
        MakeButton(soloList, "LevelbtnnextbtnSingle", Rect::At({1, 0}, {-60, 50}, {260, 100}), "PLAY",
                   palette::Orange, menu.WithClick(Call(m, &Menu_Manager::LevelBtnnextSingle)));
    manager.LevelbtnnextbtnSingle = &soloPlay.gameObject();
    // The race list stays active, so exactly one list is on before a mode is picked.
    soloList.SetActive(false);
}

}  // namespace

void BuildLevelLists(const MenuBuild& menu) {
    auto& modes = menu.modes;
    auto& levels = menu.levels;
    const MM m = menu.m;
    const auto homeH = menu.homeH(), modesH = menu.modesH(), levelsH = menu.levelsH();

    MakeText(modes, "Title", Rect::At({0.5f, 1}, {0, -90}, {900, 100}), "CHOOSE A MODE", 64, palette::Gold);
    auto& raceList = MakeGroup(levels, "RaceList", Rect::Fill());
    auto& soloList = MakeGroup(levels, "SoloList", Rect::Fill());
    // Each mode button sets both lists, because the one shown last time keeps its state while the
    // level screen is hidden.
    hw::Handle<hw::GameObject> raceH(&raceList), soloH(&soloList);
    // Solo is mode 0 and race is mode 1 for the manager, which is told before the screens change.
    MakeButton(modes, "SoloBtn", Rect::Center({-220, 0}, {360, 200}), "SOLO", palette::MenuBlue,
               menu.WithClick([m, modesH, levelsH, raceH, soloH] {
                   if (auto* p = m.get()) p->ModeSelection(0);
                   Show({{modesH, false}, {levelsH, true}, {raceH, false}, {soloH, true}})();
               }));
    MakeButton(modes, "RaceBtn", Rect::Center({220, 0}, {360, 200}), "RACE", Rgb(200, 80, 60),
               menu.WithClick([m, modesH, levelsH, raceH, soloH] {
                   if (auto* p = m.get()) p->ModeSelection(1);
                   Show({{modesH, false}, {levelsH, true}, {raceH, true}, {soloH, false}})();
               }));
    MakeButton(modes, "BackBtn", Rect::At({0, 1}, {40, -40}, {200, 80}), "BACK", palette::Back,
               menu.WithClick([modesH, homeH, toHome = menu.CamTo(0)] {
                   Show({{modesH, false}, {homeH, true}})();
                   toHome();
               }));
    // No camera move is needed: the mode buttons do not move it on the way in either. Show returns
    // the action, so it is passed on here without being called.
    MakeButton(levels, "BackBtn", Rect::At({0, 1}, {40, -40}, {200, 80}), "BACK", palette::Back,
               menu.WithClick(Show({{levelsH, false}, {modesH, true}})));

    menu.manager.MissionStatement = MissionStatements(menu.engine);
    BuildRaceList(menu, raceList);
    BuildSoloList(menu, soloList);
    // Must follow both list builders: it reads the button lists they fill, and before them it
    // would find nothing to label. It also adds its plate as a further child, after the four fixed
    // ones.
    AddBestTimeLabels(menu);
}

}  // namespace highwire::main_menu
