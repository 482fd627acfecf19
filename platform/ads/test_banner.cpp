/*
 * Builds a clickable banner strip on its own canvas and pins it to one of the screen positions.
 * Create makes the widgets, places the strip and leaves it hidden; afterwards MoveTo and
 * SetVisible work independently, so a hidden banner can be moved before it is shown.
 */
#include "platform/ads/test_banner.h"

#include <string>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "platform/overlay_canvas.h"

namespace highwire {

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return "Top";
        case BannerPosition::Bottom:
            return "Bottom";
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomRight:
            return "BottomRight";
        case BannerPosition::Center:
            return "Center";
    }
    return "Bottom";
}

namespace {
// Anchors are fractions of the canvas, with x running from left to right and y from bottom to top,
// so {1, 1} is the top right corner. The fallback is the bottom centre, matching the name that
// BannerPositionName falls back to.
glm::vec2 AnchorOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return {0.5f, 1.0f};
        case BannerPosition::Bottom:
            return {0.5f, 0.0f};
        case BannerPosition::TopLeft:
            return {0.0f, 1.0f};
        case BannerPosition::TopRight:
            return {1.0f, 1.0f};
        case BannerPosition::BottomLeft:
            return {0.0f, 0.0f};
        case BannerPosition::BottomRight:
            return {1.0f, 0.0f};
        case BannerPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.0f};
}
}  // namespace

TestBanner& TestBanner::Create(hw::Engine& engine, int network, BannerPosition position) {
    hw::GameObject& root = overlay::MakeCanvas(engine, "TestBanner" + std::to_string(network), SortingOrder);
    auto& banner = root.AddComponent<TestBanner>();
    banner.network = network;
    // 320 x 50 points, the standard banner, at the reference resolution's scale.
    hw::Button& strip = overlay::AddButton(
        root, "Banner", overlay::Place::At({0.5f, 0.0f}, {0, 0}, {640, 100}),
        "Test banner \xC2\xB7 ad network " + std::to_string(network), {0.95f, 0.78f, 0.2f, 1.0f}, [&banner] {
            // onClick is read at the moment of the click, so it can be set or replaced after
            // Create, and an empty one is ignored.
            if (banner.onClick) banner.onClick();
        });
    // Has to be set before MoveTo, which without the strip would record the position but lay
    // nothing out.
    banner.strip_ = strip.GetComponent<hw::RectTransform>();
    banner.MoveTo(position);
    banner.SetVisible(false);
    return banner;
}

void TestBanner::MoveTo(BannerPosition where) {
    position = where;
    if (auto* strip = strip_.get()) {
        const glm::vec2 anchor = AnchorOf(where);
        // Giving the pivot the same value as the anchors keeps the whole strip on the canvas. For
        // TopRight, the strip's own top right corner sits on the canvas corner and its 640 x 100
        // extend left and down.
        strip->anchorMin = strip->anchorMax = strip->pivot = anchor;
        strip->anchoredPosition = {0, 0};
    }
}

void TestBanner::SetVisible(bool show) {
    visible = show;
    gameObject().SetActive(show);
}

void TestBanner::Inspect(hw::Inspector& in) const {
    in("network", network);
    in("position", std::string(BannerPositionName(position)));
    in("visible", visible);
}

}  // namespace highwire
