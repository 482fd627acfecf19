#pragma once
#include "content/ui_factory.h"

// The colours the game's screens share: the race and tutorial screens use the first group, the menu
// its own brighter set.
namespace highwire::palette {

inline const hw::Color Gold = ui_factory::Rgb(255, 200, 40);        // titles, coins, stars, values
inline const hw::Color Panel = ui_factory::Rgb(24, 30, 58, 0.96f);  // the panel of a race dialog
inline const hw::Color Plate = ui_factory::Rgb(12, 14, 30, 0.7f);   // behind HUD buttons
inline const hw::Color Green = ui_factory::Rgb(60, 190, 90);
inline const hw::Color Blue = ui_factory::Rgb(50, 120, 230);
inline const hw::Color Grey = ui_factory::Rgb(90, 96, 120);
inline const hw::Color Red = ui_factory::Rgb(220, 60, 60);

inline const hw::Color MenuGreen = ui_factory::Rgb(60, 170, 90);      // buy, yes, free coins
inline const hw::Color MenuRed = ui_factory::Rgb(200, 60, 60);        // quit, no
inline const hw::Color MenuBlue = ui_factory::Rgb(60, 110, 200);      // garage, solo, level buttons
inline const hw::Color Orange = ui_factory::Rgb(255, 150, 30);        // play and select
inline const hw::Color Arrow = ui_factory::Rgb(70, 90, 160);          // page and car arrows
inline const hw::Color Back = ui_factory::Rgb(60, 60, 90);            // back and later
inline const hw::Color Link = ui_factory::Rgb(90, 70, 160);           // rate, more games, privacy
inline const hw::Color InfoBox = ui_factory::Rgb(16, 20, 44, 0.85f);  // coin bar, price, info panels
inline const hw::Color LockShade = ui_factory::Rgb(30, 30, 40, 0.85f);

}  // namespace highwire::palette
