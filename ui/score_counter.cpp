/*
 * DesireValue replaces a running count with a new one, or writes the value directly when the
 * component is inactive. The sequence keeps score equal to the number on the label, so an
 * interrupted count hands its position to the next.
 */
#include "ui/score_counter.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"

namespace highwire {

void ScoreCounter::DesireValue(int i) {
    if (!Counter)
        hw::LogWarning("ScoreCounter on " + gameObject().Path() + " has no Counter label to count on");
    // Two counts at once would both write score, so the old one goes first.
    StopSequence("CountTo");
    if (!isActiveAndEnabled()) {
        // A hidden label cannot count; it shows the value at once.
        score = i;
        Show();
        return;
    }
    StartSequence("CountTo", CountTo(i));
}

hw::Sequence ScoreCounter::CountTo(int target) {
    const int start = score;
    double elapsed = 0;
    while (elapsed < duration) {
        const double t = std::clamp(elapsed / duration, 0.0, 1.0);
        // Truncation toward zero: counting down from 100, 99.6 shows as 99.
        score = static_cast<int>(start + (static_cast<double>(target) - start) * t);
        Show();
        co_await hw::NextFrame();
        elapsed += engine().time.deltaTime;
    }
    // The loop ends before it reaches the target, so the exact value is written here; a duration
    // of 0 comes straight to this line.
    score = target;
    Show();
}

void ScoreCounter::Show() {
    if (hw::Text* label = Counter.get()) label->text = std::to_string(score);
}

void ScoreCounter::Inspect(hw::Inspector& in) const {
    in("duration", duration);
    in("Counter", Counter);
    in("score", score);
}

}  // namespace highwire
