/*
 * Records a menu session that depends on the outside world, a clock server and ads, then replays
 * it and compares the two results. The recording talks to a local server and is steered over the
 * protocol; the replay is a separate run that gets nothing but the tape's path. The recording game
 * has to end before the replay starts, because the tape is complete only then.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/game_binary.h"
#include "tests/platform/web/local_http_server.h"
#include "tests/scratch_folder.h"

namespace {

using nlohmann::json;

// The replay's one JSON line, and its exit status.
std::pair<json, int> Replay(const std::string& tape) {
    // The quotes keep paths with spaces in one piece. Input from /dev/null means the replay cannot
    // wait for requests, and dropping stderr leaves just its standard output to parse.
    const std::string command =
        "'" + testpaths::GameBinary() + "' --replay '" + tape + "' 2>/dev/null </dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {json(), -1};
    std::string out;
    char buffer[4096];
    // Reads to the end before pclose, so the replay can write all its output before its exit
    // status is collected.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = ::pclose(pipe);
    // Text before the first brace is skipped. Without a newline after it the length runs past the
    // end, and substr stops at the end of the output. With no brace the result is null, which the
    // test's is_object check catches.
    const size_t start = out.find('{');
    return {
        start == std::string::npos ? json() : json::parse(out.substr(start, out.find('\n', start) - start)),
        WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

json Ok(e2e::GameProcess& game, const json& request) {
    json answer = game.Ask(request);
    EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    return answer;
}

// A phone's menu: the world clock answers, the day's prize is claimed and doubled by a watched video.
// The replay meets no server and no clock of today, and still pays the same coins on the same frames.
TEST(ReplayOutsideWorld, TheWorldClockTheDailyPrizeAndTheAdsAnswerFromTheTape) {
    // Outlives the block below, since the replay still needs the tape in it.
    const testpaths::ScratchFolder scratch("replay-world");
    const std::string tape = scratch.string() + "/menu.hwreplay";
    int coins = 0;
    {
        // Lives in this block alone, so it is gone when the replay runs, and the clock's answer
        // has to come from the tape.
        testing_web::LocalHttpServer server;
        server.server().Get("/api/json/utc/now", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                R"({"currentDateTime":"2026-12-24T20:15Z","utcOffset":"00:00:00",)"
                R"("dayOfTheWeek":"Thursday","timeZoneName":"UTC","currentFileTime":134110089000000000,)"
                R"("ordinalDate":"2026-358","serviceResponse":null})",
                "application/json");
        });
        server.Start();
        // Held by pointer so that the game can be ended at a chosen point. Giving the clock's
        // address here also keeps GameProcess from adding its own, where nothing listens.
        auto game = std::make_unique<e2e::GameProcess>(
            std::vector<std::string>{"--headless", "--device", "android", "--record", tape, "--setting",
                                     "worldClock/url=" + server.Url("/api/json/utc/now")});
        for (int i = 0; i < 40 && Ok(*game, {{"cmd", "scene"}})["scene"] != "MainMenu"; ++i)
            Ok(*game, {{"cmd", "seconds"}, {"s", 0.25}});
        // Each round waits for web traffic and then runs one frame, so that the game can act on an
        // answer before the next wait.
        for (int i = 0; i < 6; ++i) {
            Ok(*game, {{"cmd", "webwait"}, {"timeout", 10}});
            Ok(*game, {{"cmd", "frames"}, {"n", 1}});
        }
        for (int n = 0; n < 4; ++n)
            Ok(*game, {{"cmd", "adnet"}, {"network", n}, {"ready", "ready"}, {"loading", 0}});
        Ok(*game, {{"cmd", "click"}, {"path", "Canvas/DailyRewards/RewardPanel/Box/ClaimBtn"}});
        Ok(*game, {{"cmd", "frames"}, {"n", 2}});
        // The order counts: this button belongs to the panel shown after the claim, and the ad can
        // be finished only once the click has started it.
        Ok(*game, {{"cmd", "click"}, {"path", "Canvas/DailyRewards/RewardPanel/PanelReward/Box/DoubleBtn"}});
        Ok(*game, {{"cmd", "frames"}, {"n", 2}});
        Ok(*game, {{"cmd", "ad"}, {"action", "finish"}});
        Ok(*game, {{"cmd", "frames"}, {"n", 30}});
        coins = Ok(*game, {{"cmd", "pref"}, {"key", "coins"}})["value"];
        Ok(*game, {{"cmd", "quit"}});
        game.reset();  // the recording is written as the game ends
    }
    ASSERT_EQ(coins, 200) << "the day's prize, doubled";
    ASSERT_TRUE(std::filesystem::exists(tape));

    const auto [verdict, status] = Replay(tape);
    ASSERT_TRUE(verdict.is_object());
    EXPECT_EQ(verdict["recorded"]["coins"], 200);
    EXPECT_EQ(verdict["replayed"]["coins"], 200);
    // Compares the whole objects, so a difference in something other than coins fails as well.
    EXPECT_EQ(verdict["replayed"], verdict["recorded"]);
    EXPECT_TRUE(verdict["beyondTape"].empty()) << verdict["beyondTape"].dump();
    EXPECT_TRUE(verdict["identical"].get<bool>());
    EXPECT_EQ(status, 0);
}

}  // namespace
