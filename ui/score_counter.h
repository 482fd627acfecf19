#pragma once
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"

namespace highwire {

// Counts a numeric label from the value it shows to a new one over `duration` seconds of scaled
// time. A new count always starts from the value shown, so the label never jumps.
class ScoreCounter : public hw::Component {
  public:
    float duration = 0.5f;
    hw::Handle<hw::Text> Counter;

    /// Counts the label to i.
    void DesireValue(int i);
    /// The count, run as the sequence "CountTo".
    hw::Sequence CountTo(int target);

    void Inspect(hw::Inspector& in) const override;

  private:
    void Show();

    int score = 0;
};

}  // namespace highwire
