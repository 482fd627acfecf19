#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "content/particle_effects.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace hw {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::shared_ptr<unsigned char> data;
    glm::vec3 At(int x, int y) const {  // y from the top
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * width + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Mean colour of a box given in canvas units of a 1280 x 720 reference (origin bottom-left).
    glm::vec3 Mean(glm::vec2 min, glm::vec2 max) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
            for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x, ++n)
                sum += At(x, height - 1 - y);
        return sum / static_cast<float>(std::max(n, 1));
    }
    int DistinctColours() const {
        std::set<std::uint32_t> seen;
        for (int i = 0; i < width * height; i += 7) {
            const unsigned char* p = data.get() + static_cast<size_t>(i) * 4;
            seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
        return static_cast<int>(seen.size());
    }
};

Picture Load(const std::string& path) {
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 4);
    pic.data.reset(data, stbi_image_free);
    return pic;
}

float Distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        OffscreenContext::Failure failure;
        std::string error;
        if (!OffscreenContext::Create(&failure, &error) && failure == OffscreenContext::Failure::NoDisplay)
            GTEST_SKIP() << "no EGL display on this machine: " << error;
        engine_.SetService(std::make_shared<UiScreen>());
        dir_ = std::filesystem::temp_directory_path() / ("highwire_shot_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!getenv("KEEPSHOT")) std::filesystem::remove_all(dir_);
    }

    // A camera looking at a red box on a grey floor in sunlight, a blue panel and a white caption.
    void BuildScene() {
        RenderSettings::Of(engine_).fog = false;
        GameObject& cam = engine_.CreateObject("Camera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 3, -8});
        cam.transform().LookAt({0, 0.5f, 0});

        GameObject& sun = engine_.CreateObject("Sun");
        sun.AddComponent<Light>().shadows = LightShadows::Soft;
        sun.transform().LookAt(glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f)));

        GameObject& floor = engine_.CreateObject("Floor");
        floor.AddComponent<MeshFilter>(
            MeshBuilder().Box({0, -0.5f, 0}, {40, 1, 40}, glm::vec4(1)).Build("floor"));
        floor.AddComponent<MeshRenderer>(MakeMaterial({0.6f, 0.6f, 0.6f, 1})).isStatic = true;

        GameObject& box = engine_.CreateObject("Box");
        box.AddComponent<MeshFilter>(MeshBuilder().Box({0, 1, 0}, {2, 2, 2}, glm::vec4(1)).Build("box"));
        box.AddComponent<MeshRenderer>(MakeMaterial({0.9f, 0.1f, 0.1f, 1}));

        GameObject& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& panel = canvas.AddChild("Panel");
        auto& rt = panel.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.anchoredPosition = {20, -20};
        rt.sizeDelta = {400, 120};
        auto& image = panel.AddComponent<Image>();
        image.sprite = "rounded";
        image.color = {0.1f, 0.2f, 0.9f, 1};
        GameObject& label = panel.AddChild("Label");
        label.AddComponent<RectTransform>().Stretch();
        auto& text = label.AddComponent<Text>();
        text.text = "Highwire 123";
        text.fontSize = 60;
        text.color = {1, 1, 1, 1};
    }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    Engine engine_;
    std::filesystem::path dir_;
};

TEST_F(Screenshot, SceneAndUiAreDrawn) {
    BuildScene();
    engine_.Frame();
    ASSERT_TRUE(SaveScreenshot(engine_, Path("scene.png")));
    const Picture pic = Load(Path("scene.png"));
    ASSERT_TRUE(pic.data);
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);
    EXPECT_GT(pic.DistinctColours(), 50) << "the picture is blank or flat";

    const glm::vec3 sky = pic.Mean({600, 690}, {680, 710});
    const glm::vec3 box = pic.Mean({620, 300}, {660, 340});
    const glm::vec3 panel = pic.Mean({30, 590}, {60, 680});  // left end of the panel, clear of the caption
    EXPECT_GT(sky.b, sky.r) << "sky should be blue";
    EXPECT_GT(box.r, 2.0f * box.g) << "the lit box should be red";
    EXPECT_GT(Distance(panel, sky), 0.3f) << "the UI panel does not stand out from the sky";
    EXPECT_GT(panel.b, 0.6f);
    EXPECT_LT(panel.r, 0.25f);
    // The caption puts white glyph pixels in the panel's middle.
    const glm::vec3 caption = pic.Mean({120, 620}, {320, 650});
    EXPECT_GT(caption.r, panel.r + 0.1f) << "no text drawn over the panel";

    const RenderStats stats = LastRenderStats(engine_);
    EXPECT_GE(stats.drawCalls, 4);
    EXPECT_EQ(stats.staticBatches, 1);
    EXPECT_TRUE(stats.shadows);
}

