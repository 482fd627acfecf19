/*
 * Switches a light between its two signals and reads the colour back through the renderer's
 * material, also for lights that share a material and for one with no renderer.
 */
#include "track/color_indicator.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace highwire {
namespace {

TEST(ColorIndicator, RedSignalIsRedAndTheGreenSignalIsWhite) {
    hw::Engine engine;
    auto& light = engine.CreateObject("Light");
    // The light starts green, a colour neither signal sets, so both checks need a real change.
    auto& renderer = light.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({0, 1, 0, 1}));
    auto& indicator = light.AddComponent<ColorIndicator>();
    indicator.IndicatorRedSignal();
    EXPECT_EQ(renderer.material->color, glm::vec4(1, 0, 0, 1));
    indicator.IndicatorGreenSignal();
    EXPECT_EQ(renderer.material->color, glm::vec4(1, 1, 1, 1));
}

TEST(ColorIndicator, ALightBuiltFromASharedMaterialChangesOnlyItself) {
    hw::Engine engine;
    auto shared = hw::MakeMaterial({0.2f, 0.2f, 0.2f, 1});
    auto& a = engine.CreateObject("LightA");
    auto& ra = a.AddComponent<hw::MeshRenderer>(shared);
    auto& ia = a.AddComponent<ColorIndicator>();
    auto& b = engine.CreateObject("LightB");
    auto& rb = b.AddComponent<hw::MeshRenderer>(shared);
    // Both renderers were given the same material pointer. Writing the colour straight into it
    // would turn LightB red too, so the indicator has to give its own renderer a separate material
    // first.
    ia.IndicatorRedSignal();
    EXPECT_EQ(ra.material->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(rb.material->color, glm::vec4(0.2f, 0.2f, 0.2f, 1));
    ia.IndicatorGreenSignal();
    EXPECT_EQ(ra.material->color, glm::vec4(1, 1, 1, 1));
}

TEST(ColorIndicator, ALightWithoutARendererIsLeftAlone) {
    hw::Engine engine;
    auto& light = engine.CreateObject("Light");
    auto& indicator = light.AddComponent<ColorIndicator>();
    // The call has to return without a renderer to colour, and must not add one.
    indicator.IndicatorRedSignal();
    EXPECT_EQ(light.GetComponent<hw::MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace highwire
