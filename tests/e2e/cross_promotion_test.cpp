/*
 * Runs the game against a content folder built for the test, so that its cross-promotion data
 * comes from a local web server or from a local clip. The folder links to the real content and
 * replaces just the settings. In the first test the descriptor and pictures travel over HTTP into
 * the menu and the loading screen, and the install buttons are checked through the list of opened
 * addresses. In the second no descriptor arrives and the fallback video has to play. Both reach
 * the loading screen by clicking through the menus, waiting between clicks for the panels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/platform/video/test_video_file.h"
#include "tests/platform/web/local_http_server.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads in binary mode, so PNG bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Fills `copy` with the game's content, the cross-promotion address pointed at a local server.
void CopyContentWithDescriptorAt(const testpaths::ScratchFolder& copy, const std::string& url) {
    // The path is made canonical because a relative link target would be resolved from the scratch
    // folder and miss the real content.
    const fs::path real = fs::canonical(fs::path(testpaths::GameBinary()).parent_path() / "content");
    // Links avoid copying the content. settings.json is left out because writing through a link
    // would change the real file.
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "settings.json")
            fs::create_symlink(entry.path(), copy / entry.path().filename());
    json settings = json::parse(ReadFile(real / "settings.json"));
    settings["crossPromotion"]["configFileUrl"] = url;
    std::ofstream(copy / "settings.json") << settings.dump(2);
}

// Owns the content folder and the web server that the game depends on, so it has to outlive the
// game process. The descriptor handler captures this, so the object must stay where it was
// constructed.
struct PromotedGame {
    testpaths::ScratchFolder content{"e2e-content"};
    testing_web::LocalHttpServer server;

    PromotedGame() {
        const fs::path pictures = fs::path(testpaths::GameBinary()).parent_path() / "content" / "promo";
        const std::string icon = ReadFile(pictures / "account_icon.png");
        const std::string promo = ReadFile(pictures / "account_promo.png");
        // The picture is captured by value because the handler runs after the constructor's local
        // variables are gone.
        server.server().Get("/icon.png", [icon](const httplib::Request&, httplib::Response& res) {
            res.set_content(icon, "image/png");
        });
        server.server().Get("/promo.png", [promo](const httplib::Request&, httplib::Response& res) {
            res.set_content(promo, "image/png");
        });
        server.server().Get("/desc.json", [this](const httplib::Request&, httplib::Response& res) {
            // Built anew for each request, so the server's address is looked up when the server is
            // already running.
            const json app = {{"AppTitle", "Rally Game"},
                              {"VideoURL", "-"},
                              {"IconURL", server.Url("/icon.png")},
                              {"LoadingImageURL", server.Url("/promo.png")},
                              {"Id", "com.maker.rally"},
                              {"AccountName", "Maker Studio"}};
            // Listed first, yet the panels are expected to show the other app. It still counts in
            // the total, which is why AppsCount is 2.
            const json self = {{"AppTitle", "Highwire"},
                               {"VideoURL", "-"},
                               {"IconURL", server.Url("/icon.png")},
                               {"LoadingImageURL", "-"},
                               {"Id", "com.highwire.stuntracing"},
                               {"AccountName", "Us"}};
            res.set_content(json{{"Version", 1}, {"AppsList-Android", {self, app}}}.dump(),
                            "application/json");
        });
        // The handlers are registered before the server starts, and its address goes into the
        // settings after that.
        server.Start();
        CopyContentWithDescriptorAt(content, server.Url("/desc.json"));
    }
};

TEST(CrossPromotionEndToEnd, TheMenuAndTheLoadingScreenShowThePromotedAppAndItsButtonOpensTheStore) {
    // Declared before the game, so it is destroyed after it: the server and the content folder
    // stay available while the process runs.
    PromotedGame promoted;
    e2e::GameProcess game{{"--headless", "--seed", "5", "--content-dir", promoted.content.string()}};
    // Uses EXPECT because ASSERT needs a function returning void. A refused request is reported
    // with its answer and the test goes on.
    auto ok = [&game](const json& request) {
        json answer = game.Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    };
    auto text = [&](const std::string& path) {
        return ok({{"cmd", "state"}, {"path", path}}).value("text", "");
    };
    const std::string store = "https://play.google.com/store/apps/details?id=com.maker.rally";
    const std::string home = "Canvas/HomePanel/HomeCrossPromotion/";
    const std::string loading = "Canvas/LoadingWindow/CrossPromotionSlot/LoadingCrossPromotion/";

    ok({{"cmd", "network"}, {"reachable", true}});
    ok({{"cmd", "seconds"}, {"s", 4}});
    ASSERT_EQ(ok({{"cmd", "scene"}})["scene"], "MainMenu");
    // The descriptor and the pictures are separate requests, and a frame has to run before the
    // game can act on an answer. Waiting and stepping therefore alternate, for at most 20 rounds.
    for (int i = 0; i < 20 && text(home + "GameName") != "Rally Game"; ++i) {
        ok({{"cmd", "webwait"}, {"timeout", 10}});
        ok({{"cmd", "frames"}, {"n", 1}});
    }
    EXPECT_EQ(text(home + "GameName"), "Rally Game");
    const json fields = ok({{"cmd", "inspect"}, {"component", "CrossPromotion"}})["fields"];
    EXPECT_EQ(fields["AppsCount"], 2);
    EXPECT_TRUE(fields["isIconAvailable"].get<bool>());

    ok({{"cmd", "click"}, {"path", home + "InstallButton"}});
    json urls = ok({{"cmd", "opened"}})["urls"];
    EXPECT_NE(std::find(urls.begin(), urls.end(), store), urls.end()) << urls.dump();

    // Start a level: the loading screen shows the same app.
    ok({{"cmd", "click"}, {"path", "Canvas/HomePanel/PlayBtn"}});
    ok({{"cmd", "seconds"}, {"s", 2.5}});
    ok({{"cmd", "click"}, {"path", "Canvas/ModePanel/SoloBtn"}});
    ok({{"cmd", "seconds"}, {"s", 1}});
    ok({{"cmd", "click"}, {"path", "Canvas/LevelSelectionpanel/SoloList/LevelbtnnextbtnSingle"}});
    ok({{"cmd", "frames"}, {"n", 2}});
    // Drops the trailing slash of the prefix to get the path of the panel itself.
    EXPECT_TRUE(
        ok({{"cmd", "state"}, {"path", loading.substr(0, loading.size() - 1)}})["active"].get<bool>());
    EXPECT_EQ(text(loading + "GameName"), "Rally Game");
    EXPECT_EQ(text(loading + "AccountName"), "Maker Studio");
    // The menu button has already opened the same store address, so finding it in the list would
    // prove nothing here. The count has to grow by one, and the newest entry has to be the store.
    const size_t before = ok({{"cmd", "opened"}})["urls"].size();
    ok({{"cmd", "click"}, {"path", loading + "InstallButton"}});
    urls = ok({{"cmd", "opened"}})["urls"];
    ASSERT_EQ(urls.size(), before + 1);
    EXPECT_EQ(urls.back(), store);
}

}  // namespace

// The game binary does not link FFmpeg: the first video it opens loads it. The maker's own clip
// (the fallback when no descriptor arrives) plays on the loading screen.
TEST(CrossPromotionEndToEnd, TheAccountClipPlaysOnTheLoadingScreenWithFfmpegLoadedOnFirstUse) {
    testpaths::ScratchFolder content{"e2e-clip-content"};
    // Points the descriptor at a loopback port where the test starts no server, so the game has to
    // fall back to the account's own clip.
    CopyContentWithDescriptorAt(content, "http://127.0.0.1:9/promo.json");
    highwire::testing::WriteTestVideo((content / "clip.mp4").string(), 64, 48, 30, 10);
    // The setting is given on the command line on top of the copied settings file, and names the
    // clip by its place in the content folder.
    e2e::GameProcess game{{"--headless", "--seed", "5", "--content-dir", content.string(), "--setting",
                           "crossPromotion/accountVideo=clip.mp4"}};
    auto ok = [&game](const json& request) {
        json answer = game.Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    };
    const std::string loading = "Canvas/LoadingWindow/CrossPromotionSlot/LoadingCrossPromotion";
    ok({{"cmd", "seconds"}, {"s", 4}});
    ok({{"cmd", "click"}, {"path", "Canvas/HomePanel/PlayBtn"}});
    ok({{"cmd", "seconds"}, {"s", 2.5}});
    ok({{"cmd", "click"}, {"path", "Canvas/ModePanel/SoloBtn"}});
    ok({{"cmd", "seconds"}, {"s", 1}});
    ok({{"cmd", "click"}, {"path", "Canvas/LevelSelectionpanel/SoloList/LevelbtnnextbtnSingle"}});
    ok({{"cmd", "frames"}, {"n", 2}});
    ASSERT_TRUE(ok({{"cmd", "state"}, {"path", loading}})["active"].get<bool>());
    json player;
    // Gives the player up to 60 frames and stops once it reports frame 2, which takes real
    // decoding and not just an opened file.
    for (int i = 0; i < 60; ++i) {
        player = ok({{"cmd", "inspect"},
                     {"path", loading + "/PictureFrame/Picture"},
                     {"component", "VideoPlayer"}})["fields"];
        if (player.value("frame", 0.0) >= 2) break;
        ok({{"cmd", "frames"}, {"n", 1}});
    }
    // The default "?" makes a missing field fail the check instead of passing as an empty error.
    EXPECT_EQ(player.value("lastError", "?"), "") << player.dump();
    EXPECT_TRUE(player.value("isPlaying", false)) << player.dump();
    EXPECT_GE(player.value("frame", 0.0), 2) << player.dump();
}
