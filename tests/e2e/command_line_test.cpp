/*
 * Starts the game with good and bad command lines and looks at its exit status and output. Bad
 * values have to end with status 2 and a message naming the problem, while values inside the
 * limits have to run and exit with 0. The scripts and data folders used live in scratch folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/game_process.h"
#include "tests/e2e/run_game.h"
#include "tests/game_binary.h"

namespace {

using e2e::Outcome;

// Puts --headless in front of the given arguments, so a case lists just what it is about and no
// window is needed.
Outcome RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> headless{"--headless"};
    headless.insert(headless.end(), args.begin(), args.end());
    return e2e::RunProgram(headless);
}

TEST(CommandLine, OutOfRangeOrOddArgumentsAreRefusedWithAClearError) {
    const testpaths::ScratchFolder dir{"e2e-cmdline"};
    const std::string big = (dir / "big.txt").string();
    {
        std::ofstream out(big);
        // 17 MiB of newlines, one MiB over the limit named in the expected message.
        out << std::string(17 * 1024 * 1024, '\n');
    }
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Several numbers sit right behind an integer limit: 9223372036854775808 is 2^63, and
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold. /dev/zero has no end, so it has
    // to be refused by its file type, not by reading it.
    const std::vector<Case> cases = {
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e308"}, "--seconds"},
        {{"--seconds", "36001"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--frames", "9223372036854775808"}, "--frames"},
        {{"--frames", "18446744073709551615"}, "--frames"},
        {{"--frames", "100000000"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames", "+5"}, "--frames"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--script", dir.string()}, "not a regular file"},
        {{"--script", "/dev/zero"}, "not a regular file"},
        {{"--script", big}, "over 16 MiB"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--content-dir", ""}, "--content-dir needs a folder"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output; it reads two arguments, so a new case needs at
        // least two.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Outcome outcome = RunGame(c.args);
        EXPECT_EQ(outcome.status, 2) << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    }
}

TEST(CommandLine, DecimalBoundsInRangeStillRun) {
    const testpaths::ScratchFolder folder{"e2e-cmdline-ok"};
    const std::string dir = folder.string();
    const Outcome seconds = RunGame({"--data-dir", dir, "--seconds", "0.5"});
    EXPECT_EQ(seconds.status, 0) << seconds.output;
    // 4294967295 is the largest 32-bit unsigned value, the neighbour of the seed refused above.
    const Outcome frames = RunGame({"--data-dir", dir, "--frames", "3", "--seed", "4294967295"});
    EXPECT_EQ(frames.status, 0) << frames.output;
}

}  // namespace
