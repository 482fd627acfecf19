#pragma once
#include <optional>
#include <string_view>

namespace highwire {

// The curves a tween can follow. Unset stands for "no ease chosen" and plays as DefaultEase.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Three strokes, to the end, back to the start and to the end again, each a half sine wave;
    // the in, out and in-out forms speed the strokes up, slow them down, or both.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased progress for a linear progress t (clamped to 0..1): exactly 0 at 0 and 1 at 1; back and
/// elastic curves overshoot in between.
float EaseValue(Ease ease, float t);
/// "Linear", "InOutFlash", ... as content names them.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace highwire
