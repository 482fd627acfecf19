/*
 * Turns linear progress into eased progress and maps curves to and from their names. EaseValue
 * settles both ends of the range itself, then passes what lies between to a tweeny curve through
 * Run or to the three-stroke wave in Strokes. The two name functions share one table that is
 * indexed by the enum's numeric value. No mutable state is kept, so calls may come in any order.
 */
#include "platform/tween/ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace highwire {

namespace {

// Entries must stand in the order of the Ease enumerators, since both lookups cast between index
// and enum. The size follows the last enumerator, InOutFlash: a curve added after it must move
// that bound too, and a missing name would leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::InOutFlash) + 1> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

template <class Curve>
float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

// The cosine covers one and a half periods while u goes from 0 to 1: u = 1/3 gives 1, u = 2/3
// gives 0 again and u = 1 ends on 1. Warping u changes the timing of the strokes but not their
// height.
float Strokes(float u) {
    return 0.5f * (1.0f - std::cos(3.0f * std::numbers::pi_v<float> * u));
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // Returning the end values here keeps rounding inside a curve from leaving a finished tween
    // slightly off its target.
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Unset:
            // Recurses once, which holds as long as DefaultEase is not itself Unset.
            return EaseValue(DefaultEase, t);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
        case Ease::Flash:
            return Strokes(t);
        case Ease::InFlash:
            // Squaring delays the early strokes: the first peak comes at t = 0.58 and the return
            // to 0 at t = 0.82, so each stroke is shorter than the one before.
            return Strokes(t * t);
        case Ease::OutFlash:
            return Strokes(1.0f - (1.0f - t) * (1.0f - t));
        case Ease::InOutFlash:
            return Strokes(Run(E::quadraticInOut, t));
    }
    // Reached by a value outside the enumerators, which then plays as linear.
    return t;
}

// A negative enum value becomes a huge index in the cast, so the one upper bound check covers both
// sides. The view points at a string literal and stays valid.
std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : "Unset";
}

// The match is exact, including case. "Unset" is found like the other names and differs from
// nullopt, which means the name is unknown.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace highwire
