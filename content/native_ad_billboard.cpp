#include "content/native_ad_billboard.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "ads/native_ad_panel.h"
#include "content/track/course_layout.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_surface.h"
#include "engine/tap_surface.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"

namespace highwire {

namespace {

// Board size in metres and where its parts sit on it (x right, y up from the board's centre).
constexpr float BoardWidth = 9.0f;
constexpr float BoardHeight = 5.0f;
constexpr float PoleHeight = 3.5f;
constexpr float Front = -0.16f;  // the surfaces' plane, just in front of the board

// A flat rectangle facing -z with texture coordinates 0..1, the picture's top row at the top.
hw::MeshPtr TexturedQuad(float w, float h, const std::string& name) {
    auto mesh = std::make_shared<hw::Mesh>();
    mesh->name = name;
    const float x = w * 0.5f, y = h * 0.5f;
    mesh->positions = {{-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0}};
    mesh->normals.assign(4, glm::vec3(0, 0, -1));
    mesh->colors.assign(4, glm::vec4(1.0f));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->version = 1;
    return mesh;
}

// A five-pointed star facing -z, a fan around its centre.
hw::MeshPtr StarMesh(float radius) {
    auto mesh = std::make_shared<hw::Mesh>();
    mesh->name = "AdStar";
    mesh->positions.push_back({0, 0, 0});
    for (int i = 0; i < 10; ++i) {
        const float a = glm::half_pi<float>() - static_cast<float>(i) * glm::pi<float>() / 5.0f;
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        mesh->positions.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        mesh->normals.push_back({0, 0, -1});
        mesh->colors.push_back(glm::vec4(1.0f));
        mesh->uvs.push_back({0.5f, 0.5f});
    }
    // Clockwise on screen seen from the front, as the builder's quads are.
    for (std::uint32_t i = 0; i < 10; ++i)
        mesh->indices.insert(mesh->indices.end(), {0, 1 + i, 1 + (i + 1) % 10});
    mesh->version = 1;
    return mesh;
}

// Lit like the scenery, and glowing with its own picture so the ad reads in shade and at dusk.
hw::MaterialPtr SurfaceMaterial(const std::string& name) {
    auto m = hw::MakeMaterial({0.6f, 0.6f, 0.6f, 1.0f}, name);
    m->EnableKeyword("_EMISSION");
    m->emissionColor = {0.6f, 0.6f, 0.6f, 1.0f};
    m->smoothness = 0.05f;
    return m;
}

hw::GameObject& Surface(hw::GameObject& board, const std::string& name, glm::vec2 at, glm::vec2 size) {
    auto& o = board.AddChild(name);
    o.transform().localPosition = {at.x, at.y, Front};
    o.AddComponent<hw::MeshFilter>(TexturedQuad(size.x, size.y, name));
    auto& renderer = o.AddComponent<hw::MeshRenderer>(SurfaceMaterial(name));
    renderer.shadowCastingMode = hw::ShadowCasting::Off;
    return o;
}

hw::Text& TextOn(hw::GameObject& board, const std::string& name, glm::vec2 at, glm::vec2 size, int pixelsWide,
                 const std::string& placeholder, int fontSize, glm::vec4 color, glm::vec4 background,
                 hw::TextAnchor alignment, bool bold) {
    auto& o = Surface(board, name, at, size);
    auto& text = o.AddComponent<hw::Text>();
    text.text = placeholder;
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    text.bold = bold;
    auto& surface = o.AddComponent<hw::TextSurface>();
    surface.width = pixelsWide;
    surface.height = static_cast<int>(std::lround(pixelsWide * size.y / size.x));
    surface.background = background;
    return text;
}

}  // namespace

NativeAdPanel& BuildNativeAdBillboard(hw::GameObject& parent) {
    auto& root = parent.AddChild("NativeAdBillboard");
    auto& panel = root.AddComponent<NativeAdPanel>();

    const glm::vec4 steel{0.55f, 0.57f, 0.6f, 1.0f};
    hw::MeshBuilder frame;
    for (float x : {-BoardWidth * 0.3f, BoardWidth * 0.3f})
        frame.Box({x, PoleHeight * 0.5f - 20.0f, 0.25f}, {0.3f, PoleHeight + 40.0f, 0.3f}, steel);
    frame.Box({0, PoleHeight + BoardHeight * 0.5f, 0}, {BoardWidth + 0.4f, BoardHeight + 0.4f, 0.3f},
              {0.12f, 0.13f, 0.18f, 1.0f});
    root.AddComponent<hw::MeshFilter>(frame.Build("BillboardFrame"));
    root.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({1, 1, 1, 1}, "BillboardFrame"));

