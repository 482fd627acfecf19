/*
 * Adds the buy, settings, quit and rate windows and the loading panels to the menu's canvas and
 * wires their buttons. Most click handlers go through WithClick, so the click sound comes first;
 * the rate window's own buttons run without it. Handlers hold handles and look the target up at
 * the moment of the click, so a click that outlives its target does nothing. What the menu manager
 * or RateUs must show later is handed to them as a pointer.
 */
#include <string>

#include "content/menu/menu_parts.h"
#include "content/scenes.h"
#include "content/settings_panel.h"
#include "content/ui_factory.h"
#include "content/ui_palette.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/ui/selectable.h"
#include "menu/rate_us.h"
#include "menu/setting.h"

namespace highwire::main_menu {

using namespace ui_factory;

namespace {

// No button here opens this dialog: the manager gets a pointer to it instead. Yes only calls
// BuyConfirm and does not hide the dialog itself, while No hides it.
void BuildBuyDialog(const MenuBuild& menu) {
    auto d = MakeYesNoDialog(menu.canvas, "BuyConfirmationDialog", "Buy this car?", palette::MenuGreen,
                             palette::MenuRed);
    hw::Handle<hw::GameObject> buyH(&d.dialog);
    d.yes.onClick.AddListener(menu.WithClick(Call(menu.m, &Menu_Manager::BuyConfirm)));
    d.no.onClick.AddListener(menu.WithClick(Show({{buyH, false}})));
    menu.manager.BuyConfirmationDialog = &d.dialog;
}

void BuildMenuSettings(const MenuBuild& menu, const Showroom& showroom, hw::Button& settingsBtn) {
    auto& settings = BuildSettingsPanel(menu.canvas, false);
    // These are addresses of the scene objects behind Showroom's references, not of the Showroom
    // value, so that value may go away once the menu is built.
    settings.BGMusic = &showroom.music;
    settings.ClickSound = &showroom.click;
    settings.CamFar = &showroom.camFar;
    settings.postprocessing = &showroom.post;
    hw::Handle<hw::GameObject> settingsH(&settings.gameObject());
    settingsBtn.onClick.AddListener(menu.WithClick(Show({{settingsH, true}})));
}

void BuildQuitDialog(const MenuBuild& menu, hw::Button& quitBtn) {
    // Red comes first here and green second, the reverse of the buy dialog.
    auto d = MakeYesNoDialog(menu.canvas, "QuitDialog", "Do you want to quit?", palette::MenuRed,
                             palette::MenuGreen);
    hw::Handle<hw::GameObject> quitH(&d.dialog);
    d.yes.onClick.AddListener(menu.WithClick(Call(menu.m, &Menu_Manager::Quityes)));
    d.no.onClick.AddListener(menu.WithClick(Show({{quitH, false}})));
    quitBtn.onClick.AddListener(menu.WithClick(Show({{quitH, true}})));
}

void BuildRateDialog(const MenuBuild& menu, hw::Button& rateBtn) {
    auto& rateDialog = MakeGroup(menu.canvas, "RateDialog", Rect::Fill());
    auto& rate = rateDialog.AddComponent<RateUs>();
    hw::Handle<RateUs> r(&rate);
    // The component sits on the outer group and only this inner panel is hidden, so the object
    // that carries RateUs is not switched off with its window.
    auto& ratePanel = MakeImage(rateDialog, "MainPanel", Rect::Fill(), Rgb(0, 0, 0, 0.7f), "");
    auto& rateBox = MakeImage(ratePanel, "Box", Rect::Center({0, 0}, {700, 380}), Rgb(22, 28, 58));
    MakeText(rateBox, "Text", Rect::Center({0, 120}, {640, 80}), "Enjoying Highwire? Rate us!", 36,
             Rgb(255, 255, 255));
    for (int i = 0; i < 5; ++i) {
        // Five stars 120 apart, centred in the box: i = 0 gives x = -240, i = 2 gives 0 and i = 4
        // gives 240. The button itself is fully transparent; the icon is what shows.
        auto& starBtn = MakeButton(rateBox, "Star" + std::to_string(i + 1),
                                   Rect::Center({-240.0f + 120 * i, 20}, {100, 100}), "", Rgb(0, 0, 0, 0));
        auto& icon = MakeImage(starBtn.gameObject(), "Icon", Rect::Fill(6), palette::Gold, rate.star);
        // Kept in order, so Stars[i] is the icon of the rating i + 1.
        rate.Stars.push_back(icon.GetComponent<hw::Image>());
        starBtn.onClick.AddListener([r, i] {
            if (auto* p = r.get()) p->Rate(i + 1);
        });
    }
    auto& submit = MakeButton(rateBox, "SubmitButton", Rect::Center({-140, -120}, {240, 80}), "SUBMIT",
                              palette::MenuGreen, [r] {
                                  if (auto* p = r.get()) {
                                      p->Submit();
                                      p->Thanks();
                                  }
                              });
    // Hidden at first; nothing here shows it again, which is why RateUs gets the object below.
    submit.gameObject().SetActive(false);
    MakeButton(rateBox, "CloseBtn", Rect::Center({140, -120}, {240, 80}), "LATER", palette::Back, [r] {
        if (auto* p = r.get()) p->Close();
    });
    rate.SubmitButton = &submit.gameObject();
    rate.MainPanel = &ratePanel;
    ratePanel.SetActive(false);
    rateBtn.onClick.AddListener(menu.WithClick([r] {
        if (auto* p = r.get()) p->OpenRateUs();
    }));
}

}  // namespace

void BuildMenuDialogs(const MenuBuild& menu, const Showroom& showroom, const HomeButtons& home) {
    BuildBuyDialog(menu);
    BuildMenuSettings(menu, showroom, home.settings);
    BuildQuitDialog(menu, home.quit);
    BuildRateDialog(menu, home.rate);

    // Built after the dialogs, so it is a later child of the canvas than they are.
    auto& loading = MakeImage(menu.canvas, "Loading", Rect::Fill(), Rgb(10, 12, 26, 0.9f), "");
    MakeText(loading, "Text", Rect::Center({0, 0}, {600, 100}), "LOADING...", 56, palette::Gold);
    loading.SetActive(false);
    menu.manager.loading = &loading;

    BuildLoadingScreen(menu.canvas);
}

}  // namespace highwire::main_menu
