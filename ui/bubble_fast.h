#pragma once
#include "engine/component.h"

namespace highwire {

// Makes an element breathe: once per period it shrinks by 5 % and grows back by 5 %. Disabling it
// completes every running tween of the game, callbacks included.
class BubbleFast : public hw::Component {
  public:
    float BubbleSpeed = 1.2f;  // period of a pulse, seconds; each half takes half of it

    void OnEnable() override { StartBubbleEffect(); }
    void OnDisable() override { StopBubbleEffect(); }
    void Inspect(hw::Inspector& in) const override;

    void StartBubbleEffect();
    void StopBubbleEffect();
    void RepeatMethod();
    void popingEffect();
};

}  // namespace highwire
