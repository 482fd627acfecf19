/*
 * Checks that the position of an object with a rectangle is its pivot in canvas units, for reading
 * and for writing, even below a scaled parent. Objects without a rectangle keep ordinary transform
 * behaviour.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace hw {
namespace {

struct UiWorldPositionFixture : ::testing::Test {
    Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    UiWorldPositionFixture() {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
    }
    RectTransform& Element(GameObject& parent, glm::vec2 anchor, glm::vec2 anchored) {
        auto& rect = parent.AddChild("e").AddComponent<RectTransform>();
        // Equal anchors make a single point in the parent, so anchoredPosition is a plain offset
        // from it.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = anchored;
        return rect;
    }
};

TEST_F(UiWorldPositionFixture, WorldPositionIsThePivotInCanvasUnits) {
    struct Case {
        glm::vec2 anchor, anchored, expected;
    };
    // The canvas is 1280 by 720, so the middle anchor is (640, 360) and the offset (100, 50) gives
    // (740, 410). From the top right corner, (-30, -40) gives (1250, 680).
    for (const Case& c : {Case{{0.5f, 0.5f}, {100, 50}, {740, 410}}, Case{{0, 0}, {10, 20}, {10, 20}},
                          Case{{1, 1}, {-30, -40}, {1250, 680}}}) {
        RectTransform& rect = Element(canvas, c.anchor, c.anchored);
        const glm::vec3 p = rect.transform().position();
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST_F(UiWorldPositionFixture, SettingTheWorldPositionMovesTheAnchoredPositionUnderNestedParents) {
    RectTransform& panel = Element(canvas, {0.5f, 0.5f}, {200, 0});
    // With a half scale, a distance in the panel counts half on the canvas, so a setter that
    // ignored the parent's scale would miss the target.
    panel.transform().localScale = glm::vec3(0.5f);
    RectTransform& coin = Element(panel.gameObject(), {0, 0}, {0, 0});
    coin.transform().SetPosition({300, 100, 1});
    const glm::vec3 p = coin.transform().position();
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);
    EXPECT_NEAR(p.z, 1, 1e-6);
    EXPECT_NEAR(coin.WorldRect().center().x, 300, 1e-3);
    EXPECT_NEAR(coin.WorldRect().center().y, 100, 1e-3);
}

TEST_F(UiWorldPositionFixture, ObjectsWithoutARectKeepTheirTransformPosition) {
    GameObject& plain = canvas.AddChild("plain");
    plain.transform().localPosition = {1, 2, 3};
    EXPECT_EQ(plain.transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace hw
