#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <optional>

namespace highwire {

namespace {

// The file names of the libraries these headers were built against, so a library of another
// major version (another ABI) is never picked up.
std::string SharedName(const char* library, int major) {
    return "lib" + std::string(library) + ".so." + std::to_string(major);
}

struct Loaded {
    std::optional<FfmpegLibrary> functions;
    std::string error;
};

Loaded Load() {
    Loaded out;
    // Loaded for good: FFmpeg registers codecs process-wide and is not built to be unloaded.
    void* avutil = dlopen(SharedName("avutil", LIBAVUTIL_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* swscale = dlopen(SharedName("swscale", LIBSWSCALE_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* avcodec = dlopen(SharedName("avcodec", LIBAVCODEC_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* avformat = dlopen(SharedName("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!avutil || !swscale || !avcodec || !avformat) {
        const char* why = dlerror();
        out.error = std::string("FFmpeg cannot be loaded: ") + (why ? why : "unknown error");
        return out;
    }
    FfmpegLibrary f;
#define HIGHWIRE_FFMPEG_RESOLVE(library, name)                           \
    f.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!f.name) {                                                       \
        out.error = "FFmpeg's lib" #library " has no " #name;            \
        return out;                                                      \
    }
    HIGHWIRE_FFMPEG_FUNCTIONS(HIGHWIRE_FFMPEG_RESOLVE)
#undef HIGHWIRE_FFMPEG_RESOLVE
    out.functions = f;
    return out;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) {
    static const Loaded loaded = Load();  // thread-safe once; never changes after
    if (!loaded.functions && error) *error = loaded.error;
    return loaded.functions ? &*loaded.functions : nullptr;
}

}  // namespace highwire
