/*
 * Turns the engine's canvases into one list of triangles each frame and draws it with a single
 * shader. Render uploads the sprite atlas, sorts the outer canvases and lets Walk visit their
 * objects, parents first. The Add methods turn graphics into vertices, mostly through Quad, which
 * clips in canvas units and then scales. Clip rectangle, scale and cache pointer are members that
 * Render sets before walking. Init has to succeed first, and a GL context must be current
 * throughout.
 */
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/shaders.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace hw {

UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// A shader that fails to build is fatal and returns before any GL buffer is made. Missing fonts
// are not: the error is logged, AddText skips its work and images still draw.
bool UiRenderer::Init(std::string* error) {
    if (!program_.Build("ui", shaders::UiVertex, shaders::UiFragment)) {
        if (error) *error = "the UI shader does not build";
        return false;
    }
    std::string fontError;
    fontsOk_ = fonts_.LoadSystemFonts(&fontError);
    if (!fontsOk_) LogError("Texts cannot be drawn: " + fontError);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attribute layout is recorded in the bound vertex array and points at the buffer bound at
    // that moment, so both binds have to come first.
    SetFloatAttributes(static_cast<GLsizei>(sizeof(Vertex)), {{2, offsetof(Vertex, position)},
                                                              {2, offsetof(Vertex, uv)},
                                                              {4, offsetof(Vertex, color)},
                                                              {4, offsetof(Vertex, outline)},
                                                              {1, offsetof(Vertex, mode)}});
    glBindVertexArray(0);
    return true;
}

// Pairs every character with its text's bold flag, as the two weights are separate glyphs.
// Repeated characters are passed on as they come.
void UiRenderer::BakeTextAhead(Engine& engine) {
    std::vector<std::pair<std::uint32_t, bool>> glyphs;
    for (const Text* text : engine.FindObjectsOfType<Text>())
        for (std::uint32_t c : DecodeUtf8(text->text)) glyphs.push_back({c, text->bold});
    fonts_.BakeAhead(glyphs);
}

// Opens a new batch only when the texture changes. Batches are not merged across others, because
// that would alter what covers what: textures A, B, A make three batches. Call it before adding
// vertices, since Triangle counts into the last batch.
void UiRenderer::UseTexture(GLuint texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
}

void UiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

void UiRenderer::Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
                      float mode, const glm::vec4& outline) {
    // Clip to the scroll viewport, moving the texture coordinates along.
    const glm::vec2 c0 = glm::max(p0, clip_.min), c1 = glm::min(p1, clip_.max);
    // Drops quads that are empty or wholly clipped, which also keeps the divisions by size below
    // from dividing by zero.
    if (c1.x <= c0.x || c1.y <= c0.y) return;
    if (c0 != p0 || c1 != p1) {
        const glm::vec2 size = p1 - p0;
        const glm::vec2 t0 = (c0 - p0) / size, t1 = (c1 - p0) / size;
        const glm::vec2 uvSize = uv1 - uv0;
        // Both ends are measured from the old uv0, so uv1 has to be set before uv0 is overwritten.
        // A quad from 0 to 100 clipped at 25, with u from 0 to 1, now starts at u = 0.25.
        uv1 = uv0 + uvSize * t1;
        uv0 = uv0 + uvSize * t0;
        p0 = c0;
        p1 = c1;
    }
    // Scaling comes after clipping, because clip_ and the rectangles are in canvas units.
    const Vertex a{p0 * scale_, uv0, color, outline, mode};
    const Vertex b{glm::vec2(p1.x, p0.y) * scale_, {uv1.x, uv0.y}, color, outline, mode};
    const Vertex c{p1 * scale_, uv1, color, outline, mode};
    const Vertex d{glm::vec2(p0.x, p1.y) * scale_, {uv0.x, uv1.y}, color, outline, mode};
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void UiRenderer::AddImage(const Image& image, SpriteLibrary& sprites) {
    const auto* rt = image.GetComponent<RectTransform>();
    if (!rt) return;
    UiRect r = rt->WorldRect();
    glm::vec4 color = image.color;
    color.a = image.EffectiveAlpha();
    if (color.a <= 0.001f) return;
    const Sprite& s = sprites.Find(image.sprite);
    UseTexture(spriteAtlas_.id);
    const glm::vec2 uv0{s.uv.x, s.uv.y}, uv1{s.uv.z, s.uv.w};
    if (image.preserveAspect && s.size.y > 0) {
        const float aspect = static_cast<float>(s.size.x) / static_cast<float>(s.size.y);
        glm::vec2 size = r.size();
        // Shrinks the side that is too long and keeps the centre: a square sprite in a 200 by 100
        // rectangle is drawn 100 by 100. The lower bound on the height avoids a division by zero.
        if (size.x / std::max(size.y, 1e-3f) > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const glm::vec2 c = r.center();
        r = {c - size * 0.5f, c + size * 0.5f};
    }
    auto lerpUv = [&](glm::vec2 t) { return uv0 + (uv1 - uv0) * t; };

    if (image.type == Image::Type::Filled) {
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        if (image.fillMethod == Image::FillMethod::Horizontal ||
            image.fillMethod == Image::FillMethod::Vertical) {
            const int axis = image.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
            // The fraction of the rectangle to show, also used to cut the texture, so a plain
            // sprite is uncovered rather than squashed. A fill of 0.3 from the far end gives 0.7
            // to 1.
            glm::vec2 t0{0, 0}, t1{1, 1};
            if (image.fillOrigin == 0)
                t1[axis] = fill;
            else
                t0[axis] = 1 - fill;
            if (!s.sliced()) {
                Quad(r.min + r.size() * t0, r.min + r.size() * t1, lerpUv(t0), lerpUv(t1), color);
                return;
            }
            // A rounded bar keeps its round ends at every fill instead of stretching into an ellipse.
            r = {r.min + r.size() * t0, r.min + r.size() * t1};
            AddSliced(r, s, uv0, uv1, color);
            return;
        }
        // Radial: a fan clockwise from the origin side (0 bottom, 1 right, 2 top, 3 left).
        const float start = glm::pi<float>() * (1.5f - 0.5f * static_cast<float>(image.fillOrigin % 4));
        // A full turn takes 64 triangles and a quarter 16. At full fill each step is 5.625
        // degrees, so the square's corners, 45 degrees from the side's middle, fall exactly on
        // every eighth step.
        const int steps = std::max(2, static_cast<int>(std::ceil(64 * fill)));
        auto at = [&](float a) {
            glm::vec2 d{std::cos(a), std::sin(a)};
            // Dividing by the larger part moves the point from the circle to the square: 45
            // degrees gives (1, 1), which becomes the corner of the unit square.
            d /= std::max(std::abs(d.x), std::abs(d.y));  // out to the square's edge
            return glm::vec2(0.5f) + d * 0.5f;
        };
        const glm::vec2 center{0.5f};
        for (int i = 0; i < steps; ++i) {
            // Angles grow anticlockwise with y up, so subtracting makes the fan run clockwise.
            const float a0 = start - glm::two_pi<float>() * fill * static_cast<float>(i) / steps;
            const float a1 = start - glm::two_pi<float>() * fill * static_cast<float>(i + 1) / steps;
            const glm::vec2 t[3] = {center, at(a0), at(a1)};
            Vertex v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = {(r.min + r.size() * t[k]) * scale_, lerpUv(t[k]), color, {}, 0};
            // The fan skips Quad, which is why its vertices were multiplied by scale_ above.
            Triangle(v[0], v[1], v[2]);
        }
        return;
    }

    if (!s.sliced()) {
        Quad(r.min, r.max, uv0, uv1, color);
        return;
    }
    AddSliced(r, s, uv0, uv1, color);
}

void UiRenderer::AddSliced(const UiRect& r, const Sprite& s, glm::vec2 uv0, glm::vec2 uv1,
                           const glm::vec4& color) {
    // Nine slices; borders shrink together when the rectangle is smaller than both of them.
    glm::vec4 b = s.border;  // left, bottom, right, top in sprite pixels = canvas units
    const glm::vec2 size = r.size();
    // Borders of 16 + 16 on a width of 24 give 0.75, so each is drawn 12 wide. The smaller factor
    // serves both axes, which keeps round corners round.
    const float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    const float k = std::min(kx, ky);
    const float xs[4] = {r.min.x, r.min.x + b.x * k, r.max.x - b.z * k, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y * k, r.max.y - b.w * k, r.max.y};
    const glm::vec2 px = (uv1 - uv0) / glm::vec2(s.size);
    // Texture borders are not shrunk by k: a smaller corner still shows its whole picture. When
    // the borders use up the rectangle, the middle slices have no area and Quad drops them.
    const float us[4] = {uv0.x, uv0.x + b.x * px.x, uv1.x - b.z * px.x, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + b.y * px.y, uv1.y - b.w * px.y, uv1.y};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi)
            Quad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]},
                 color);
}

