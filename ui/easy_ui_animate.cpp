/*
 * Move, scale and colour each run as a chain of sequence and tween: the sequence sets the start
 * value, waits out its delay and starts a tween, whose completion callback may hide an object and
 * start the sequence again. OnEnable collects the element's components before it starts anything,
 * because the move and colour sequences work through them. Settings are read while the chains run,
 * so a change takes effect at the next step that reads it.
 */
#include "ui/easy_ui_animate.h"

#include <string>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace highwire {

namespace {
constexpr const char* kMoveWarning =
    "<color=red>Missing Reference:</color><color=black> You have selected disable object OnComplete but not "
    "assigned a gameObject in <b>Animate in XY Axis</b>. Assign a gameObject.</color>";
constexpr const char* kScaleWarning =
    "<color=red>Missing Reference:</color> You have selected disable object OnComplete but not assigned a "
    "gameObject in <b>Animate Scale</b>. Assign a gameObject.";
constexpr const char* kColorWarning =
    "<color=red>Missing Reference:</color> You have selected disable object OnComplete but not assigned a "
    "gameObject in <b>Animate Color</b>. Assign a gameObject.";
}  // namespace

void EasyUIAnimate::OnEnable() {
    _thisRect = GetComponent<hw::RectTransform>();
    // An element may carry several kinds of graphic; each one found takes part in the colour
    // change.
    if (auto* image = GetComponent<hw::Image>()) {
        isImage = true;
        _image = image;
    }
    if (auto* text = GetComponent<hw::Text>()) {
        isText = true;
        _text = text;
    }
    if (auto* rawImage = GetComponent<hw::RawImage>()) {
        isRawImage = true;
        _rawImage = rawImage;
    }
    Initialize();
}

void EasyUIAnimate::Initialize() {
    if (MoveStartOnEnable && Move) StartSequence(DoMove());
    // Colour has no start flag of its own, so with ScaleStartInEnable off Initialize leaves it
    // alone.
    if (ScaleStartInEnable) {
        if (Scale) StartSequence(DoScale());
        if (DoColorTween) StartSequence(DoColor());
    }
}

// Every kind that is on, whatever the start-on-enable flags say: on the first enabling a kind
// that also starts on enabling runs twice, the two runs alike.
void EasyUIAnimate::Start() {
    if (Move) StartSequence(DoMove());
    if (Scale) StartSequence(DoScale());
    if (DoColorTween) StartSequence(DoColor());
}

void EasyUIAnimate::OnDisable() {
    // Sequences still waiting out a delay are stopped as well, so they cannot start a new tween
    // after the kill below.
    StopAllSequences();
    CancelInvoke();
    TweenRunner::Of(engine()).KillAll();
}

hw::Sequence EasyUIAnimate::DoMove() {
    hw::RectTransform* rect = _thisRect.get();
    if (!rect) {
        hw::LogWarning("EasyUIAnimate on " + gameObject().Path() +
                       " moves but the element has no RectTransform");
        co_return;
    }
    // Set before the delay, so the element waits at its start position and not where the last run
    // left it.
    rect->anchoredPosition = {MoveStartX, MoveStartY};
    const glm::vec3 target(MoveEndX, MoveEndY, 0);
    co_await hw::WaitSeconds(MoveDelay);
    // The rectangle may have gone during the wait, so the handle is resolved again before the
    // pointer is used.
    rect = _thisRect.get();
    if (!rect) co_return;
    // MoveIgnoreTimescale governs this tween alone; the delay before it runs on the scaled clock
    // either way.
    MoveAnchored(*rect, glm::vec2(target), MoveTime)
        .SetEase(MoveEasy)
        .SetIgnoreTimeScale(MoveIgnoreTimescale)
        .OnComplete(*this, [this] { OnCompleteDoMoveX(); });
}

// Shared by the three kinds; each passes the warning that names its own settings.
void EasyUIAnimate::DisableOnComplete(const hw::Handle<hw::GameObject>& object, const char* warning) {
    if (hw::GameObject* o = object.get())
        o->SetActive(false);
    else
        hw::LogWarning(warning);
}

void EasyUIAnimate::OnCompleteDoMoveX() {
    // With repeating on, the object is hidden at the end of each round, before the next one
    // begins.
    if (MoveDisableObjectOnComplete) DisableOnComplete(MoveDisableObject, kMoveWarning);
    if (MoveRepeating) StartSequence(DoMove());
}

hw::Sequence EasyUIAnimate::DoScale() {
    // The pulse takes over the whole scale kind. Its callbacks do not go through ScaleOnComplete,
    // so ScaleRepeating and ScaleDisableObjectOnComplete have no effect on it.
    if (PopingEffect) {
        StartSequence(DoScalePoping());
        co_return;
    }
    transform().localScale = glm::vec3(StartScale);
    co_await hw::WaitSeconds(ScaleDelay);
    ScaleTo(transform(), EndScale, ScaleTime)
        .SetEase(ScaleEase)
        .SetIgnoreTimeScale(ScaleIgnoreTimescale)
        .OnComplete(*this, [this] { ScaleOnComplete(); });
}

void EasyUIAnimate::ScaleOnComplete() {
    if (ScaleDisableObjectOnComplete) DisableOnComplete(ScaleDisableObject, kScaleWarning);
    // If PopingEffect was switched on while the tween ran, the plain repeat ends here.
    if (ScaleRepeating && !PopingEffect) StartSequence(DoScale());
}

