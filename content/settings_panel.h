#pragma once

namespace hw {
class GameObject;
}

namespace highwire {

class Setting;

/// The settings panel ("SettingsPanel", hidden) under `parent`, with its `Setting` on the panel so it
/// starts the first time the panel is shown. The scene wires what belongs to it: `BGMusic`, `CamFar`,
/// `postprocessing`, and in the race `ControlslLR` (`LeftSideControls` is set when `inRace`).
Setting& BuildSettingsPanel(hw::GameObject& parent, bool inRace);
/// The row of the best-run extras: the ghost and the splits, each switched on or off and kept.
void AddBestRunRow(hw::GameObject& panel);

}  // namespace highwire
