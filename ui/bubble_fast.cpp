/*
 * A repeating timer starts each pulse with the shrinking tween, and the completion of that tween
 * starts the growing one. Both tweens ignore the time scale.
 */
#include "ui/bubble_fast.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace highwire {

void BubbleFast::StartBubbleEffect() {
    // The first pulse comes one full period after enabling, not at once.
    InvokeRepeating(&BubbleFast::RepeatMethod, BubbleSpeed, BubbleSpeed);
}

void BubbleFast::StopBubbleEffect() {
    CancelInvoke();
    TweenRunner::Of(engine()).CompleteAll();
}

void BubbleFast::RepeatMethod() {
    ScaleTo(transform(), transform().localScale * 0.95f, BubbleSpeed * 0.5f)
        .SetIgnoreTimeScale(true)
        .OnComplete(*this, [this] { popingEffect(); });
}

void BubbleFast::popingEffect() {
    ScaleTo(transform(), transform().localScale * 1.05f, BubbleSpeed * 0.5f).SetIgnoreTimeScale(true);
}

void BubbleFast::Inspect(hw::Inspector& in) const {
    in("BubbleSpeed", BubbleSpeed);
}

}  // namespace highwire