TEST_F(Screenshot, ShadowFallsOnTheFloorAndOnlyWithShadowsOn) {
    BuildScene();
    engine_.Find("Sun")->transform().LookAt(
        glm::vec3(0, -1, 0.0001f));  // straight down: shadow under the box
    engine_.Find("Box")->transform().SetPosition({3, 0, 0});
    engine_.Frame();
    // The floor just beside the box, in its shadow when the sun is overhead: compare both settings.
    auto floorNearBox = [&](const char* file) {
        EXPECT_TRUE(SaveScreenshot(engine_, Path(file)));
        return Load(Path(file));
    };
    const Picture shadowed = floorNearBox("shadow.png");
    engine_.Find("Sun")->GetComponent<Light>()->shadows = LightShadows::None;
    const Picture plain = floorNearBox("plain.png");
    ASSERT_TRUE(shadowed.data && plain.data);
    // Away from the box both agree: nothing outside the shadow turned dark.
    const glm::vec3 farA = shadowed.Mean({100, 120}, {200, 160}), farB = plain.Mean({100, 120}, {200, 160});
    EXPECT_LT(Distance(farA, farB), 0.05f);
    // Somewhere the shadowed picture must be clearly darker than the plain one.
    float darkest = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4)
            darkest = std::max(darkest, glm::length(plain.At(x, y)) - glm::length(shadowed.At(x, y)));
    EXPECT_GT(darkest, 0.15f);
}

TEST_F(Screenshot, EveryQualityLevelRendersWithPostProcessingAtTheTop) {
    BuildScene();
    engine_.CreateObject("PostProcessing").AddComponent<PostProcessVolume>();
    GameObject& fx = engine_.CreateObject("Confetti");
    fx.AddComponent<ParticleSystem>(highwire::EffectLook(highwire::ParticleEffect::Confetti));
    fx.transform().SetPosition({0, 4, 0});
    engine_.Frames(30);
    for (int level = 0; level < QualitySettings::LevelCount; ++level) {
        SCOPED_TRACE(level);
        QualitySettings::Of(engine_).SetQualityLevel(level);
        const std::string file = Path(("q" + std::to_string(level) + ".png").c_str());
        ASSERT_TRUE(SaveScreenshot(engine_, file));
        const Picture pic = Load(file);
        ASSERT_TRUE(pic.data);
        EXPECT_GT(pic.DistinctColours(), 50);
        const RenderStats stats = LastRenderStats(engine_);
        EXPECT_EQ(stats.postProcessing, level == 2);
        EXPECT_GT(stats.particles, 0);
    }
}

// The world is left-handed like the rules: what lies along the camera's right shows on the right.
TEST_F(Screenshot, CameraRightIsScreenRight) {
    BuildScene();
    GameObject* box = engine_.Find("Box");
    Camera* cam = engine_.Find("Camera")->GetComponent<Camera>();
    box->transform().SetPosition(cam->transform().right() * 3.0f);
    ASSERT_TRUE(SaveScreenshot(engine_, Path("right.png")));
    const Picture pic = Load(Path("right.png"));
    ASSERT_TRUE(pic.data);
    auto redness = [&](glm::vec2 min, glm::vec2 max) {
        const glm::vec3 c = pic.Mean(min, max);
        return c.r - c.g;
    };
    EXPECT_GT(redness({700, 250}, {1280, 450}), redness({0, 250}, {580, 450}) + 0.1f);
}

