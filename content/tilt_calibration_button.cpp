/*
 * Adds the calibrate button to a tilt row and gives its Setting a pointer to the button's outline.
 * A press goes to the Setting through a handle that is tested first.
 */
#include "content/tilt_calibration_button.h"

#include "content/ui_factory.h"
#include "engine/game_object.h"
#include "engine/ui/selectable.h"
#include "menu/setting.h"

namespace highwire {

using namespace ui_factory;

void AddTiltCalibration(hw::GameObject& tiltRow, Setting& setting) {
    hw::Handle<Setting> s(&setting);
    auto& calibrate = MakeButton(tiltRow, "CalibrateBtn", Rect::At({1, 0.5f}, {-20, 0}, {220, 56}),
                                 "CALIBRATE", Rgb(70, 90, 160), [s] {
                                     if (auto* p = s.get()) p->CalibrateTilt();
                                 });
    auto& mark = MakeImage(calibrate.gameObject(), "Calibrated", Rect::Fill(-4), Rgb(255, 200, 40, 0.5f),
                           "rounded_outline");
    // Starts hidden; the pointer below lets Setting show it.
    mark.SetActive(false);
    setting.TiltCalibratedMark = &mark;
}

}  // namespace highwire
