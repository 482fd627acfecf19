/*
 * Builds the home screen's title and buttons and connects most of them to their actions. A button
 * that leads to another screen hides home, shows the target panel and moves the camera to that
 * panel's place; the others call the menu manager directly. Settings, rate and quit get no action
 * here and are returned for the caller to connect.
 */
#include "content/menu/menu_parts.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/ui/selectable.h"

namespace highwire::main_menu {

using namespace ui_factory;

HomeButtons BuildHomePanel(const MenuBuild& menu) {
    auto& home = menu.home;
    const MM m = menu.m;
    // Clicks happen after this function has ended, so the lambdas keep copies of these handles
    // rather than references to locals.
    const auto homeH = menu.homeH(), garageH = menu.garageH(), modesH = menu.modesH();

    MakeText(home, "Title", Rect::At({0.5f, 1}, {0, -90}, {900, 120}), "HIGHWIRE", 96, palette::Gold);
    // Play opens the mode choice, not a level list; the level lists are reached from there.
    MakeButton(home, "PlayBtn", Rect::At({0.5f, 0}, {0, 140}, {340, 110}), "PLAY", palette::Orange,
               menu.WithClick([homeH, modesH, toLevels = menu.CamTo(2)] {
                   Show({{homeH, false}, {modesH, true}})();
                   toLevels();
               }));
    MakeButton(home, "GarageBtn", Rect::At({0, 0}, {40, 40}, {240, 90}), "GARAGE", palette::MenuBlue,
               menu.WithClick([homeH, garageH, toGarage = menu.CamTo(1)] {
                   Show({{homeH, false}, {garageH, true}})();
                   toGarage();
               }));
    auto& settingsBtn =
        MakeButton(home, "SettingBtn", Rect::At({0, 1}, {40, -40}, {90, 90}), "", palette::Arrow);
    MakeImage(settingsBtn.gameObject(), "Icon", Rect::Fill(12), Rgb(255, 255, 255), "gear");
    MakeButton(home, "FreeCoinsBtn", Rect::At({1, 0}, {-40, 40}, {260, 90}), "FREE COINS", palette::MenuGreen,
               menu.WithClick(Call(m, &Menu_Manager::ShowRewardedVideo)));
    // The shop is the garage screen: this does what the garage button does, after telling the
    // manager through ShopEventCall.
    MakeButton(home, "ShopBtn", Rect::At({1, 0}, {-40, 150}, {260, 90}), "SHOP", Rgb(200, 120, 40),
               menu.WithClick([m, homeH, garageH, toGarage = menu.CamTo(1)] {
                   if (auto* p = m.get()) p->ShopEventCall();
                   Show({{homeH, false}, {garageH, true}})();
                   toGarage();
               }));
    MakeButton(home, "TutorialBtn", Rect::At({0, 0}, {300, 40}, {240, 90}), "TUTORIAL", palette::MenuBlue,
               menu.WithClick(Call(m, &Menu_Manager::Tutorialbtn)));
    auto& side = MakeGroup(home, "Links", Rect::At({0, 0.5f}, {40, 0}, {240, 330}));
    auto& rateBtn = MakeButton(side, "RateBtn", Rect::Center({0, 110}, {240, 80}), "RATE US", palette::Link);
    MakeButton(side, "MoreGamesBtn", Rect::Center({0, 0}, {240, 80}), "MORE GAMES", palette::Link,
               menu.WithClick(Call(m, &Menu_Manager::MoreGameBtn)));
    MakeButton(side, "PrivacyBtn", Rect::Center({0, -110}, {240, 80}), "PRIVACY", palette::Link,
               menu.WithClick(Call(m, &Menu_Manager::PrivacyPolicyBtn)));
    auto& quitBtn =
        MakeButton(home, "QuitBtn", Rect::At({0, 1}, {150, -40}, {90, 90}), "X", palette::MenuRed);
    // The order must match the fields of HomeButtons, since nothing but position tells the three
    // buttons apart.
    return {settingsBtn, rateBtn, quitBtn};
}

}  // namespace highwire::main_menu