void UiRenderer::AddRawImage(const RawImage& image, GpuCache& cache) {
    const auto* rt = image.GetComponent<RectTransform>();
    // The size check keeps a picture with fewer bytes than its dimensions promise from being
    // uploaded.
    if (!rt || !image.texture || image.texture->width <= 0 ||
        image.texture->rgba.size() < static_cast<size_t>(image.texture->width * image.texture->height * 4))
        return;
    glm::vec4 color = image.color;
    color.a = image.EffectiveAlpha();
    if (color.a <= 0.001f) return;
    GpuTexture& tex = cache.TextureFor(image.texture, false);
    UseTexture(tex.id);
    const UiRect r = rt->WorldRect();
    // Pictures are stored top row first: the rectangle's top takes v = 0.
    Quad(r.min, r.max, {0, 1}, {1, 0}, color);
}

void UiRenderer::AddText(const Text& text) {
    const auto* rt = text.GetComponent<RectTransform>();
    if (!rt || !fontsOk_ || text.text.empty()) return;
    const float alpha = text.EffectiveAlpha();
    if (alpha <= 0.001f) return;
    glm::vec4 color = text.color;
    color.a = alpha;
    glm::vec4 outline = text.outlineColor;
    // Carries over to the outline whatever fading EffectiveAlpha applied to the text: colour alpha
    // 0.8 with an effective 0.4 halves the outline's alpha. The test avoids dividing by zero.
    outline.a *= text.color.a > 0 ? alpha / text.color.a : 0.0f;
    const float mode = text.outline ? 2.0f : 1.0f;
    const UiRect rect = rt->WorldRect();
    const float size = static_cast<float>(text.fontSize);
    const bool truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    const std::string_view shown =
        truncate ? fonts_.VisiblePart(text.text, size, text.bold, rect, text.alignment) : text.text;
    const auto quads = fonts_.Layout(shown, size, text.bold, rect, text.alignment);
    const UiRect outerClip = clip_;
    // Glyphs that cross the text's rectangle are cut there. Intersecting with the current clip
    // keeps the text inside its scroll viewport too.
    if (truncate) clip_ = {glm::max(clip_.min, rect.min), glm::min(clip_.max, rect.max)};
    UseTexture(spriteAtlas_.id);  // the font sits on its own unit; any image texture keeps the batch
    for (const auto& q : quads) Quad(q.min, q.max, q.uvMin, q.uvMax, color, mode, outline);
    clip_ = outerClip;
}

