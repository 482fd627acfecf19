/*
 * Owns the engine's renderer as a service and turns frames into PNG files. StartRendering builds
 * the service, with its own GL context when offscreen or a render-stage system when in a window,
 * and StopRendering takes it apart again. The screenshot functions check the path, draw a frame,
 * read the bound framebuffer back and hand the encoded bytes to an atomic file write. All GL work
 * here needs the service's context, or the window's, to be current.
 */
#include "engine/render/render_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace hw {

namespace {

// The PNG encoder's output callback: it may be called with partial chunks, so each is appended to
// the vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The engine's renderer and, offscreen, the context it draws with.
struct RenderService {
    RenderMode mode = RenderMode::Offscreen;
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    // 0 means no system was added, as in offscreen mode.
    int systemId = 0;
    Engine* engine = nullptr;

    ~RenderService() {
        // GL objects go first, while their context is still current.
        if (context) context->MakeCurrent();
        renderer.reset();
        context.reset();
    }
};

RenderService* ServiceOf(Engine& engine) {
    return engine.GetService<RenderService>();
}

// A framebuffer of its own size for pictures taken from any mode.
struct ScreenshotTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    ScreenshotTarget(int w, int h) {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    ~ScreenshotTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    ScreenshotTarget(const ScreenshotTarget&) = delete;
    ScreenshotTarget& operator=(const ScreenshotTarget&) = delete;
};

}  // namespace

bool StartRendering(Engine& engine, RenderMode mode) {
    // The mode of a running renderer is kept: asking for Offscreen while a window renders returns
    // true and changes nothing.
    if (ServiceOf(engine)) return true;
    auto service = std::make_shared<RenderService>();
    service->mode = mode;
    service->engine = &engine;
    if (mode == RenderMode::Offscreen) {
        OffscreenContext::Failure failure;
        std::string error;
        service->context = OffscreenContext::Create(&failure, &error);
        if (!service->context) {
            LogError("Offscreen rendering is not available: " + error);
            // The service is not registered yet, so a failed start leaves the engine without one
            // and a later call can try again.
            return false;
        }
        LogInfo("Offscreen rendering with " + service->context->description());
    }
    service->renderer = std::make_unique<Renderer>();
    std::string error;
    if (!service->renderer->Init(&error)) {
        LogError("The renderer cannot start: " + error);
        return false;
    }
    service->renderer->BakeTextAhead(engine);
    if (mode == RenderMode::Window) {
        // Draws the window's back buffer; the window loop presents it after the frame.
        RenderService* raw = service.get();
        service->systemId = engine.AddSystem(Stage::Render, [raw, &engine](float) {
            const UiScreen size = engine.GetService<UiScreen>() ? *engine.GetService<UiScreen>() : UiScreen{};
            raw->renderer->Render(engine, 0, size.width, size.height);
        });
    }
    engine.SetService(service);
    return true;
}

void StopRendering(Engine& engine) {
    RenderService* service = ServiceOf(engine);
    if (!service) return;
    // Removed first, or the render stage would call into a renderer that is gone.
    if (service->systemId) engine.RemoveSystem(service->systemId);
    // Storing an empty pointer releases the engine's share, which runs the ordered teardown in
    // ~RenderService.
    engine.SetService(std::shared_ptr<RenderService>());
}

bool RenderingStarted(Engine& engine) {
    return ServiceOf(engine) != nullptr;
}

RenderStats LastRenderStats(Engine& engine) {
    RenderService* service = ServiceOf(engine);
    // Returned by value, so the numbers stay as they are when the next frame resets the counters.
    return service && service->renderer ? service->renderer->stats() : RenderStats{};
}

bool RenderFrameOffscreen(Engine& engine, int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    if (!ServiceOf(engine) && !StartRendering(engine, RenderMode::Offscreen)) return false;
    RenderService* service = ServiceOf(engine);
    // A window-mode service has no context of its own and draws with the one already current.
    if (service->context) service->context->MakeCurrent();
    ScreenshotTarget target(width, height);
    service->renderer->Render(engine, target.fbo, width, height);
    // Draw calls only queue work; waiting here makes a caller's timing include the GPU's share.
    glFinish();
    return true;
}

namespace {

// A target a picture may be written to: a .png name that is not a link or something other than a file.
bool PictureTargetOk(const std::string& path) {
    // An embedded zero byte would cut the name short at c_str(), so the checks and the system call
    // would see different paths.
    if (path.empty() || path.find('\0') != std::string::npos) {
        LogError("Screenshot: no file name given");
        return false;
    }
    // The comparison is case-sensitive: "a.png" passes, "a.PNG" does not.
    if (std::filesystem::path(path).extension() != ".png") {
        LogError("Screenshot: \"" + path + "\" must end in .png");
        return false;
    }
    struct stat existing {};
    // lstat looks at the link itself where stat would follow it. A path that does not exist yet
    // fails the call and is accepted.
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        LogError("Screenshot: \"" + path + "\" is a link or not a regular file; not replacing it");
        return false;
    }
    return true;
}

// Reads the bound framebuffer's colour and writes it as an opaque PNG.
bool WriteBoundFramebuffer(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows come back without padding, exactly width * 4 bytes each, as the flip below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; a PNG's top-down. The picture is opaque whatever the UI blended.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // At height 720, output row 0 is read from row 719 and output row 719 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;

    std::vector<unsigned char> png;
    std::string error;
    // The PNG is encoded in memory first, so a failed encoding never touches the file. In that
    // case error stays empty and the message ends after the path.
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, flipped.data(), static_cast<int>(row)) ||
        !WriteFileAtomically(path, png, &error)) {
        LogError("Screenshot: cannot write \"" + path + "\"" + (error.empty() ? "" : ": " + error));
        return false;
    }
    LogInfo("Screenshot saved to " + path);
    return true;
}

}  // namespace

bool SaveScreenshot(Engine& engine, const std::string& path, int width, int height) {
    // Checked before anything starts, so a bad name costs neither a context nor a frame.
    if (!PictureTargetOk(path)) return false;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        LogError("Screenshot: size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is out of range");
        return false;
    }
    if (!ServiceOf(engine) && !StartRendering(engine, RenderMode::Offscreen)) return false;
    RenderService* service = ServiceOf(engine);
    if (service->context) service->context->MakeCurrent();
    ScreenshotTarget target(width, height);
    service->renderer->Render(engine, target.fbo, width, height);
    // Rendering binds several framebuffers on its way; the read below takes whichever is bound, so
    // the target is named again.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    return WriteBoundFramebuffer(path, width, height);
}

bool SaveWindowScreenshot(Engine& engine, const std::string& path) {
    RenderService* service = ServiceOf(engine);
    // RenderOutput reports the same mode, which is how the screenshot command picks this function.
    if (!service || service->mode != RenderMode::Window) {
        LogError("Screenshot: no window to take it from");
        return false;
    }
    if (!PictureTargetOk(path)) return false;
    const UiScreen size = engine.GetService<UiScreen>() ? *engine.GetService<UiScreen>() : UiScreen{};
    // The current frame drawn again into the window's back buffer, as the next swap would show it.
    service->renderer->Render(engine, 0, size.width, size.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return WriteBoundFramebuffer(path, size.width, size.height);
}

const char* RenderOutput(Engine& engine) {
    RenderService* service = ServiceOf(engine);
    if (!service) return "none";
    return service->mode == RenderMode::Window ? "window" : "offscreen";
}

}  // namespace hw
