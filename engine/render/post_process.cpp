/*
 * Takes the drawn scene through a chain of full-screen draws on its way to the real target. Begin
 * sizes three offscreen targets and leaves scene_ bound for the caller to draw into; Finish then
 * filters scene_ into bloomA_, blurs back and forth between bloomA_ and bloomB_, and combines the
 * result with scene_. Finish relies on the sizes and textures Begin made, so each frame needs
 * Begin first, and Init must have succeeded before either.
 */
#include "engine/render/post_process.h"

#include <algorithm>

#include "engine/render/post_process_volume.h"
#include "engine/render/shaders.h"

namespace hw {

PostProcess::~PostProcess() {
    Free(scene_);
    Free(bloomA_);
    Free(bloomB_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostProcess::Init() {
    glGenVertexArrays(1, &emptyVao_);
    return bright_.Build("bloom bright pass", shaders::FullscreenVertex, shaders::BrightFragment) &&
           blur_.Build("bloom blur", shaders::FullscreenVertex, shaders::BlurFragment) &&
           grade_.Build("colour grade", shaders::FullscreenVertex, shaders::GradeFragment);
}

void PostProcess::Free(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed handles make a second Free harmless and tell Make that nothing exists yet.
    t = Target{};
}

void PostProcess::Make(Target& t, int width, int height, bool withDepth) {
    // Begin calls this every frame, so an unchanged size returns before touching GL; a new size
    // rebuilds everything.
    if (t.fbo && t.width == width && t.height == height) return;
    Free(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level only; the default minifying filter expects mipmaps and would leave
    // it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, blur samples past one border would pick up pixels from the opposite one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

void PostProcess::Begin(int width, int height) {
    Make(scene_, width, height, true);
    // 1280 x 720 gives 320 x 180; the floor of 1 keeps a side under 4 pixels from becoming 0.
    Make(bloomA_, std::max(1, width / 4), std::max(1, height / 4), false);
    Make(bloomB_, std::max(1, width / 4), std::max(1, height / 4), false);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, width, height);
}

void PostProcess::Fullscreen(RenderStats& stats) {
    // Core GL needs a vertex array bound to draw, even when the triangle has no vertex data.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    stats.triangles += 1;
}

void PostProcess::Finish(const PostProcessVolume& volume, GLuint target, RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
    glViewport(0, 0, bloomA_.width, bloomA_.height);
    bright_.Use();
    bright_.Set("uSource", 0);
    bright_.Set("uThreshold", volume.bloomThreshold);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    Fullscreen(stats);

    blur_.Use();
    blur_.Set("uSource", 0);
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
        // A texture cannot be sampled while it is drawn into, hence two targets: across from A to
        // B, then down from B to A, so the result ends in bloomA_. The second pass steps two
        // texels instead of one, 2/320 after 1/320 at width 320, which widens the glow without
        // more samples.
        blur_.Set("uStep", glm::vec2(1.0f / bloomA_.width, 0.0f) * (1.0f + pass));
        glBindTexture(GL_TEXTURE_2D, bloomA_.color);
        Fullscreen(stats);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
        blur_.Set("uStep", glm::vec2(0.0f, 1.0f / bloomA_.height) * (1.0f + pass));
        glBindTexture(GL_TEXTURE_2D, bloomB_.color);
        Fullscreen(stats);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, scene_.width, scene_.height);
    grade_.Use();
    grade_.Set("uScene", 0);
    grade_.Set("uBloom", 1);
    grade_.Set("uBloomIntensity", volume.bloomIntensity);
    grade_.Set("uExposure", volume.exposure);
    grade_.Set("uContrast", volume.contrast);
    grade_.Set("uSaturation", volume.saturation);
    grade_.Set("uFilter", volume.colorFilter);
    grade_.Set("uVignette", volume.vignette);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomA_.color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    Fullscreen(stats);
    glBindVertexArray(0);
    stats.postProcessing = true;
}

}  // namespace hw
