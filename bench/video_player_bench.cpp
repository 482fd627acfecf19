// A timed run of a looping 720p video in the video player, paced at 60 frames a second as a
// window would be: what the main thread pays per frame (taking the due picture, then uploading it)
// and how much memory the playing video holds. Prints medians; not a Google Benchmark because the
// decoder runs on its own clock.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/platform/video/test_video_file.h"
#include "engine/engine.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/offscreen_context.h"
#include "platform/video/video_player.h"

namespace {

using Clock = std::chrono::steady_clock;

long RssKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Stats {
    double median = 0, p99 = 0;
};
Stats Summary(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

// Frame times of `frames` paced frames; with a player when `path` is set.
struct Run {
    std::vector<double> frameMicros, uploadMicros;
    long rssBefore = 0, rssPeak = 0, rssAfter = 0;
    std::int64_t loops = 0, pictures = 0;
};

Run Play(const std::string& path, int frames, hw::GpuCache* gpu) {
    hw::EngineConfig config;
    config.headless = false;  // as in a window: the main thread never waits for the decoder
    hw::Engine engine(config);
    engine.RegisterScene("S", [](hw::Scene&) {});
    engine.LoadSceneNow("S");
    Run run;
    run.rssBefore = RssKiB();
    highwire::VideoPlayer* player = nullptr;
    if (!path.empty()) {
        player = &engine.CreateObject("Player").AddComponent<highwire::VideoPlayer>();
        player->url = path;
        player->loopPointReached.AddListener([&run](highwire::VideoPlayer& v) {
            ++run.loops;
            v.Stop();
            v.Prepare();
        });
        player->prepareCompleted.AddListener([](highwire::VideoPlayer& v) { v.Play(); });
        player->Play();
    }
    std::uint64_t version = 0;
    const auto step = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        engine.Frame(1.0f / 60.0f);
        run.frameMicros.push_back(Micros(Clock::now() - t0));
        if (player && player->texture->version != version) {
            version = player->texture->version;
            ++run.pictures;
            if (gpu) {
                const auto u0 = Clock::now();
                gpu->TextureFor(player->texture, false);
                glFinish();
                run.uploadMicros.push_back(Micros(Clock::now() - u0));
            }
        }
        run.rssPeak = std::max(run.rssPeak, RssKiB());
        next += step;
        std::this_thread::sleep_until(next);
    }
    run.rssAfter = RssKiB();
    return run;
}

}  // namespace

int main() {
    const std::string file = (std::filesystem::temp_directory_path() / "highwire-bench-720p.mp4").string();
    highwire::testing::WriteTestVideo(file, 1280, 720, 90, 30);  // 3 s at 30 frames a second
    std::string error;
    hw::OffscreenContext::Failure failure;
    auto context = hw::OffscreenContext::Create(&failure, &error);
    hw::GpuCache gpu;
    const int frames = 600;  // 10 s: three loops and a bit

    const Run empty = Play("", frames, nullptr);
    const Run video = Play(file, frames, context ? &gpu : nullptr);
    const Stats base = Summary(empty.frameMicros), take = Summary(video.frameMicros),
                upload = Summary(video.uploadMicros);
    std::printf("looping 1280x720 video, 30 fps, paced at 60 Hz for %d frames (%s)\n", frames,
                context ? context->description().c_str() : "no GL context: no upload timing");
    std::printf("frame on the main thread, empty scene:  median %.1f us, p99 %.1f us\n", base.median,
                base.p99);
    std::printf("frame on the main thread, with video:   median %.1f us, p99 %.1f us\n", take.median,
                take.p99);
    std::printf("upload of a new picture (glTexImage2D): median %.1f us, p99 %.1f us, %zu uploads\n",
                upload.median, upload.p99, video.uploadMicros.size());
    std::printf("pictures shown %lld, loops %lld\n", static_cast<long long>(video.pictures),
                static_cast<long long>(video.loops));
    std::printf("memory: %.1f MiB before, %.1f MiB peak while looping, %.1f MiB added at peak\n",
                video.rssBefore / 1024.0, video.rssPeak / 1024.0, (video.rssPeak - video.rssBefore) / 1024.0);
    std::filesystem::remove(file);
    return 0;
}