    auto& board = root.AddChild("Board");
    board.transform().localPosition = {0, PoleHeight + BoardHeight * 0.5f, 0};

    // Left column: icon over headline and stars; right: the main image; along the bottom the store
    // and the call to action.
    const glm::vec4 panelBack{0.1f, 0.11f, 0.16f, 1.0f};
    auto& icon = Surface(board, "Icon", {-3.35f, 1.35f}, {1.8f, 1.8f});
    panel.IconRenderer = icon.GetComponent<hw::MeshRenderer>();
    auto& image = Surface(board, "Image", {1.55f, 0.45f}, {5.6f, 3.15f});
    panel.ArrayTexture.push_back(&image);

    panel.Title = &TextOn(board, "Headline", {-3.0f, -0.15f}, {2.6f, 0.9f}, 384, "Ad", 44, {1, 1, 1, 1},
                          panelBack, hw::TextAnchor::MiddleLeft, true);

    auto star = StarMesh(0.2f);
    for (int i = 0; i < 5; ++i) {
        auto& s = board.AddChild("Star" + std::to_string(i));
        s.transform().localPosition = {-4.0f + 0.46f * static_cast<float>(i), -0.9f, Front - 0.01f};
        s.AddComponent<hw::MeshFilter>(star);
        auto m = hw::MakeMaterial({0.35f, 0.35f, 0.4f, 1.0f}, "AdStar" + std::to_string(i));
        m->unlit = true;
        auto& r = s.AddComponent<hw::MeshRenderer>(m);
        r.shadowCastingMode = hw::ShadowCasting::Off;
        panel.Stars.push_back(&r);
    }
    panel.StarActiveColor = {1.0f, 0.78f, 0.1f, 1.0f};
    panel.StarInactiveColor = {0.35f, 0.35f, 0.4f, 1.0f};

    panel.Store = &TextOn(board, "Store", {-3.0f, -1.9f}, {2.6f, 0.6f}, 384, "", 40, {0.75f, 0.8f, 0.9f, 1},
                          panelBack, hw::TextAnchor::MiddleLeft, false);
    auto& cta = TextOn(board, "CallToAction", {2.9f, -1.85f}, {2.6f, 0.7f}, 384, "", 52, {1, 1, 1, 1},
                       {0.1f, 0.55f, 0.95f, 1.0f}, hw::TextAnchor::MiddleCenter, true);
    panel.ButtonTitle = &cta;
    // The call to action is the billboard's button, and a click area of the ad too.
    panel.ArrayTexture.push_back(&cta.gameObject());
    hw::Handle<NativeAdPanel> self(&panel);
    cta.gameObject().AddComponent<hw::TapSurface>().onClick.AddListener([self] {
        if (NativeAdPanel* p = self.get()) p->OnClick();
    });

    // "AD" marks the billboard as advertising, as ad policies ask.
    TextOn(board, "AdBadge", {-4.15f, 2.2f}, {0.6f, 0.4f}, 96, "AD", 56, {0.1f, 0.1f, 0.1f, 1},
           {1.0f, 0.8f, 0.2f, 1.0f}, hw::TextAnchor::MiddleCenter, true);
    return panel;
}

void PlaceNativeAdBillboardAtStart(hw::GameObject& levelRoot, const CourseLayout& course) {
    if (course.samples.empty()) {
        hw::LogWarning(levelRoot.name + " has no course; it gets no billboard");
        return;
    }
    // Some way down the first stretch, off the right edge of the deck and turned towards the road.
    const TrackFrame* frame = &course.samples.back();
    for (const TrackFrame& sample : course.samples)
        if (sample.distance >= 34.0f) {
            frame = &sample;
            break;
        }
    const TrackFrame level = frame->Level();
    auto& spot = levelRoot.AddChild("NativeAdSpot");
    spot.transform().localPosition = level.Point(level.width * 0.5f + 9.0f, -1.5f);
    spot.transform().localRotation =
        level.rotation() * glm::angleAxis(glm::radians(28.0f), glm::vec3(0, 1, 0));
    spot.transform().localScale = glm::vec3(1.4f);  // big enough to read from the grid
    BuildNativeAdBillboard(spot);
}

}  // namespace highwire
