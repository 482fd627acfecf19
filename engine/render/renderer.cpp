/*
 * Draws one whole frame from the engine's objects. Render collects cameras, lights, meshes and
 * particles into a Frame, fills the shadow map, then draws opaque items, sky, transparent items
 * and particles, optionally through the post-processing chain, with the UI last. Passes share
 * stats_, which counts their work and also tells DrawItems whether shadows exist. They share GL
 * state too: a pass that changes depth writes, blending or winding puts it back for the next.
 * Static meshes are merged once and reused until their set changes.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/shaders.h"
#include "engine/render/texture_library.h"
#include "engine/ui/canvas.h"

namespace hw {

namespace {

constexpr float StaticCellSize = 200.0f;  // metres per side of a static batch, so far cells can be culled

// The six planes of a view-projection, each as (normal, distance) with the inside positive.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // GLM stores columns, so after transposing t[i] is row i of the matrix. A point is inside when
    // -w <= x <= w, and likewise for y and z, which gives row 3 plus or minus each other row.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals the plane test yields a true distance, comparable with a sphere's radius.
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// A sphere is dropped only when it lies wholly behind one plane: 3 m behind, radius 2 goes and
// radius 4 stays. Near a corner a sphere outside the view may still pass, which costs a draw but
// loses nothing.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// The first three columns' lengths are the axis scales; the largest, 3 for a scale of (1, 3, 2),
// keeps a scaled bounding sphere big enough.
float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

Renderer::~Renderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Stops at the first part that fails. The UI writes its own reason into error, the other parts
// share one message.
bool Renderer::Init(std::string* error) {
    if (!mesh_.Build("lit mesh", shaders::MeshVertex, shaders::MeshFragment) ||
        !depth_.Build("shadow depth", shaders::DepthVertex, shaders::DepthFragment) ||
        !sky_.Build("sky", shaders::FullscreenVertex, shaders::SkyFragment) || !particles_.Init() ||
        !post_.Init()) {
        if (error) *error = "the scene shaders do not build on this GL context";
        return false;
    }
    if (!ui_.Init(error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void Renderer::EnsureShadowMap(int size) {
    size = std::max(size, 16);
    // Cheap to call each frame; the map is rebuilt only when the quality level brings another
    // size.
    if (shadowTex_ && shadowSize_ == size) return;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowSize_ = size;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sampling returns the result of a depth comparison instead of the depth, so the shader must
    // read this through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (epoxy_is_desktop_gl()) {
        // Beyond the map's edge the depth reads as farthest: lit, never black.
        const float border[4] = {1, 1, 1, 1};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth alone; naming no colour buffer to draw or read keeps it valid
    // without one.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogWarning("The shadow map framebuffer is incomplete; shadows will be missing");
}

void Renderer::UpdateStaticBatches(const std::vector<MeshRenderer*>& statics) {
    // Sorted addresses compare equal whatever order the objects were visited in.
    std::vector<const MeshRenderer*> set(statics.begin(), statics.end());
    std::sort(set.begin(), set.end());
    bool same = set == batchedSet_;
    // A new renderer can be given the address of a destroyed one, so equal addresses prove too
    // little; an emptied entry also forces a rebuild.
    for (const auto& h : batched_)
        if (!h) same = false;
    // Only membership is compared. Moving a static object or giving it another mesh or material
    // does not show until the set changes, while switching one on or off rebuilds every batch.
    if (same) return;

    // Merge by material, shadow flags and map cell; transforms are baked in now and not read again.
    using Key = std::tuple<const Material*, bool, bool, int, int>;
    std::map<Key, std::pair<MaterialPtr, MeshBuilder>> groups;
    for (MeshRenderer* r : statics) {
        // Collect has already made sure that the filter and its mesh exist.
        const MeshPtr& mesh = r->GetComponent<MeshFilter>()->mesh;
        const glm::mat4 m = r->transform().localToWorld();
        const glm::vec3 at = glm::vec3(m[3]);
        // The cell comes from the object's origin, x = 350 falling in cell 1 and x = -10 in cell
        // -1. Plain truncation would put both -10 and 10 in cell 0 and make it twice as wide.
        // Materials are told apart by address, so two with equal values stay in separate batches.
        const Key key{r->material.get(), r->castShadows(), r->receiveShadows,
                      static_cast<int>(std::floor(at.x / StaticCellSize)),
                      static_cast<int>(std::floor(at.z / StaticCellSize))};
        auto& g = groups[key];
        g.first = r->material;
        g.second.Append(*mesh, m);
    }
    batches_.clear();
    for (auto& [key, g] : groups) {
        Batch b;
        b.material = g.first;
        b.castShadows = std::get<1>(key);
        b.receiveShadows = std::get<2>(key);
        b.mesh = std::make_unique<GpuMesh>();
        b.mesh->Upload(*g.second.Build("static batch"));
        batches_.push_back(std::move(b));
    }
    batched_.assign(statics.begin(), statics.end());
    batchedSet_ = std::move(set);
}

// Sorts every enabled component on an active object into the frame by type. The pointers kept in
// the frame are borrowed and serve only until Render returns.
void Renderer::Collect(Engine& engine, Frame& frame) {
    std::vector<MeshRenderer*> statics;
    engine.VisitObjects([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Component* raw = c.get();
            if (auto* r = dynamic_cast<MeshRenderer*>(raw)) {
                auto* filter = o.GetComponent<MeshFilter>();
                // A mesh without material, filter or indices has nothing to draw and is skipped
                // quietly.
                if (!r->material || !filter || !filter->mesh || filter->mesh->indices.empty()) continue;
                if (r->isStatic) {
                    statics.push_back(r);
                    continue;
                }
                // The item stores this mesh's address, so the cache must keep it in place for the
                // frame; Render sweeps only after the last draw.
                const GpuMesh& gpu = cache_.MeshFor(filter->mesh);
                const glm::mat4 m = o.transform().localToWorld();
                // The bounds move to world space here, once, for the shadow, view and sorting
                // tests to share.
                frame.items.push_back({&gpu, m, r->material.get(), r->castShadows(), r->receiveShadows,
                                       glm::vec3(m * glm::vec4(gpu.center, 1.0f)), gpu.radius * MaxScale(m)});
                ++stats_.dynamicRenderers;
            } else if (auto* cam = dynamic_cast<Camera*>(raw)) {
                // The highest depth wins, and on a tie the first one visited.
                if (!frame.camera || cam->depth > frame.camera->depth) frame.camera = cam;
            } else if (auto* light = dynamic_cast<Light*>(raw)) {
                // One light serves the whole scene: the most intense, or the first visited among
                // equals.
                if (!frame.light || light->intensity > frame.light->intensity) frame.light = light;
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(raw)) {
                if (ps->particleCount() > 0) frame.particles.push_back(ps);
            } else if (auto* volume = dynamic_cast<PostProcessVolume*>(raw)) {
                // With several active volumes the last one visited is used.
                frame.volume = volume;
            }
        }
    });
    UpdateStaticBatches(statics);
    // Batch vertices are already in world space, hence the identity matrix and untransformed
    // bounds.
    for (const Batch& b : batches_)
        frame.items.push_back({b.mesh.get(), glm::mat4(1.0f), b.material.get(), b.castShadows,
                               b.receiveShadows, b.mesh->center, b.mesh->radius});
}

// Builds an orthographic box around the area before the camera, seen along the light. Needs both a
// camera and a light. A shadowDistance of 100 gives radius 50 and a centre 40 m ahead, so looking
// level under an overhead light it covers 10 m behind to 90 m ahead.
glm::mat4 Renderer::LightMatrix(const Frame& frame, float, int size) const {
    const Transform& cam = frame.camera->transform();
    const float radius = std::max(frame.light->shadowDistance, 5.0f) * 0.5f;
    const glm::vec3 center = cam.position() + cam.forward() * (radius * 0.8f);
    const glm::vec3 d = frame.light->direction();
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // takes z as up.
    const glm::vec3 up = std::abs(d.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stands well upstream so that tall or distant casters between light and scene are
    // still in the box: 200 m for radius 50, with the far plane at 300.
    const float back = radius + 150.0f;
    glm::mat4 view = glm::lookAt(center - d * back, center, up);
    // Move in whole texels so that the shadows do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(size);
    // The world origin serves as a fixed reference: it is shifted to the nearest texel corner, at
    // most half a texel per axis. At radius 50 and size 1024 a texel is about 0.098 m.
    const glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snapped = glm::round(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 1.0f, back + radius * 2.0f);
    return proj * view;
}

void Renderer::ShadowPass(const Frame& frame, const glm::mat4& lightViewProj, int size) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // A clear respects the depth mask, so passes that turn depth writes off must turn them on
    // again.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both faces cast, so open or one-sided meshes throw a shadow from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so lit surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", lightViewProj);
    const auto planes = FrustumPlanes(lightViewProj);
    for (const Item& item : frame.items) {
        if (!item.castShadows || item.material->transparent) continue;
        if (!SphereVisible(planes, item.center, item.radius)) continue;
        depth_.Set("uModel", item.model);
        item.mesh->Draw();
        ++stats_.drawCalls;
        stats_.triangles += item.mesh->indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // DrawItems takes this as its sign that the map holds this frame's depths, so the pass must
    // run before it.
    stats_.shadows = true;
}

void Renderer::DrawSky(Engine& engine, const Frame& frame, const glm::mat4& viewProj, const glm::vec3& eye) {
    const RenderSettings& rs = RenderSettings::Of(engine);
    // The triangle lies on the far plane: it passes only where the depth is still the cleared 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(viewProj));
    sky_.Set("uCameraPos", eye);
    sky_.Set("uTop", rs.skyTopColor);
    sky_.Set("uHorizon", rs.skyHorizonColor);
    sky_.Set("uGround", rs.groundColor);
    // direction() points away from the light, so it is negated. With no light the sun is overhead
    // and black.
    const glm::vec3 toSun = frame.light ? -frame.light->direction() : glm::vec3(0, 1, 0);
    sky_.Set("uToSun", toSun);
    sky_.Set("uSunColor",
             frame.light ? glm::vec3(frame.light->color) * frame.light->intensity : glm::vec3(0.0f));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += 1;
    // Transparent items and the next frame's clear expect these defaults back.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Sets what differs per material on mesh_, which must be the program in use. Unit 0 carries the
// main texture and unit 1 the emission map; unit 2 stays with the shadow map.
void Renderer::BindMaterial(Engine& engine, const Material& m) {
    mesh_.Set("uColor", m.color);
    mesh_.Set("uUnlit", m.unlit ? 1.0f : 0.0f);
    mesh_.Set("uSmoothness", m.smoothness);
    mesh_.Set("uTexScale", m.mainTextureScale);
    TextureLibrary& textures = TextureLibrary::Of(engine);
    std::shared_ptr<ImageData> main = m.mainTexture.empty() ? nullptr : textures.Find(m.mainTexture);
    // A texture that is unnamed or not found turns its flag off, so whatever an earlier material
    // left bound is ignored.
    mesh_.Set("uHasMainTex", main ? 1.0f : 0.0f);
    if (main) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(main, true).id);
    }
    const bool emission = m.emissionEnabled();
    std::shared_ptr<ImageData> map =
        emission && !m.emissionMap.empty() ? textures.Find(m.emissionMap) : nullptr;
    mesh_.Set("uEmission", emission ? glm::vec3(m.emissionColor) : glm::vec3(0.0f));
    mesh_.Set("uHasEmissionMap", map ? 1.0f : 0.0f);
    if (map) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(map, true).id);
    }
}

// Draws the visible items of one kind, opaque or transparent, and is called once for each. Setup
// that holds for the frame is sent once, material values when the material changes, and matrices
// per item.
void Renderer::DrawItems(Engine& engine, const Frame& frame, const glm::mat4& viewProj,
                         const glm::mat4& lightViewProj, bool transparent) {
    const glm::vec3 eye = frame.camera->transform().position();
    const auto planes = FrustumPlanes(viewProj);
    std::vector<const Item*> visible;
    for (const Item& item : frame.items)
        if (item.material->transparent == transparent && SphereVisible(planes, item.center, item.radius))
            visible.push_back(&item);
    if (visible.empty()) return;
    if (transparent)
        std::sort(visible.begin(), visible.end(), [&](const Item* a, const Item* b) {
            // Blending needs far surfaces first. Order goes by bounding centre, so large or
            // intersecting items can only be sorted approximately.
            return glm::length(a->center - eye) > glm::length(b->center - eye);
        });
    else
        std::stable_sort(visible.begin(), visible.end(),
                         [](const Item* a, const Item* b) { return a->material < b->material; });

    const RenderSettings& rs = RenderSettings::Of(engine);
    mesh_.Use();
    mesh_.Set("uViewProj", viewProj);
    mesh_.Set("uLightViewProj", lightViewProj);
    mesh_.Set("uCameraPos", eye);
    mesh_.Set("uMainTex", 0);
    mesh_.Set("uEmissionMap", 1);
    mesh_.Set("uShadowMap", 2);
    const Light* light = frame.light;
    mesh_.Set("uToLight", light ? -light->direction() : glm::vec3(0, 1, 0));
    mesh_.Set("uLightColor", light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f));
    mesh_.Set("uAmbientSky", rs.ambientColor * rs.ambientIntensity);
    mesh_.Set("uAmbientGround", glm::mix(rs.ambientColor, rs.groundColor, 0.5f) * rs.ambientIntensity * 0.7f);
    mesh_.Set("uShadowSoft", light && light->shadows == LightShadows::Soft ? 1.0f : 0.0f);
    mesh_.Set("uShadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    mesh_.Set("uShadowTexel", 1.0f / static_cast<float>(shadowSize_));
    // Must match the radius in LightMatrix, since the offset is measured in that map's texels.
    const float shadowRadius = light ? std::max(light->shadowDistance, 5.0f) * 0.5f : 0.0f;
    // One and a half texels in metres, as a texel is 2 * radius / size: about 0.15 m for radius 50
    // and size 1024.
    mesh_.Set("uShadowNormalOffset", 3.0f * shadowRadius / static_cast<float>(shadowSize_));
    // Fog ends before the far plane so that clipped geometry fades out rather than popping.
    const float far = frame.camera->farClipPlane;
    // With the default fog of 120 to 600 m and a far plane at 200, fog ends at 190 and starts at
    // 114. The second limit keeps the start below the end.
    const float fogEnd = std::min(rs.fogEndDistance, far * 0.95f);
    mesh_.Set("uFogOn", rs.fog ? 1.0f : 0.0f);
    mesh_.Set("uFogColor", rs.fogColor);
    mesh_.Set("uFogRange", glm::vec2(std::min(rs.fogStartDistance, fogEnd * 0.6f), fogEnd));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);

    if (transparent) {
        glEnable(GL_BLEND);
        // Colour blends by alpha, while the target's own alpha keeps the value it was cleared to.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Transparent surfaces are still hidden by opaque ones but do not hide each other.
        glDepthMask(GL_FALSE);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors the left-handed world
    const float shadowsOn = stats_.shadows ? 1.0f : 0.0f;
    const Material* bound = nullptr;
    for (const Item* item : visible) {
        if (item->material != bound) {
            BindMaterial(engine, *item->material);
            bound = item->material;
        }
        mesh_.Set("uModel", item->model);
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling.
        mesh_.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(item->model))));
        mesh_.Set("uShadowOn", item->receiveShadows ? shadowsOn : 0.0f);
        item->mesh->Draw();
        ++stats_.drawCalls;
        stats_.triangles += item->mesh->indexCount / 3;
    }
    glBindVertexArray(0);
    // Back to GL's default winding, so later passes do not inherit the mirrored one.
    glFrontFace(GL_CCW);
    if (transparent) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Draws into the given framebuffer, 0 being the window's, and leaves stats_ describing this frame.
// Window frames and screenshots both come through here.
void Renderer::Render(Engine& engine, GLuint framebuffer, int width, int height) {
    stats_ = RenderStats{};
    // A zero height would otherwise divide the aspect ratio by zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    stats_.width = width;
    stats_.height = height;
    auto* screen = engine.GetService<UiScreen>();
    const UiScreen savedScreen = screen ? *screen : UiScreen{};
    // Whatever reads the screen size during the frame must see this target's, such as a 1280 x 720
    // screenshot from a larger window. The saved size returns at the end.
    if (screen) *screen = UiScreen{width, height};

    Frame frame;
    Collect(engine, frame);
    stats_.staticBatches = static_cast<int>(batches_.size());
    const QualityLevel& quality = QualitySettings::Of(engine).current();
    // A screen of UI alone (the splash) has no use for the map, and its first frame is shown sooner.
    const bool shadows = frame.light && frame.light->shadows != LightShadows::None;
    if (!frame.items.empty() || shadows) EnsureShadowMap(quality.shadowMapSize);

    if (frame.camera) {
        Camera& cam = *frame.camera;
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const glm::mat4 view = cam.ViewMatrix();
        const glm::mat4 viewProj = cam.ProjectionMatrix(aspect) * view;
        const glm::mat4 lightViewProj = shadows ? LightMatrix(frame, aspect, shadowSize_) : glm::mat4(1.0f);
        if (shadows) ShadowPass(frame, lightViewProj, shadowSize_);

        // Needs both the quality level's permission and an active volume; otherwise the scene goes
        // straight to the target.
        const bool post = quality.postProcessing && frame.volume;
        if (post) {
            post_.Begin(width, height);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, width, height);
        }
        const glm::vec4 bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        // Must come before the clear, which would skip the depth buffer while writes are off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        DrawItems(engine, frame, viewProj, lightViewProj, false);
        // The sky after the opaque scene, on the far plane: only the pixels nothing covers are shaded.
        if (cam.drawSky) DrawSky(engine, frame, viewProj, cam.transform().position());
        // After the sky, because transparent items write no depth and the sky would paint over
        // them.
        DrawItems(engine, frame, viewProj, lightViewProj, true);
        particles_.Render(frame.particles, view, viewProj, cam.transform().position(), stats_);
        // Grading happens before the UI is drawn, so interface colours stay as authored.
        if (post) post_.Finish(*frame.volume, framebuffer, stats_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        const glm::vec3 c = RenderSettings::Of(engine).skyHorizonColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    ui_.Render(engine, width, height, cache_, stats_);

    if (screen) *screen = savedScreen;
    // Every 300th frame, about five seconds at 60 frames per second, and after all drawing, when
    // no item refers to cached meshes any more.
    if (++frameCount_ % 300 == 0) cache_.Sweep();
}

}  // namespace hw
