#pragma once
// Layout checks of a screen as it is drawn: texts over texts or under pictures and controls they do
// not belong to, texts out of their panels, widgets out of the canvas or cut by their scroll view,
// slider fills that do not show the value. A finding is a line naming the objects.
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace layout_test {

inline bool Overlap(const hw::UiRect& a, const hw::UiRect& b, float margin = 1.0f) {
    return a.min.x + margin < b.max.x && b.min.x + margin < a.max.x && a.min.y + margin < b.max.y &&
           b.min.y + margin < a.max.y;
}

inline bool Inside(const hw::UiRect& inner, const hw::UiRect& outer, float margin = 1.5f) {
    return inner.min.x >= outer.min.x - margin && inner.min.y >= outer.min.y - margin &&
           inner.max.x <= outer.max.x + margin && inner.max.y <= outer.max.y + margin;
}

inline bool Under(const hw::GameObject& o, const hw::GameObject& ancestor) {
    for (const hw::GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

class ScreenLayout {
  public:
    ScreenLayout() {
        std::string error;
        fontsOk_ = fonts_.LoadSystemFonts(&error);
    }
    bool fontsOk() const { return fontsOk_; }

    /// Every check over the shown objects under `roots` (in draw order; later roots lie on top).
    std::vector<std::string> Check(const std::vector<hw::GameObject*>& roots) {
        findings_.clear();
        texts_.clear();
        pictures_.clear();
        controls_.clear();
        marks_.clear();
        order_ = 0;
        for (hw::GameObject* root : roots)
            if (root && root->activeInHierarchy()) Walk(*root, NoClip());
        for (size_t i = 0; i < texts_.size(); ++i)
            for (size_t j = i + 1; j < texts_.size(); ++j)
                if (Overlap(texts_[i].ink, texts_[j].ink))
                    Find("text " + Describe(texts_[i]) + " over text " + Describe(texts_[j]));
        // A solid picture drawn after a text and over it hides it (a lock over a level's number).
        for (const DrawnText& t : texts_)
            for (const Picture& p : pictures_)
                if (p.order > t.order && Overlap(t.ink, p.rect, 3.0f))
                    Find("picture " + p.object->Path() + " covers text " + Describe(t));
        // A text over a control it does not belong to (a title under a grid of buttons).
        for (const DrawnText& t : texts_)
            for (const Picture& c : controls_)
                if (!Under(t.text->gameObject(), *c.object) && Overlap(t.ink, c.rect, 3.0f))
                    Find("text " + Describe(t) + " over the control " + c.object->Path());
        // Two controls on top of each other: a press meant for one reaches the other.
        for (size_t i = 0; i < controls_.size(); ++i)
            for (size_t j = i + 1; j < controls_.size(); ++j) {
                const Picture& a = controls_[i];
                const Picture& b = controls_[j];
                if (!Under(*a.object, *b.object) && !Under(*b.object, *a.object) &&
                    Overlap(a.rect, b.rect, 2.0f))
                    Find("control " + a.object->Path() + " over the control " + b.object->Path());
            }
        // A mark or picture lying on a control it is no part of (a toggle's mark on another button).
        for (const Picture& mark : marks_)
            for (const Picture& c : controls_)
                if (!Under(*mark.object, *c.object) && !Under(*c.object, *mark.object) &&
                    Overlap(mark.rect, c.rect, 3.0f))
                    Find("picture " + mark.object->Path() + " on the control " + c.object->Path());
        return findings_;
    }

  private:
    struct DrawnText {
        const hw::Text* text;
        hw::UiRect ink;  // the laid-out glyphs, canvas units
        int order;       // place in the drawing order
    };
    struct Picture {
        const hw::GameObject* object;
        hw::UiRect rect;
        int order;
    };

    static hw::UiRect NoClip() { return {{-1e9f, -1e9f}, {1e9f, 1e9f}}; }
    static bool Visible(const hw::Graphic& g) { return g.enabled() && g.EffectiveAlpha() > 0.02f; }
    static std::string Describe(const DrawnText& t) {
        return t.text->gameObject().Path() + " \"" + t.text->text + "\"";
    }
    void Find(const std::string& finding) { findings_.push_back(finding); }

    // The nearest shown picture above the object: the panel its text must stay in.
    static const hw::Image* PanelOf(const hw::GameObject& o) {
        for (const hw::GameObject* p = o.parent(); p; p = p->parent()) {
            const auto* image = p->GetComponent<hw::Image>();
            if (image && Visible(*image) && image->color.a > 0.05f) return image;
        }
        return nullptr;
    }

    static const hw::Canvas* CanvasOf(const hw::GameObject& o) {
        for (const hw::GameObject* p = &o; p; p = p->parent())
            if (const auto* c = p->GetComponent<hw::Canvas>()) return c;
        return nullptr;
    }

    // A picture that hides what lies under it: solid, not an outline, not a backdrop or a control.
    static bool Solid(const hw::GameObject& o, const hw::Image& image, const hw::UiRect& r,
                      const hw::UiRect& canvas) {
        return image.color.a > 0.6f && image.sprite.find("outline") == std::string::npos &&
               image.sprite.find("ring") == std::string::npos && !o.GetComponent<hw::Selectable>() &&
               r.size().x < canvas.size().x * 0.9f;
    }

    void Walk(hw::GameObject& o, hw::UiRect clip) {
        if (!o.activeInHierarchy()) return;
        const auto* rt = o.GetComponent<hw::RectTransform>();
        const hw::Canvas* canvas = CanvasOf(o);
        if (rt && canvas) {
            const hw::UiRect r = rt->WorldRect();
            const auto* image = o.GetComponent<hw::Image>();
            const auto* text = o.GetComponent<hw::Text>();
            const bool picture = image && Visible(*image);
            const bool writing = text && Visible(*text) && !text->text.empty();
            // In a scroll view only what the viewport shows is drawn: wholly outside is hidden, cut by
            // the viewport's edge is a finding.
            if ((picture || writing) && !Overlap(r, clip, 0.0f)) return;
            if ((picture || writing) && !Inside(r, clip))
                Find("widget " + o.Path() + " cut by its scroll view");
            if ((picture || writing) && !Inside(r, canvas->rect()))
                Find("widget " + o.Path() + " outside the canvas");
            const int order = order_++;
            if (picture && Solid(o, *image, r, canvas->rect())) pictures_.push_back({&o, r, order});
            if (picture && o.GetComponent<hw::Selectable>()) controls_.push_back({&o, r, order});
            if (picture && !o.GetComponent<hw::Selectable>() && image->color.a > 0.3f &&
                r.size().x < canvas->rect().size().x * 0.5f && r.size().y < canvas->rect().size().y * 0.5f)
                marks_.push_back({&o, r, order});
            if (writing && fontsOk_) AddText(*text, r, order);
            if (const auto* slider = o.GetComponent<hw::Slider>()) {
                const hw::Image* fill = slider->fillImage.get();
                if (!fill)
                    Find("slider " + o.Path() + " has no fill");
                else if (std::abs(fill->fillAmount - slider->normalizedValue()) > 0.001f)
                    Find("slider " + o.Path() + " shows " + std::to_string(fill->fillAmount) + " for " +
                         std::to_string(slider->normalizedValue()));
            }
            if (const auto* scroll = o.GetComponent<hw::ScrollRect>())
                if (const hw::RectTransform* viewport = scroll->viewport.get()) {
                    const hw::UiRect v = viewport->WorldRect();
                    clip = {glm::max(clip.min, v.min), glm::min(clip.max, v.max)};
                }
        }
        for (size_t i = 0; i < o.childCount(); ++i) Walk(*o.GetChild(i), clip);
    }

    void AddText(const hw::Text& text, const hw::UiRect& r, int order) {
        const auto quads =
            fonts_.Layout(text.text, static_cast<float>(text.fontSize), text.bold, r, text.alignment);
        if (quads.empty()) return;
        hw::UiRect ink{quads.front().min, quads.front().max};
        for (const auto& q : quads) {
            ink.min = glm::min(ink.min, q.min);
            ink.max = glm::max(ink.max, q.max);
        }
        // Glyph quads carry the distance field's padding; the ink lies inside it.
        const float pad =
            hw::FontAtlas::Padding * static_cast<float>(text.fontSize) / hw::FontAtlas::BakeSize;
        ink.min += glm::vec2(pad);
        ink.max -= glm::vec2(pad);
        texts_.push_back({&text, ink, order});
        if (const hw::Image* panel = PanelOf(text.gameObject()))
            if (!Inside(ink, panel->GetComponent<hw::RectTransform>()->WorldRect(), 2.0f))
                Find("text " + Describe(texts_.back()) + " outside its panel " + panel->gameObject().Path());
    }

    std::vector<std::string> findings_;
    std::vector<DrawnText> texts_;
    std::vector<Picture> pictures_;
    std::vector<Picture> controls_;
    std::vector<Picture> marks_;
    int order_ = 0;
    hw::FontAtlas fonts_;
    bool fontsOk_ = false;
};

}  // namespace layout_test
