#include "content/menu/menu_parts.h"
#include "content/ui_factory.h"
#include "engine/ui/selectable.h"

namespace highwire::main_menu {

using namespace ui_factory;

HomeButtons BuildHomePanel(const MenuBuild& menu) {
    auto& home = menu.home;
    const MM m = menu.m;
    const auto homeH = menu.homeH(), garageH = menu.garageH(), modesH = menu.modesH();

    MakeText(home, "Title", Rect::At({0.5f, 1}, {0, -90}, {900, 120}), "HIGHWIRE", 96, Rgb(255, 200, 40));
    MakeButton(home, "PlayBtn", Rect::At({0.5f, 0}, {0, 140}, {340, 110}), "PLAY", Rgb(255, 150, 30),
               menu.WithClick([homeH, modesH, toLevels = menu.CamTo(2)] {
                   Show({{homeH, false}, {modesH, true}})();
                   toLevels();
               }));
    MakeButton(home, "GarageBtn", Rect::At({0, 0}, {40, 40}, {240, 90}), "GARAGE", Rgb(60, 110, 200),
               menu.WithClick([homeH, garageH, toGarage = menu.CamTo(1)] {
                   Show({{homeH, false}, {garageH, true}})();
                   toGarage();
               }));
    auto& settingsBtn =
        MakeButton(home, "SettingBtn", Rect::At({0, 1}, {40, -40}, {90, 90}), "", Rgb(70, 90, 160));
    MakeImage(settingsBtn.gameObject(), "Icon", Rect::Fill(12), Rgb(255, 255, 255), "gear");
    MakeButton(home, "FreeCoinsBtn", Rect::At({1, 0}, {-40, 40}, {260, 90}), "FREE COINS", Rgb(60, 170, 90),
               menu.WithClick(Call(m, &Menu_Manager::ShowRewardedVideo)));
    MakeButton(home, "ShopBtn", Rect::At({1, 0}, {-40, 150}, {260, 90}), "SHOP", Rgb(200, 120, 40),
               menu.WithClick([m, homeH, garageH, toGarage = menu.CamTo(1)] {
                   if (auto* p = m.get()) p->ShopEventCall();
                   Show({{homeH, false}, {garageH, true}})();
                   toGarage();
               }));
    MakeButton(home, "TutorialBtn", Rect::At({0, 0}, {300, 40}, {240, 90}), "TUTORIAL", Rgb(60, 110, 200),
               menu.WithClick(Call(m, &Menu_Manager::Tutorialbtn)));
    auto& side = MakeGroup(home, "Links", Rect::At({0, 0.5f}, {40, 0}, {240, 330}));
    auto& rateBtn =
        MakeButton(side, "RateBtn", Rect::Center({0, 110}, {240, 80}), "RATE US", Rgb(90, 70, 160));
    MakeButton(side, "MoreGamesBtn", Rect::Center({0, 0}, {240, 80}), "MORE GAMES", Rgb(90, 70, 160),
               menu.WithClick(Call(m, &Menu_Manager::MoreGameBtn)));
    MakeButton(side, "PrivacyBtn", Rect::Center({0, -110}, {240, 80}), "PRIVACY", Rgb(90, 70, 160),
               menu.WithClick(Call(m, &Menu_Manager::PrivacyPolicyBtn)));
    auto& quitBtn =
        MakeButton(home, "QuitBtn", Rect::At({0, 1}, {150, -40}, {90, 90}), "X", Rgb(200, 60, 60));
    return {settingsBtn, rateBtn, quitBtn};
}

}  // namespace highwire::main_menu
