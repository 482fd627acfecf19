#include <cmath>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/camera.h"
#include "tests/menu/menu_fixture.h"

namespace highwire::testing {
namespace {

using GarageView = MenuFixture;

// Where the turntable's car shows on the screen: every point of a circle round the turntable's middle,
// as wide as the longest car, in canvas units from the left edge (the canvas is 720 high).
float LeftmostCarPoint(const hw::Camera& camera, float aspect) {
    const glm::mat4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    float leftmost = 1e9f;
    for (int i = 0; i < 32; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
        for (float height : {0.3f, 1.5f}) {
            const glm::vec4 p = clip * glm::vec4(2.4f * std::cos(a), height, 2.4f * std::sin(a), 1.0f);
            const float ndcX = p.x / p.w;
            leftmost = std::min(leftmost, (ndcX * 0.5f + 0.5f) * 720.0f * aspect);
        }
    }
    return leftmost;
}

// The car was half behind the stats panel, whose right edge is 480 canvas units from the left.
TEST_F(GarageView, TheCarStandsRightOfTheStatsPanelAtSixteenByNineAndTwentyByNine) {
    OpenMenu();
    Click("Canvas/HomePanel/GarageBtn");
    engine.Frames(180);  // the camera glides to the garage's station
    auto* cameraObject = engine.FindWithTag("MainCamera");
    ASSERT_NE(cameraObject, nullptr);
    const hw::Camera* camera = cameraObject->GetComponent<hw::Camera>();
    ASSERT_NE(camera, nullptr);
    for (float aspect : {16.0f / 9.0f, 20.0f / 9.0f}) {
        SCOPED_TRACE(aspect);
        EXPECT_GT(LeftmostCarPoint(*camera, aspect), 490.0f);
    }
}

}  // namespace
}  // namespace highwire::testing
