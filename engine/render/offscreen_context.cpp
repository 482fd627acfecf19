/*
 * Opens an EGL display and binds a GL context to the calling thread with no surface attached.
 * Create tries desktop GL before GLES and keeps the first context that can be both created and
 * made current. The object it returns owns display and context, and its destructor gives both
 * back. When no attempt works, Create terminates the display itself and returns null.
 */
#include "engine/render/offscreen_context.h"

#include <cstring>

#include <epoxy/gl.h>

#include "engine/log.h"

namespace hw {

namespace {
// strstr alone would accept part of a longer name, so a hit counts only between spaces or the ends
// of the list. Looking for EGL_KHR_no_config in a list with EGL_KHR_no_config_context finds the
// text but rejects it, because an underscore follows. A null list matches nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay OpenDisplay() {
    // Asked without a display, this lists the client extensions. The result is null where EGL
    // cannot report them, which HasExtension takes as no match.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
    return EGL_NO_DISPLAY;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(Failure* failure, std::string* error) {
    auto fail = [&](Failure f, std::string message) -> std::unique_ptr<OffscreenContext> {
        if (failure) *failure = f;
        if (error) *error = std::move(message);
        return nullptr;
    };
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) return fail(Failure::NoDisplay, "no EGL display can be opened");

    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    const bool noConfig = HasExtension(extensions, "EGL_KHR_no_config_context") ||
                          HasExtension(extensions, "EGL_MESA_configless_context");
    struct Attempt {
        EGLenum api;
        EGLint renderable;
        std::initializer_list<EGLint> attributes;
    };
    const Attempt attempts[] = {
        {EGL_OPENGL_API,
         EGL_OPENGL_BIT,
         {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
        {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE}},
    };
    for (const Attempt& a : attempts) {
        // eglCreateContext uses the API bound last, so each attempt has to bind its own first.
        if (!eglBindAPI(a.api)) continue;
        EGLConfig config = EGL_NO_CONFIG_KHR;
        // Without config-less contexts a real config is needed. Pbuffer support is requested
        // because eglChooseConfig otherwise looks for window-capable configs.
        if (!noConfig) {
            const EGLint want[] = {EGL_RENDERABLE_TYPE, a.renderable, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                   EGL_NONE};
            EGLint count = 0;
            if (!eglChooseConfig(display, want, &config, 1, &count) || count == 0) continue;
        }
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, std::data(a.attributes));
        if (context == EGL_NO_CONTEXT) continue;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            eglDestroyContext(display, context);
            continue;
        }
        std::unique_ptr<OffscreenContext> out(new OffscreenContext());
        out->display_ = display;
        out->context_ = context;
        // glGetString needs a current context, so the description can only be put together after
        // eglMakeCurrent has succeeded.
        out->description_ = std::string(a.api == EGL_OPENGL_API ? "OpenGL " : "OpenGL ES ") +
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (failure) *failure = Failure::None;
        return out;
    }
    eglTerminate(display);
    return fail(Failure::NoContext,
                "EGL offers no OpenGL 3.3 core or OpenGL ES 3.0 context without a surface");
}

OffscreenContext::~OffscreenContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL defers destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

bool OffscreenContext::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace hw