// Adds an object's own graphics before its children's, so children are drawn on top. An inactive
// object hides its whole subtree.
void UiRenderer::Walk(GameObject& object, Engine& engine) {
    if (!object.activeInHierarchy()) return;
    // Viewports are noted when their ScrollRect is visited, so a viewport below it in the tree is
    // already known when the walk gets there.
    if (auto* scroll = object.GetComponent<ScrollRect>())
        if (RectTransform* viewport = scroll->viewport.get()) viewports_.push_back(&viewport->gameObject());
    const UiRect outerClip = clip_;
    if (std::find(viewports_.begin(), viewports_.end(), &object) != viewports_.end()) {
        const UiRect r = object.GetComponent<RectTransform>()->WorldRect();
        // The overlap with the outer clip is taken, so a nested scroll view cannot draw outside
        // the one around it. It applies to the viewport's own graphics and its children.
        clip_ = {glm::max(clip_.min, r.min), glm::min(clip_.max, r.max)};
    }
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(g))
            AddImage(*image, SpriteLibrary::Of(engine));
        else if (auto* raw = dynamic_cast<RawImage*>(g))
            AddRawImage(*raw, *cache_);
        else if (auto* text = dynamic_cast<Text*>(g))
            AddText(*text);
    }
    for (const auto& child : object.children()) Walk(*child, engine);
    // Siblings visited next must not inherit this object's clip.
    clip_ = outerClip;
}

void UiRenderer::Render(Engine& engine, int width, int height, GpuCache& cache, RenderStats& stats) {
    cache_ = &cache;
    viewports_.clear();
    clip_ = UiRect{{-1e9f, -1e9f}, {1e9f, 1e9f}};
    vertices_.clear();
    batches_.clear();
    SpriteLibrary& sprites = SpriteLibrary::Of(engine);
    // Fetched before the walk, because AddImage batches by the atlas texture's id. The upload is
    // skipped while the version is unchanged.
    const ImageData& atlas = sprites.atlas();
    if (!spriteAtlas_.id || spriteAtlas_.version != atlas.version) spriteAtlas_.Upload(atlas, false, false);

    std::vector<Canvas*> canvases;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        GameObject* parent = c->gameObject().parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn with its outer canvas
        canvases.push_back(c);
    }
    // The sort is stable, so canvases with equal sortingOrder keep the order they were found in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        scale_ = c->scaleFactor();
        Walk(c->gameObject(), engine);
    }
    // Checked after the walk, so whatever the layouts changed in the glyph atlas is uploaded
    // before this frame draws.
    if (fontsOk_ && fontVersion_ != fonts_.version()) {
        fontAtlas_.UploadR8(fonts_.pixels(), FontAtlas::AtlasSize, FontAtlas::AtlasSize);
        fontVersion_ = fonts_.version();
    }
    stats.uiQuads = static_cast<int>(vertices_.size() / 6);
    // Leaves before any blend or depth state is touched.
    if (vertices_.empty()) return;

    // Order alone decides what is on top, so depth testing is off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so the target's coverage is kept: alpha 0.5 over an opaque pixel
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uCanvasSize", glm::vec2(width, height));
    program_.Set("uImage", 0);
    program_.Set("uFont", 1);
    program_.Set("uOutlineEdge", FontAtlas::OutlineEdge());
    // The font stays on unit 1 for the whole pass, while unit 0 changes with each batch.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontAtlas_.id);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // All vertices go up in one buffer, and each batch then draws its own range of it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        if (!b.count) continue;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<long>(b.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    cache_ = nullptr;
}

}  // namespace hw
