/*
 * Builds the garage screen: one info panel per catalog car, the step buttons, the lock badge and
 * the buy, select and back buttons. Each panel shows its car's stats as percentages of the best
 * value in the catalog, through bars and counters that start from 0. Widgets whose state changes
 * later are stored in the menu manager, which also receives the step, buy and select clicks. The
 * starting state is that of car 0: its panel visible, no lock, no buy button and no step to the
 * left.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/cars/car_catalog.h"
#include "content/menu/menu_parts.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/animator.h"
#include "engine/ui/selectable.h"
#include "menu/car_stat_bar.h"
#include "menu/saved_state.h"
#include "ui/easy_ui_animate.h"
#include "ui/score_counter.h"

namespace highwire::main_menu {

using namespace ui_factory;

namespace {

// Rounds to the nearest whole percent and keeps the result within 0 to 100: 150 against a best of
// 200 gives 75. A best of 0, when no car has any of that stat, gives 0 instead of a division by
// zero.
int StatPercent(float value, float best) {
    return best > 0 ? std::clamp(static_cast<int>(std::lround(100.0f * value / best)), 0, 100) : 0;
}

// The info panel of car k: child 0 the name, child 1 the "OWN" text, child 2 the five stat bars.
hw::GameObject& MakeInfoPanel(hw::GameObject& parent, const CarCatalog& catalog, int k) {
    const auto& car = catalog.car(k);
    // The maxima are taken over the whole catalog, so bars can be compared from car to car and the
    // leading car in a stat shows 100. They start from 0 so that only catalog values count. For
    // "WEIGHT" a full bar means the heaviest car, not the best one.
    CarStats best;
    best.topSpeed = best.acceleration = best.handling = best.nitroPower = best.mass = 0;
    for (const auto& c : catalog.cars()) {
        best.topSpeed = std::max(best.topSpeed, c.stats.topSpeed);
        best.acceleration = std::max(best.acceleration, c.stats.acceleration);
        best.handling = std::max(best.handling, c.stats.handling);
        best.nitroPower = std::max(best.nitroPower, c.stats.nitroPower);
        best.mass = std::max(best.mass, c.stats.mass);
    }
    // Car 0's panel name is no ownership key: car 0 is always owned.
    const std::string name = k == 0 ? "GunObj1" : CarOwnershipKey(k);
    auto& panel = MakeImage(parent, name, Rect::At({0, 0.5f}, {40, 0}, {440, 420}), palette::InfoBox);
    // Only the first car's panel starts visible. The name, "OwnTxt" and "Stats" must be created in
    // this order to get the child indices 0, 1 and 2.
    panel.SetActive(k == 0);
    MakeText(panel, "CarName", Rect::At({0.5f, 1}, {0, -40}, {400, 60}), car.name, 40, palette::Gold);
    MakeText(panel, "OwnTxt", Rect::At({0.5f, 1}, {0, -95}, {400, 40}), "", 30, Rgb(90, 220, 90));
    // Below the name and the "OWN" line.
    auto& stats = MakeGroup(panel, "Stats", Rect::At({0.5f, 0}, {0, 20}, {400, 260}));
    auto& statsAnimator = stats.AddComponent<hw::Animator>();
    {
        // Scales the stats group up from 0.85 over 0.4 seconds. Position and rotation are switched
        // off so that the clip leaves the group's layout alone.
        hw::AnimationClip open;
        open.animatePosition = open.animateRotation = false;
        open.animateScale = true;
        hw::AnimationKey a, b;
        a.scale = glm::vec3(0.85f);
        b.time = 0.4f;
        statsAnimator.states.push_back({"Open", open, {}});
        // The push above copied the clip, so the keys are set on the stored copy; adding them to
        // the local one at this point would change nothing.
        statsAnimator.states.back().clip.keys = {a, b};
    }
    const std::array<std::pair<const char*, int>, 5> rows{{
        {"SPEED", StatPercent(car.stats.topSpeed, best.topSpeed)},
        {"ACCELERATION", StatPercent(car.stats.acceleration, best.acceleration)},
        {"HANDLING", StatPercent(car.stats.handling, best.handling)},
        {"NITRO", StatPercent(car.stats.nitroPower, best.nitroPower)},
        {"WEIGHT", StatPercent(car.stats.mass, best.mass)},
    }};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows sit at 100, 50, 0, -50 and -100 around the group's centre; at 44 high they take 244
        // of its 260 units.
        const float y = 100.0f - 50.0f * static_cast<float>(i);
        auto& row = MakeGroup(stats, rows[i].first, Rect::Center({0, y}, {400, 44}));
        auto& slide = row.AddComponent<EasyUIAnimate>();
        slide.Move = true;
        slide.MoveStartX = -300;
        slide.MoveEndX = 0;
        // The slide is horizontal only, so both ends need the row's own y; a different value would
        // pull the row out of its place. The delays grow by 0.06 seconds per row, up to 0.24 for
        // the last.
        slide.MoveStartY = slide.MoveEndY = y;
        slide.MoveTime = 0.3f;
        slide.MoveDelay = 0.06f * static_cast<float>(i);
        MakeText(row, "Label", Rect::At({0, 0.5f}, {0, 0}, {150, 40}), rows[i].first, 20, Rgb(220, 220, 240),
                 hw::TextAnchor::MiddleLeft);
        auto& fill =
            MakeBar(row, "Bar", Rect::At({0, 0.5f}, {155, 0}, {180, 22}), Rgb(40, 40, 70), Rgb(90, 200, 255));
        auto& value =
            MakeText(row, "Value", Rect::At({1, 0.5f}, {0, 0}, {60, 40}), "0", 22, Rgb(255, 255, 255));
        auto& counter = row.AddComponent<ScoreCounter>();
        counter.Counter = &value;
        // The bar component sits on the fill itself and gets the percentage, not the raw stat. It
        // reaches the number beside the bar through the counter, which writes to the "Value" text.
        auto& statBar = fill.gameObject().AddComponent<_CarSpecification>();
        statBar.prevalue = 0;
        statBar.BarValue = rows[i].second;
        statBar.txtvalue = &counter;
    }
    return panel;
}

}  // namespace

void BuildGaragePanel(const MenuBuild& menu) {
    auto& garage = menu.garage;
    auto& manager = menu.manager;
    const auto& catalog = menu.catalog;
    const int carCount = catalog.size();
    const MM m = menu.m;
    const auto garageH = menu.garageH(), homeH = menu.homeH(), modesH = menu.modesH();

    auto& infoPanels = MakeGroup(garage, "InfoPanels", Rect::Fill());
    // Panels are added in catalog order, so InfoPanel[k] belongs to car k.
    for (int k = 0; k < carCount; ++k) manager.InfoPanel.push_back(&MakeInfoPanel(infoPanels, catalog, k));
    // The step buttons flank the buy and select buttons, clear of the info panel and the car.
    auto& left = MakeButton(garage, "StoreLeftbtn", Rect::At({0.5f, 0}, {-215, 60}, {90, 90}), "<",
                            palette::Arrow, menu.WithClick(Call(m, &Menu_Manager::LeftBtn)));
    // Car 0 comes first, so there is nothing to its left, and a step to the right needs at least a
    // second car.
    left.interactable = false;
    auto& right = MakeButton(garage, "StoreRightbtn", Rect::At({0.5f, 0}, {215, 60}, {90, 90}), ">",
                             palette::Arrow, menu.WithClick(Call(m, &Menu_Manager::Rightbtn)));
    right.interactable = carCount > 1;
    manager.StoreLeftbtn = &left;
    manager.StoreRightbtn = &right;
    auto& lock = MakeImage(garage, "Lock", Rect::Center({200, 120}, {90, 90}), palette::LockShade, "lock");
    lock.SetActive(false);
    manager.Lock = &lock;
    auto& buy = MakeButton(garage, "Buybtn", Rect::At({0.5f, 0}, {0, 60}, {260, 90}), "BUY",
                           palette::MenuGreen, menu.WithClick(Call(m, &Menu_Manager::BuyBtnFunc)));
    // Buy and select share the same position and size, so only one of them should be active at a
    // time.
    buy.gameObject().SetActive(false);
    // The price sits on the buy button, so it shows only while the car is for sale.
    auto& priceBox = MakeImage(buy.gameObject(), "PriceBox",
                               Rect{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 16}, {300, 70}}, palette::InfoBox);
    // Keeps the price box from catching clicks, since it is decoration on the button.
    priceBox.GetComponent<hw::Image>()->raycastTarget = false;
    MakeImage(priceBox, "CoinIcon", Rect::At({0, 0.5f}, {10, 0}, {50, 50}), palette::Gold, "coin");
    // An empty catalog shows a price of 0 instead of asking for a car that does not exist.
    manager.PriceTxt = &MakeText(priceBox, "PriceTxt", Rect::At({1, 0.5f}, {-15, 0}, {220, 60}),
                                 std::to_string(carCount > 0 ? catalog.car(0).price : 0), 36,
                                 Rgb(255, 255, 255), hw::TextAnchor::MiddleRight);
    manager.Buybtn = &buy.gameObject();
    // The manager takes the selection before the garage is hidden and the mode screen shown.
    // Camera place 2 serves the mode screen, as 0 does home.
    auto& select = MakeButton(garage, "SelectBtn", Rect::At({0.5f, 0}, {0, 60}, {260, 90}), "SELECT",
                              palette::Orange, menu.WithClick([m, garageH, modesH, toLevels = menu.CamTo(2)] {
                                  if (auto* p = m.get()) p->SelectionBtn();
                                  Show({{garageH, false}, {modesH, true}})();
                                  toLevels();
                              }));
    manager.SelectBtn = &select.gameObject();
    // Leaves without calling the manager, so going back does not select the car on show.
    MakeButton(garage, "BackBtn", Rect::At({0, 1}, {40, -40}, {200, 80}), "BACK", palette::Back,
               menu.WithClick([garageH, homeH, toHome = menu.CamTo(0)] {
                   Show({{garageH, false}, {homeH, true}})();
                   toHome();
               }));
}

}  // namespace highwire::main_menu
