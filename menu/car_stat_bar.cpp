/*
 * OnEnable collects the image, the target and the starting fill, and LateUpdate then moves the
 * fill by a fixed step, so its speed follows the frame rate, not elapsed time.
 */
#include "menu/car_stat_bar.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/ui/graphic.h"
#include "ui/score_counter.h"

namespace highwire {

void _CarSpecification::OnEnable() {
    check = false;
    Bar = GetComponent<hw::Image>();
    if (auto* counter = txtvalue.get()) counter->DesireValue(BarValue);
    prevalueTemp = prevalue;
    barfloat = static_cast<float>(BarValue) / 100.0f;
    if (auto* bar = Bar.get()) bar->fillAmount = prevalue;
    check = true;
}

void _CarSpecification::LateUpdate() {
    auto* bar = Bar.get();
    if (!check || !bar) return;
    if (!(bar->fillAmount > barfloat)) {
        prevalueTemp += 0.01f;
        bar->fillAmount = prevalueTemp;
    }
    // Not an else: a step up that reaches the target is taken back in the same frame. With
    // BarValue 80, a fill of about 0.79 goes to 0.80 and back, so the bar rests within a step of
    // its target.
    if (bar->fillAmount >= barfloat) {
        prevalueTemp -= 0.01f;
        bar->fillAmount = prevalueTemp;
    }
}

void _CarSpecification::Inspect(hw::Inspector& in) const {
    in("prevalue", prevalue);
    in("BarValue", BarValue);
    in("txtvalue", txtvalue);
    in("barfloat", barfloat);
    in("check", check);
}

}  // namespace highwire