// A scroll view shows its content only inside its viewport (red inside, the plain background outside).
TEST_F(Screenshot, ScrollViewsClipTheirContent) {
    GameObject& canvas = engine_.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& view = canvas.AddChild("Scroll");
    view.AddComponent<RectTransform>().sizeDelta = {400, 200};  // centred: x 440..840, y 260..460
    GameObject& viewport = view.AddChild("Viewport");
    viewport.AddComponent<RectTransform>().Stretch();
    GameObject& content = viewport.AddChild("Content");
    auto& rt = content.AddComponent<RectTransform>();
    rt.sizeDelta = {1000, 100};  // wider than the viewport on both sides
    content.AddComponent<Image>().color = {1, 0, 0, 1};
    view.AddComponent<ScrollRect>().viewport = viewport.GetComponent<RectTransform>();
    ASSERT_TRUE(SaveScreenshot(engine_, Path("scroll.png")));
    const Picture pic = Load(Path("scroll.png"));
    ASSERT_TRUE(pic.data);
    EXPECT_LT(pic.Mean({600, 340}, {680, 380}).g, 0.1f);   // inside the viewport
    EXPECT_GT(pic.Mean({300, 340}, {420, 380}).g, 0.5f);   // beyond its left edge
    EXPECT_GT(pic.Mean({860, 340}, {1000, 380}).g, 0.5f);  // beyond its right edge
}

// A rounded bar filled to a half keeps its straight top and bottom edges instead of stretching the
// rounded sprite into an ellipse.
TEST_F(Screenshot, AFilledRoundedBarIsARoundedBarNotAnEllipse) {
    GameObject& canvas = engine_.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& bar = canvas.AddChild("Bar");
    auto& rt = bar.AddComponent<RectTransform>();
    rt.sizeDelta = {800, 60};  // centred: x 240..1040, y 330..390
    auto& image = bar.AddComponent<Image>();
    image.sprite = "rounded";
    image.color = {1, 0, 0, 1};
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 0.5f;
    ASSERT_TRUE(SaveScreenshot(engine_, Path("bar.png")));
    const Picture pic = Load(Path("bar.png"));
    ASSERT_TRUE(pic.data);
    const glm::vec3 red{1, 0, 0};
    const glm::vec3 background = pic.Mean({1100, 350}, {1150, 370});
    // Near the top and bottom edges along the filled half: inside a rounded bar, outside an ellipse.
    EXPECT_LT(Distance(pic.Mean({330, 382}, {350, 386}), red), 0.15f);
    EXPECT_LT(Distance(pic.Mean({600, 334}, {620, 338}), red), 0.15f);
    // Beyond the fill nothing is drawn, and the end of the fill is rounded off at its corners.
    EXPECT_LT(Distance(pic.Mean({700, 350}, {760, 370}), background), 0.05f);
    EXPECT_LT(Distance(pic.Mean({637, 387}, {640, 390}), background), 0.3f);
}

TEST_F(Screenshot, RefusesFilesThatAreNotPng) {
    BuildScene();
    EXPECT_FALSE(SaveScreenshot(engine_, Path("shot.txt")));
    EXPECT_FALSE(SaveScreenshot(engine_, ""));
    EXPECT_FALSE(SaveScreenshot(engine_, (dir_ / "missing" / "shot.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.txt"));
}

TEST_F(Screenshot, NeverWritesThroughALinkAndLeavesNoTemporaryFiles) {
    BuildScene();
    const auto victim = dir_ / "victim.txt";
    { std::ofstream(victim) << "keep me"; }
    // A link at the target is refused; one planted where a fixed temporary name would be is ignored.
    std::filesystem::create_symlink(victim, dir_ / "link.png");
    EXPECT_FALSE(SaveScreenshot(engine_, Path("link.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.png"));
    std::filesystem::create_symlink(victim, dir_ / "shot.png.part");
    ASSERT_TRUE(SaveScreenshot(engine_, Path("shot.png")));
    ASSERT_TRUE(SaveScreenshot(engine_, Path("shot.png")));
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "shot.png"));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"link.png", "shot.png", "shot.png.part", "victim.txt"}));
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(Path("shot.png").c_str(), &w, &h, &channels, 4);
    EXPECT_NE(data, nullptr);
    stbi_image_free(data);
}

}  // namespace
}  // namespace hw
