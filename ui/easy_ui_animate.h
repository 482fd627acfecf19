#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "platform/tween/ease.h"

namespace highwire {

// Plays up to three kinds of animation on a UI element whenever it comes into view: a move of its
// anchored position, a uniform scale (once, repeated, or an endless pulse) and a colour change
// (once, repeated, or a boomerang). Disabling it kills every running tween of the game, not only
// this element's, without their callbacks.
class EasyUIAnimate : public hw::Component {
  public:
    // Move.
    bool Move = false;
    float MoveStartX = 0, MoveStartY = 0;
    float MoveEndX = 0, MoveEndY = 0;
    float MoveTime = 0.5f;
    float MoveDelay = 0;  // scaled seconds
    bool MoveIgnoreTimescale = true;
    bool MoveStartOnEnable = true;
    bool MoveRepeating = false;
    bool MoveDisableObjectOnComplete = false;
    hw::Handle<hw::GameObject> MoveDisableObject;
    Ease MoveEasy = Ease::Linear;

    // Scale.
    bool Scale = false;
    bool PopingEffect = false;
    float StartScale = 0;
    float EndScale = 1;
    float ScaleTime = 0.5f;  // in the pulse, each half takes half of it
    float ScaleDelay = 0;    // scaled seconds
    bool ScaleIgnoreTimescale = true;
    bool ScaleStartInEnable = true;  // also starts the colour kind on enabling
    bool ScaleRepeating = false;
    bool ScaleDisableObjectOnComplete = false;
    hw::Handle<hw::GameObject> ScaleDisableObject;
    Ease ScaleEase = Ease::Linear;

    // Colour.
    bool DoColorTween = false;
    hw::Color StartColor{1, 1, 1, 0};
    hw::Color EndColor{1, 1, 1, 1};
    bool ColorIgnoreTimescale = true;
    float DoColorTime = 1;
    float DoColorDelay = 1;  // scaled seconds
    bool ColorDisableObjectOnComplete = false;
    bool ColorRepeating = false;
    bool BoomerangColor = false;
    hw::Handle<hw::GameObject> ColorDisableObject;
    Ease ColorEase = Ease::Linear;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Inspect(hw::Inspector& in) const override;

    /// Starts the kinds that play on enabling.
    void Initialize();
    hw::Sequence DoMove();
    hw::Sequence DoScale();
    hw::Sequence DoScalePoping();
    hw::Sequence DoColor();
    void OnCompleteDoMoveX();
    void ScaleOnComplete();
    void PopingOncomplete();
    void PopingOnCompleteStageTwo();
    void ColorOnComplete();
    void BoomerangColorOnComplete();

  private:
    std::vector<hw::Graphic*> FoundWidgets() const;
    void DisableOnComplete(const hw::Handle<hw::GameObject>& object, const char* warning);

    hw::Handle<hw::RectTransform> _thisRect;
    hw::Handle<hw::Image> _image;
    hw::Handle<hw::Text> _text;
    hw::Handle<hw::RawImage> _rawImage;
    bool isImage = false;
    bool isText = false;
    bool isRawImage = false;
};

}  // namespace highwire
