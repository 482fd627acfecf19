#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"

namespace highwire {

// Types the label's own text into it, one UTF-16 code unit per step, every time it is enabled.
// A character outside the basic plane takes two steps and appears with the second.
class UITextTypeWriter : public hw::Component {
  public:
    float Speed = 0;  // scaled seconds after each code unit; 0 types one per frame

    void OnEnable() override;
    /// The typing sequence, run as "PlayText".
    hw::Sequence PlayText();
    void Inspect(hw::Inspector& in) const override;

  private:
    hw::Handle<hw::Text> txt;
    std::string story;
};

// Types the entry of `story` for the highest solo level unlocked (saved "UnlockLevelSingle").
class UITextTypeWriter1 : public hw::Component {
  public:
    hw::Handle<hw::Text> txt;
    std::vector<std::string> story;  // entry 0 for level 1
    float Speed = 0;

    void OnEnable() override;
    hw::Sequence PlayText();
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