// One round grows to EndScale and shrinks back to StartScale, 0.25 s each way with the default
// ScaleTime of 0.5. ScaleDelay is waited out before every round, not just the first.
hw::Sequence EasyUIAnimate::DoScalePoping() {
    transform().localScale = glm::vec3(StartScale);
    co_await hw::WaitSeconds(ScaleDelay);
    ScaleTo(transform(), EndScale, ScaleTime * 0.5f)
        .SetEase(ScaleEase)
        .SetIgnoreTimeScale(ScaleIgnoreTimescale)
        .OnComplete(*this, [this] { PopingOncomplete(); });
}

void EasyUIAnimate::PopingOncomplete() {
    // No ease chosen: the shrinking half plays the package's default.
    ScaleTo(transform(), StartScale, ScaleTime * 0.5f)
        .SetIgnoreTimeScale(ScaleIgnoreTimescale)
        .OnComplete(*this, [this] { PopingOnCompleteStageTwo(); });
}

void EasyUIAnimate::PopingOnCompleteStageTwo() {
    StartSequence(DoScalePoping());
}

// Resolves the handles at the time of the call, so a widget destroyed since OnEnable is left out.
// The raw pointers are for immediate use and must not be kept across a wait.
std::vector<hw::Graphic*> EasyUIAnimate::FoundWidgets() const {
    std::vector<hw::Graphic*> widgets;
    if (isImage)
        if (auto* g = _image.get()) widgets.push_back(g);
    if (isText)
        if (auto* g = _text.get()) widgets.push_back(g);
    if (isRawImage)
        if (auto* g = _rawImage.get()) widgets.push_back(g);
    return widgets;
}

hw::Sequence EasyUIAnimate::DoColor() {
    for (auto* widget : FoundWidgets()) widget->color = StartColor;
    co_await hw::WaitSeconds(DoColorDelay);
    // The list is fetched again because pointers taken before the wait may no longer be valid.
    for (auto* widget : FoundWidgets())
        ColorTo(*widget, EndColor, DoColorTime)
            .SetEase(ColorEase)
            .SetIgnoreTimeScale(ColorIgnoreTimescale)
            .OnComplete(*this, [this] { ColorOnComplete(); });
}

void EasyUIAnimate::ColorOnComplete() {
    if (ColorDisableObjectOnComplete) DisableOnComplete(ColorDisableObject, kColorWarning);
    // The boomerang takes precedence: with both flags on, the colour first returns to StartColor
    // and only then starts over.
    if (ColorRepeating && !BoomerangColor) {
        StartSequence(DoColor());
        return;
    }
    if (BoomerangColor)
        for (auto* widget : FoundWidgets())
            ColorTo(*widget, StartColor, DoColorTime)
                .SetEase(ColorEase)
                .SetIgnoreTimeScale(ColorIgnoreTimescale)
                .OnComplete(*this, [this] { BoomerangColorOnComplete(); });
}

// The colour is back at its start; the loop goes on whether or not ColorRepeating is set.
void EasyUIAnimate::BoomerangColorOnComplete() {
    StartSequence(DoColor());
}

void EasyUIAnimate::Inspect(hw::Inspector& in) const {
    in("Move", Move);
    in("MoveStartX", MoveStartX);
    in("MoveStartY", MoveStartY);
    in("MoveEndX", MoveEndX);
    in("MoveEndY", MoveEndY);
    in("MoveTime", MoveTime);
    in("MoveDelay", MoveDelay);
    in("MoveIgnoreTimescale", MoveIgnoreTimescale);
    in("MoveStartOnEnable", MoveStartOnEnable);
    in("MoveRepeating", MoveRepeating);
    in("MoveDisableObjectOnComplete", MoveDisableObjectOnComplete);
    in("MoveDisableObject", MoveDisableObject);
    in("MoveEasy", std::string(EaseName(MoveEasy)));
    in("Scale", Scale);
    in("PopingEffect", PopingEffect);
    in("StartScale", StartScale);
    in("EndScale", EndScale);
    in("ScaleTime", ScaleTime);
    in("ScaleDelay", ScaleDelay);
    in("ScaleIgnoreTimescale", ScaleIgnoreTimescale);
    in("ScaleStartInEnable", ScaleStartInEnable);
    in("ScaleRepeating", ScaleRepeating);
    in("ScaleDisableObjectOnComplete", ScaleDisableObjectOnComplete);
    in("ScaleDisableObject", ScaleDisableObject);
    in("ScaleEase", std::string(EaseName(ScaleEase)));
    in("DoColorTween", DoColorTween);
    in("StartColor", StartColor);
    in("EndColor", EndColor);
    in("ColorIgnoreTimescale", ColorIgnoreTimescale);
    in("DoColorTime", DoColorTime);
    in("DoColorDelay", DoColorDelay);
    in("ColorDisableObjectOnComplete", ColorDisableObjectOnComplete);
    in("ColorRepeating", ColorRepeating);
    in("BoomerangColor", BoomerangColor);
    in("ColorDisableObject", ColorDisableObject);
    in("ColorEase", std::string(EaseName(ColorEase)));
}

}  // namespace highwire
