#pragma once

namespace hw {
class GameObject;
}

namespace highwire {

class Setting;

/// "CALIBRATE" at the end of the settings panel's tilt row: the device's lean when it is pressed
/// drives straight. Its outline shows while a calibration is saved.
void AddTiltCalibration(hw::GameObject& tiltRow, Setting& setting);

}  // namespace highwire
