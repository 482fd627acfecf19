#pragma once
#include <memory>
#include <string>

#include <epoxy/egl.h>

namespace hw {

// A GL context without a window, through EGL: Mesa's surfaceless platform first (no X server
// needed), then the default display. Desktop GL 3.3 core, or GLES 3.0 where that is all there is.
class OffscreenContext {
  public:
    enum class Failure { None, NoDisplay, NoContext };
    /// The context, current on this thread; nullptr with `failure` and `error` set.
    static std::unique_ptr<OffscreenContext> Create(Failure* failure, std::string* error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool MakeCurrent();
    /// "OpenGL 4.5 ... (llvmpipe)" and the like, for the log.
    std::string description() const { return description_; }

  private:
    OffscreenContext() = default;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::string description_;
};

}  // namespace hw
