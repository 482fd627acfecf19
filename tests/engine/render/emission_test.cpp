/*
 * Renders a black quad in front of a black background and reads the picture back, so that
 * brightness can come only from the material's emission. SetUp builds the scene once per test: a
 * two-coloured texture, a camera and the quad carrying the shared material. The test then changes
 * that material between two calls of Shot and compares the mean colours of small boxes in the
 * pictures.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"
#include "render_test_picture.h"

namespace hw {
namespace {

// A black, unlit-by-any-light quad that fills the view: whatever shows is the emission.
struct Emission : ::testing::Test {
    Engine engine;
    MaterialPtr material = MakeMaterial({0, 0, 0, 1}, "glow");
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hw_emission_" + std::to_string(::getpid()));

    void SetUp() override {
        OffscreenContext::Failure failure;
        std::string error;
        // Only a machine without a display skips the test; another failure to create the context
        // lets it go on and fail.
        if (!OffscreenContext::Create(&failure, &error) && failure == OffscreenContext::Failure::NoDisplay)
            GTEST_SKIP() << "no EGL display on this machine: " << error;
        std::filesystem::create_directories(dir);
        engine.SetService(std::make_shared<UiScreen>());
        // Left half red, right half green.
        auto halves = std::make_shared<ImageData>();
        halves->width = 64;
        halves->height = 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 64; ++x) {
                // Columns 0 to 31 are red and 32 to 63 green, so the border falls on the middle of
                // the quad.
                const bool left = x < 32;
                halves->rgba.insert(halves->rgba.end(),
                                    {std::uint8_t(left ? 255 : 0), std::uint8_t(left ? 0 : 255), 0, 255});
            }
        halves->version = 1;
        TextureLibrary::Of(engine).Add("halves", halves);
        auto& cam = engine.CreateObject("Camera");
        auto& camera = cam.AddComponent<Camera>();
        camera.drawSky = false;
        camera.backgroundColor = {0, 0, 0, 1};
        // The camera stands on the negative z side, the side the quad's normals point to.
        cam.transform().SetPosition({0, 0, -2});
        auto& quad = engine.CreateObject("Quad");
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-4, 3, 0}, {4, 3, 0}, {4, -3, 0}, {-4, -3, 0}};
        mesh->normals.assign(4, glm::vec3(0, 0, -1));
        mesh->colors.assign(4, glm::vec4(1));
        mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->version = 1;
        quad.AddComponent<MeshFilter>(mesh);
        quad.AddComponent<MeshRenderer>(material);
    }
    // This runs after a skipped SetUp too; remove_all does nothing when the directory was never
    // made.
    void TearDown() override { std::filesystem::remove_all(dir); }

    render_test::Picture Shot() {
        const std::string file = (dir / "shot.png").string();
        // ASSERT_TRUE cannot be used in a function that returns a value. A failed save shows as a
        // Picture without data, which callers must check before reading pixels.
        EXPECT_TRUE(SaveScreenshot(engine, file));
        return render_test::Load(file);
    }
};

TEST_F(Emission, TheEmissionMapIsDrawnOnlyWithTheKeyword) {
    // Colour and map are both set before the first shot, so the keyword is the only difference
    // between the two pictures.
    material->emissionColor = {1, 1, 1, 1};
    material->SetTexture("_EmissionMap", "halves");
    render_test::Picture off = Shot();
    ASSERT_TRUE(off.data);
    EXPECT_LT(glm::length(off.Mean({600, 340}, {680, 380})), 0.05f) << "no keyword, no glow";

    material->EnableKeyword("_EMISSION");
    render_test::Picture on = Shot();
    ASSERT_TRUE(on.data);
    // The boxes centre on x 320 and 960, a quarter of a 1280 pixel picture in from each side, so
    // each lies well inside one half of the map.
    const glm::vec3 left = on.Mean({300, 340}, {340, 380}), right = on.Mean({940, 340}, {980, 380});
    // The two halves of the map glow in their own colours, not in one emission colour.
    EXPECT_GT(left.r + right.g, 1.2f);
    // A single emission colour over the whole quad would make these differences close to zero.
    EXPECT_GT(std::abs(left.r - right.r), 0.5f);
    EXPECT_GT(std::abs(left.g - right.g), 0.5f);
}

}  // namespace
}  // namespace hw
