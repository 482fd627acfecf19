/*
 * Records runs of the game to a tape file, plays the tape in a second process and checks the
 * verdict, a JSON line that holds the recorded result beside the replayed one. RecordRace writes a
 * protocol script, runs it and returns the tape's path; RunGame starts a process and Verdict finds
 * the JSON in its output. The exit status carries the outcome too: 0 for a replay that matches or
 * a tape that holds no result, 1 for a run that differs, 2 for a refusal. Recording must end
 * before its replay starts, and both work in the test's own scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/run_game.h"
#include "tests/game_binary.h"
#include "tests/scratch_folder.h"
#include "tests/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using e2e::Outcome;

// Standard error goes to a file in `folder`.
Outcome RunGame(const std::vector<std::string>& args, const std::string& folder,
                const std::string& program = "") {
    // Keeping standard error out of `output` leaves Verdict plain lines to search. Runs in one
    // folder share this file, but its text is read back into `errors` before the call returns, so
    // an earlier Outcome keeps its own.
    return e2e::RunProgram(args, folder + "/stderr.txt", program);
}

// The replay's verdict: the one JSON line it prints.
json Verdict(const Outcome& replay) {
    for (size_t start = 0; start < replay.output.size();) {
        const size_t end = replay.output.find('\n', start);
        // On a last line without a newline, `end` is npos and the length is huge; substr cuts it
        // at the end of the text, and the loop breaks below.
        const std::string line = replay.output.substr(start, end - start);
        // rfind with position 0 tests only the start of the line, so a brace further in does not
        // count. A line that starts with a brace but is no JSON makes parse throw, which fails the
        // test.
        if (line.rfind("{", 0) == 0) return json::parse(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Null stands for no verdict. Callers check is_object() before reading fields, and the refusal
    // test expects exactly this null.
    return json();
}

// A file that cannot be opened gives an empty vector, so callers have to check the size.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what was at `path`, which lets inputs of different lengths reuse one name; no bytes
// leave an empty file.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An autopilot race of a level in a mode, started through the protocol like a test would, recorded.
std::string RecordRace(const std::string& folder, int mode, int level, double seconds,
                       const std::vector<std::string>& extra = {}, bool headless = true) {
    const std::string script = folder + "/race.jsonl";
    {
        // The inner block closes the stream, so the script is fully on disk before the game opens
        // it.
        std::ofstream out(script);
        // The level goes into the keys with and without Single, so one script serves both modes.
        // These lines precede the load, so the preferences are set by the time the scene starts.
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, int>>{{"Onetime", 1},
                                                      {"OneTimeTutorial", level == 1 ? 0 : 1},
                                                      {"Mode", mode},
                                                      {"LevelNo", level},
                                                      {"LevelNoSingle", level},
                                                      {"UnlockLevel", level},
                                                      {"UnlockLevelSingle", level}})
            out << json{{"cmd", "setpref"}, {"key", key}, {"value", value}}.dump() << "\n";
        out << R"({"cmd":"load","scene":"GamePlay"})"
            << "\n";
        out << R"({"cmd":"autopilot","on":true})"
            << "\n";
        // This is game time: 160 seconds come to 9600 frames at 60 a second, however long the run
        // really takes.
        out << json{{"cmd", "seconds"}, {"s", seconds}}.dump() << "\n";
    }
    const std::string tape = folder + "/race.hwreplay";
    std::vector<std::string> args = {
        "--data-dir", folder + "/data",
        "--setting",  "worldClock/url=http://127.0.0.1:9/",
        "--setting",  "crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json",
        "--script",   script,
        "--record",   tape};
    args.insert(args.end(), extra.begin(), extra.end());
    if (headless) args.push_back("--headless");
    const Outcome recorded = RunGame(args, folder);
    // An ASSERT cannot be used in a function that returns a value. A failed recording marks the
    // test as failed, yet the path is still returned and may name no file.
    EXPECT_EQ(recorded.status, 0) << recorded.errors;
    return tape;
}

// Mode 0 is labelled Solo and expects one car in the result; mode 1 is labelled Race and expects
// three.
struct RaceCase {
    int mode;
    int level;
};

class ReplayIdentity : public testing::TestWithParam<RaceCase> {};

// The seed is 7 plus the level, so level 6 records with seed 13 in either mode. The replay is
// handed the tape alone, without seed, script or data folder, so what it needs of them must come
// from the tape.
TEST_P(ReplayIdentity, AReplayReachesTheRecordedResultAndPosesBitForBit) {
    const RaceCase c = GetParam();
    const testpaths::ScratchFolder scratch("replay");
    const std::string folder = scratch.string();
    // Long enough for the intro, the course, the finish sequence and the coins of the results screen.
    const std::string tape =
        RecordRace(folder, c.mode, c.level, 160.0, {"--seed", std::to_string(7 + c.level)});
    ASSERT_TRUE(fs::exists(tape));

    const Outcome replay = RunGame({"--replay", tape}, folder);
    const json verdict = Verdict(replay);
    // Reading a key from a const json needs an object that has it, so a missing verdict must stop
    // the test here.
    ASSERT_TRUE(verdict.is_object()) << replay.output << replay.errors;
    const json& recorded = verdict["recorded"];
    const json& replayed = verdict["replayed"];
    // The run did something worth replaying: it reached the race, and its cars moved off the grid.
    ASSERT_TRUE(recorded["race"].is_object());
    ASSERT_EQ(recorded["cars"].size(), c.mode == 1 ? 3u : 1u) << recorded.dump();
    EXPECT_EQ(recorded["frames"], 160 * 60);
    // A race may end by finishing or by failing; either gives a result to compare, while a run
    // still under way does not.
    EXPECT_TRUE(recorded["finish"].is_object() || recorded["race"]["failed"] == true) << recorded.dump();

    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    EXPECT_EQ(replayed["finish"], recorded["finish"]) << "the finish on the same step";
    EXPECT_EQ(replayed["coins"], recorded["coins"]);
    EXPECT_EQ(replayed["race"], recorded["race"]) << "clock, rewards and podium";
    // The loop indexes both lists by the recorded count, so the sizes must agree first.
    ASSERT_EQ(replayed["cars"].size(), recorded["cars"].size());
    for (size_t i = 0; i < recorded["cars"].size(); ++i)
        EXPECT_EQ(replayed["cars"][i]["bits"], recorded["cars"][i]["bits"]) << recorded["cars"][i]["path"];
    // Null means that no frame differed; a replay that does differ gives a frame number here.
    EXPECT_TRUE(verdict["firstDivergence"].is_null());
    EXPECT_TRUE(verdict["beyondTape"].empty());
    EXPECT_TRUE(verdict["identical"].get<bool>());
    EXPECT_EQ(replay.status, 0) << replay.errors;
    // printf takes plain C values, hence the get<int>() calls and the cast of the file size to
    // match %zu. The dumped strings are temporaries that live until the call is over.
    std::printf("replay %s level %d: %d frames, finish %s, coins %d, podium %s, tape %zu bytes: %s\n",
                c.mode ? "race" : "solo", c.level, recorded["frames"].get<int>(),
                recorded["finish"].dump().c_str(), recorded["coins"].get<int>(),
                recorded["race"]["podium"].dump().c_str(), static_cast<size_t>(fs::file_size(tape)),
                verdict["identical"].get<bool>() ? "identical" : "DIFFERENT");
}

INSTANTIATE_TEST_SUITE_P(ThreeLevelsBothModes, ReplayIdentity,
                         testing::Values(RaceCase{0, 1}, RaceCase{1, 1}, RaceCase{0, 6}, RaceCase{1, 6},
                                         RaceCase{0, 11}, RaceCase{1, 11}),
                         [](const testing::TestParamInfo<RaceCase>& i) {
                             // Test names must be unique within the suite: RaceCase{1, 11} becomes
                             // RaceLevel11, so listing the same mode and level twice would clash.
                             return std::string(i.param.mode ? "Race" : "Solo") + "Level" +
                                    std::to_string(i.param.level);
                         });

// In the suite of the windowed tests: the sanitizer run leaves the GL and D-Bus libraries' leaks out of them.
TEST(WindowProtocol, RecordedWindowedRunsReplayHeadlessToTheSameResult) {
    // Declared first, so the display outlives the runs below; Named() is asked after it has had
    // its chance to start one.
    testpaths::VirtualDisplay xvfb;
    if (!testpaths::VirtualDisplay::Named()) GTEST_SKIP() << "no display and no Xvfb";
    const testpaths::ScratchFolder scratch("replay-window");
    const std::string folder = scratch.string();
    // A window driven by the protocol, and a free window whose frames take what they take.
    const std::string driven = RecordRace(folder, 1, 4, 2.0, {}, false);
    const std::string free = folder + "/free.hwreplay";
    const Outcome run =
        RunGame({"--data-dir", folder + "/free", "--setting", "worldClock/url=http://127.0.0.1:9/",
                 "--setting", "crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json", "--autopilot",
                 "--seconds", "5", "--record", free},
                folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& tape : {driven, free}) {
        SCOPED_TRACE(tape);
        const Outcome replay = RunGame({"--replay", tape}, folder);
        const json verdict = Verdict(replay);
        ASSERT_TRUE(verdict.is_object()) << replay.errors;
        // The free run's frame count depends on real time, so no exact number can be expected,
        // only that there were frames.
        EXPECT_GT(verdict["frames"].get<int>(), 0);
        EXPECT_EQ(verdict["replayed"], verdict["recorded"]);
        EXPECT_TRUE(verdict["identical"].get<bool>());
        EXPECT_EQ(replay.status, 0);
    }
}

TEST(Replay, RequestsAfterTheLastFrameAreOnTheTapeToo) {
    const testpaths::ScratchFolder scratch("replay-trailing");
    const std::string folder = scratch.string();
    const std::string script = folder + "/menu.jsonl";
    // The preference is set after the 5 seconds have run, with no later frame to carry it. A tape
    // that stored requests only along with frames would lose the 4321 coins. The temporary stream
    // closes at the end of the statement, before the game reads the script.
    std::ofstream(script) << R"({"cmd":"seconds","s":5})"
                          << "\n"
                          << R"({"cmd":"setpref","key":"coins","value":4321})"
                          << "\n";
    const std::string tape = folder + "/menu.hwreplay";
    const Outcome run = RunGame({"--headless", "--data-dir", folder + "/data", "--setting",
                                 "worldClock/url=http://127.0.0.1:9/", "--script", script, "--record", tape},
                                folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Outcome replay = RunGame({"--replay", tape}, folder);
    const json verdict = Verdict(replay);
    ASSERT_TRUE(verdict.is_object()) << replay.errors;
    EXPECT_EQ(verdict["recorded"]["coins"], 4321);
    EXPECT_EQ(verdict["replayed"]["coins"], 4321);
    EXPECT_TRUE(verdict["identical"].get<bool>());
    EXPECT_EQ(replay.status, 0);
}

TEST(Replay, ARunCutOffStillLeavesATapeThatReplays) {
    const testpaths::ScratchFolder scratch("replay-cut");
    const std::string folder = scratch.string();
    const std::string script = folder + "/long.jsonl";
    // 30000 seconds are 1.8 million frames, meant to outlast the 6 real seconds by far.
    std::ofstream(script) << R"({"cmd":"autopilot","on":true})"
                          << "\n"
                          << R"({"cmd":"seconds","s":30000})"
                          << "\n";
    const std::string tape = folder + "/cut.hwreplay";
    // Killed outright after a few seconds of real time, far from the end of its script.
    const Outcome run =
        RunGame({"-s", "KILL", "6", testpaths::GameBinary(), "--headless", "--data-dir", folder + "/data",
                 "--setting", "worldClock/url=http://127.0.0.1:9/", "--script", script, "--record", tape},
                folder, "timeout");
    // No exact value is asked: a killed run may show as an exit code passed on by the shell, or as
    // the -1 for a program that did not exit by itself.
    EXPECT_NE(run.status, 0);
    // KILL cannot be caught, so the game had no chance to write the tape on its way out.
    ASSERT_TRUE(fs::exists(tape)) << "saved along the way";
    const Outcome replay = RunGame({"--replay", tape}, folder);
    const json verdict = Verdict(replay);
    ASSERT_TRUE(verdict.is_object()) << replay.errors;
    EXPECT_TRUE(verdict["unfinished"].get<bool>());
    // Without a recorded result there is nothing to compare, so the answer is neither true nor
    // false, and the exit status stays 0.
    EXPECT_TRUE(verdict["identical"].is_null());
    EXPECT_GE(verdict["frames"].get<int>(), 600);
    // A tape of 1800 frames passes and one of 1801 does not, since the frames after the last save
    // are lost.
    EXPECT_EQ(verdict["frames"].get<int>() % 600, 0) << "saved every 600 frames";
    EXPECT_TRUE(verdict["firstDivergence"].is_null());
    EXPECT_EQ(replay.status, 0);
    EXPECT_NE(replay.errors.find("ends without a result"), std::string::npos) << replay.errors;
}

TEST(Replay, ADamagedOrForeignRecordingIsRefusedWithExit2) {
    const testpaths::ScratchFolder scratch("replay-damage");
    const std::string folder = scratch.string();
    const std::string tape = RecordRace(folder, 1, 2, 20.0);
    const std::vector<unsigned char> good = ReadBytes(tape);
    // The edits below touch byte 8 and cut at byte 10 and at the middle; this size keeps them in
    // range and the half longer than the 10-byte piece.
    ASSERT_GT(good.size(), 40u);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    auto flipped = good;
    // XOR with a non-zero mask is sure to change the byte, while the length stays right, so the
    // checksum has to catch it.
    flipped[good.size() / 2] ^= 0x5a;
    auto otherVersion = good;
    // The value put into byte 8 comes back in the expected message, "version 99".
    otherVersion[8] = 99;
    auto longer = good;
    longer.push_back(0);
    const std::string text = "{\"cmd\":\"frames\",\"n\":1}\n";
    // Where the cut falls decides the message: of a 1000-byte tape, the first 500 bytes are "cut
    // short", but the first 10 are "not a replay".
    const std::vector<Case> cases = {
        {"a flipped byte", flipped, "checksum"},
        {"cut in half", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2),
         "cut short"},
        {"cut inside its header", std::vector<unsigned char>(good.begin(), good.begin() + 10),
         "not a replay"},
        {"a byte past its end", longer, "past its end"},
        {"another version", otherVersion, "version 99"},
        {"a protocol script", std::vector<unsigned char>(text.begin(), text.end()), "not a replay"},
        {"empty", {}, "not a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = folder + "/damaged.hwreplay";
        WriteBytes(damaged, c.bytes);
        const Outcome replay = RunGame({"--replay", damaged}, folder);
        // Status 2 sets a refusal apart from status 1, which a replay gives when it ran and came
        // out different.
        EXPECT_EQ(replay.status, 2);
        EXPECT_NE(replay.errors.find("highwire: the replay \"" + damaged + "\" is refused"),
                  std::string::npos)
            << replay.errors;
        EXPECT_NE(replay.errors.find(c.says), std::string::npos) << replay.errors;
        EXPECT_TRUE(Verdict(replay).is_null()) << "nothing is played";
    }
    const Outcome folderReplay = RunGame({"--replay", folder}, folder);
    EXPECT_EQ(folderReplay.status, 2);
    EXPECT_NE(folderReplay.errors.find("is not a regular file"), std::string::npos) << folderReplay.errors;
    const Outcome missing = RunGame({"--replay", folder + "/none.hwreplay"}, folder);
    EXPECT_EQ(missing.status, 2);
    // The tape itself is good here; the extra option alone causes the refusal.
    const Outcome mixed = RunGame({"--replay", tape, "--seed", "3"}, folder);
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.errors.find("only --content-dir goes with it"), std::string::npos) << mixed.errors;
    // The good one still plays.
    EXPECT_EQ(RunGame({"--replay", tape}, folder).status, 0);
}

TEST(Replay, AReplayOnOtherCarsPartsFromItsRecordingAndSaysWhere) {
    const testpaths::ScratchFolder scratch("replay-differs");
    const std::string folder = scratch.string();
    const std::string tape = RecordRace(folder, 0, 2, 30.0);
    // The same content with a heavier first car: the run must come out different, and be told so.
    const fs::path content = fs::path(testpaths::GameBinary()).parent_path() / "content";
    const std::string copy = folder + "/content";
    // Working on a copy leaves the real content as it was for the last check and for other tests.
    fs::copy(content, copy, fs::copy_options::recursive);
    std::ifstream in(copy + "/cars.json");
    std::string cars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"mass\": 1100", to = "\"mass\": 1900";
    // The search text must match the file's spacing exactly. Only its first occurrence is changed,
    // and replace would throw if there were none.
    ASSERT_NE(cars.find(from), std::string::npos);
    cars.replace(cars.find(from), from.size(), to);
    std::ofstream(copy + "/cars.json", std::ios::trunc) << cars;

    const Outcome replay = RunGame({"--replay", tape, "--content-dir", copy}, folder);
    const json verdict = Verdict(replay);
    ASSERT_TRUE(verdict.is_object()) << replay.errors;
    EXPECT_FALSE(verdict["identical"].get<bool>());
    EXPECT_GT(verdict["firstDivergence"].get<int>(), 0);
    EXPECT_NE(verdict["replayed"]["cars"], verdict["recorded"]["cars"]);
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.errors.find("parts from its recording at frame"), std::string::npos) << replay.errors;
    // The same tape still matches without the altered copy, so the difference came from the
    // content and not from the recording.
    EXPECT_EQ(RunGame({"--replay", tape}, folder).status, 0) << "the real content still replays it";
}

}  // namespace
