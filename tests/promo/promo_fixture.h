/*
 * Runs the cross-promotion code against a temporary data folder and an HTTP server, so downloads
 * and cached files can be checked for real. SetUp wires the services and registers the scene; a
 * test then calls Serve to publish a descriptor with its media, Open to load the scene and Settle
 * to run frames until the requests are over. Afterwards it looks at the captured log, the files in
 * the folder or the list of requests. The request handler runs on the server's own threads, so the
 * served files and the request list are touched under a mutex.
 */
#pragma once
// A cross-promotion on a headless engine, its media served by a real HTTP server on loopback.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "content/content_files.h"
#include "content/cross_promotion_panels.h"
#include "content/ui_factory.h"
#include "engine/data_folder.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/video/video_player.h"
#include "platform/web/web_client.h"
#include "promo/cross_promo_utils.h"
#include "promo/cross_promotion.h"
#include "tests/platform/video/test_video_file.h"
#include "tests/platform/web/local_http_server.h"

namespace highwire::testing {

constexpr const char* OwnId = "com.highwire.stuntracing";
constexpr const char* StorePrefix = "https://play.google.com/store/apps/details?id=";

// A flat PNG of one colour.
inline std::string Png(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Four bytes a pixel, RGBA. The cast comes first so that the whole product is computed in
    // size_t; a 9 x 9 image takes 324 bytes.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    std::string out;
    // The encoder may hand over its output in several pieces, so the callback appends. It is
    // passed as a plain function pointer and cannot capture, which is why `out` travels through
    // the context argument. The last argument is the length of a row in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// Serves whatever the test puts in `files` by path; records every request in order. "/drop/..."
// paths send half their body and close the connection.
class PromoServer : public testing_web::LocalHttpServer {
  public:
    ~PromoServer() { Stop(); }  // before the files and the request list its handler uses are gone
    PromoServer() {
        // The pattern matches every path, and the lookup uses the path with its leading slash, so
        // keys given to Put must start with "/".
        server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string body;
            bool found = false;
            {
                // Held only while the body is copied out; the reply is then sent from the copy,
                // and a test may replace or remove the file meanwhile.
                std::lock_guard lock(mutex_);
                // Recorded before the lookup, so requests answered with 404 are in the list too.
                requests_.push_back(req.path);
                auto it = files_.find(req.path);
                if (it != files_.end()) {
                    body = it->second;
                    found = true;
                }
            }
            if (!found) {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            if (req.path.rfind("/drop/", 0) == 0) {
                const size_t size = body.size();
                // The full size is announced but only half is written: of 1000 bytes the client
                // gets 500 and then a closed connection. The body is captured by value because the
                // provider runs after this handler has returned.
                res.set_content_provider(size, "application/octet-stream",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0) sink.write(body.data(), body.size() / 2);
                                             return false;  // the connection drops mid-body
                                         });
                return;
            }
            res.set_content(body, "application/octet-stream");
        });
        Start();
    }
    void Put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(body);
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    std::vector<std::string> TakeRequests() {
        std::lock_guard lock(mutex_);
        // Leaves the list empty, so each call returns only the requests made since the one before.
        return std::exchange(requests_, {});
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> requests_;
};

class PromoFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp needs a writable string ending in six X's and replaces them in place, so
        // afterwards `pattern` holds the name of the folder it made.
        std::string pattern = (std::filesystem::temp_directory_path() / "highwire-promo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        hw::PlatformLog::SetQuiet(true);
        // The message is a view, so it is copied into `log` to outlive the call.
        sink = hw::PlatformLog::AddSink([this](hw::LogLevel, std::string_view m) { log.emplace_back(m); });
        engine.SetService(std::make_shared<ContentFiles>(DefaultContentFolder()));
        // The same folder that cache() and CacheFiles() look at, new for each test.
        engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{dir}));
        device = std::make_shared<hw::Device>(hw::DevicePlatform::Desktop, true);
        device->SetReachableOverride(true);
        engine.SetService(device);
        web = std::make_shared<hw::WebClient>(engine);
        web->SetLockstep(true);
        engine.SetService(web);
        SetConfigUrl(server.Url("/desc.json"));
        // The builder runs when Open loads the scene, not here, so a test can still set
        // `configure` before Open.
        engine.RegisterScene("Promo", [this](hw::Scene& scene) {
            auto& canvas = ui_factory::MakeCanvas(scene, "Canvas");
            auto& home = ui_factory::MakeGroup(canvas, "HomePanel", ui_factory::Rect::Fill());
            auto& window = ui_factory::MakeGroup(canvas, "LoadingWindow", ui_factory::Rect::Fill());
            auto& slot = ui_factory::MakeGroup(window, "Slot", ui_factory::Rect::Fill());
            auto& promo = BuildLoadingCrossPromotion(canvas, slot);
            BuildHomeCrossPromotion(home, canvas);
            if (configure) configure(promo);
        });
    }
    void TearDown() override {
        // The sink writes to a member of this fixture. The engine is destroyed after `log`, so
        // nothing it reports by then may still reach the sink.
        hw::PlatformLog::RemoveSink(sink);
        hw::PlatformLog::SetQuiet(false);
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a folder that cannot
        // be removed does not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    // Puts in a whole new Settings object, so a test can point the promotion at another address by
    // calling this before Open. The images made by Serve stay below the 4096 byte limit: the
    // largest, 17 x 17, has 1156 bytes of raw pixels.
    void SetConfigUrl(const std::string& url) {
        nlohmann::json settings = {{"applicationId", OwnId},
                                   {"links",
                                    {{"storeAppPageUrl", StorePrefix},
                                     {"makerStorePageUrl", "https://play.google.com/store/apps/dev?id=42"}}},
                                   {"crossPromotion",
                                    {{"configFileUrl", url},
                                     {"accountName", "Highwire Games"},
                                     {"accountIcon", "promo/account_icon.png"},
                                     {"accountPromoImage", "promo/account_promo.png"},
                                     {"maxImageBytes", 4096},
                                     {"maxVideoBytes", 200000}}}};
        engine.SetService(std::make_shared<hw::Settings>(hw::Settings::FromJson(settings)));
    }

    // One app object of a descriptor; the media paths are served by `server`.
    static nlohmann::json App(int n, const std::string& id, bool video = true) {
        // `n` must be a single digit, since Serve reads just one character of it back from the
        // path. A "-" stands for an app without a video.
        const std::string s = std::to_string(n);
        return {{"AppTitle", "Game " + s},
                {"VideoURL", video ? "/v" + s + ".mp4" : "-"},
                {"IconURL", "/i" + s + ".png"},
                {"LoadingImageURL", "/p" + s + ".png"},
                {"Id", id},
                {"AccountName", "Maker " + s}};
    }
    // A descriptor whose media addresses point at the server; serves every file it names.
    std::string Serve(int version, std::vector<nlohmann::json> apps, int shade = 0) {
        for (auto& app : apps) {
            for (const char* key : {"VideoURL", "IconURL", "LoadingImageURL"}) {
                // A reference into the JSON object, so the assignment at the end of the loop
                // changes the descriptor itself. All three keys must hold strings, or get_ref
                // throws.
                std::string& path = app[key].get_ref<std::string&>();
                if (path == "-") continue;
                // "/v3.mp4" gives kind 'v' and number 3.
                const int n = path[2] - '0';
                if (path[1] == 'v') {
                    // A video is encoded once per number and test; later calls to Serve reuse the
                    // bytes.
                    if (!videos.count(n)) {
                        const std::string file = dir + "/src_" + std::to_string(n) + ".mp4";
                        WriteTestVideo(file, 64, 48, 6, 10);
                        std::ifstream in(file, std::ios::binary);
                        videos[n] = std::string((std::istreambuf_iterator<char>(in)), {});
                        // Removed at once, or the source file would turn up in CacheFiles().
                        std::filesystem::remove(file);
                    }
                    server.Put(path, videos[n]);
                } else {
                    // The number sets the size and the red value, and the blue value tells an icon
                    // from a loading image. Another `shade` gives the same path different bytes,
                    // as if the picture had been updated. The red value wraps at 256: n = 6 with
                    // shade 20 is 260, stored as 4.
                    server.Put(path, Png(8 + n, 8 + n, static_cast<std::uint8_t>(40 * n + shade), 90,
                                         path[1] == 'i' ? 200 : 60));
                }
                // Only now made absolute, because Put above needs the bare path.
                path = server.Url(path);
            }
        }
        const nlohmann::json doc = {{"Version", version}, {"AppsList-Android", apps}};
        server.Put("/desc.json", doc.dump());
        // The exact text that is served, for comparing with a stored copy.
        return doc.dump();
    }

    /// Loads the scene; its start runs in the next frame.
    CrossPromotion& Open() {
        engine.LoadSceneNow("Promo");
        engine.Frame();
        return *CrossPromotion::instance();
    }
    /// Frames until no request is in flight and none started for a few frames.
    void Settle(int maxFrames = 300) {
        // Counts idle frames in a row and starts again when a request is in flight, which covers
        // the gap between the descriptor and the media it leads to. Pending counts of 1, 0, 1, 0,
        // 0, 0 end the loop after the sixth frame. It also ends, without a failure, at
        // `maxFrames`.
        int quiet = 0;
        for (int i = 0; i < maxFrames && quiet < 3; ++i) {
            engine.Frame();
            quiet = web->pendingCount() == 0 ? quiet + 1 : 0;
        }
    }
    bool Logged(const std::string& text) const {
        // Searches everything logged since SetUp; the list is not cleared in between.
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string Cached(const std::string& path) const {
        std::string bytes;
        CrossPromoUtils::Read(path, bytes);
        return bytes;
    }
    CrossPromoUtils cache() const { return CrossPromoUtils(dir); }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets a test compare with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

    hw::Engine engine;
    PromoServer server;
    std::shared_ptr<hw::Device> device;
    std::shared_ptr<hw::WebClient> web;
    std::function<void(CrossPromotion&)> configure;
    std::map<int, std::string> videos;
    std::string dir;
    std::vector<std::string> log;
    int sink = 0;
};

}  // namespace highwire::testing
