/*
 * Checks that a file of JSON lines keeps its records apart across sessions, even when an earlier
 * session broke off in the middle of a line.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/json_lines_file.h"

namespace {

namespace fs = std::filesystem;

TEST(JsonLinesFile, APartialLastLineFromACrashStaysApartFromTheNextSession) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("highwire-jsonlines-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    { std::ofstream(folder / "events.jsonl", std::ios::binary) << "{\"event\":\"a\"}\n{\"event\":\"cut sh"; }
    {
        highwire::JsonLinesFile file(folder.string(), "events.jsonl", "test events");
        // The cut line has no newline, so this append must start a new one or both records would
        // merge.
        ASSERT_TRUE(file.Append({{"event", "b"}}));
        ASSERT_TRUE(file.Append({{"event", "c"}}));
    }
    {
        highwire::JsonLinesFile again(folder.string(), "events.jsonl", "test events");
        // After a complete line, reopening must not add a blank one.
        ASSERT_TRUE(again.Append({{"event", "d"}}));
    }
    std::ifstream in(folder / "events.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"{\"event\":\"a\"}", "{\"event\":\"cut sh", "{\"event\":\"b\"}",
                                        "{\"event\":\"c\"}", "{\"event\":\"d\"}"}));
    fs::remove_all(folder);
}

}  // namespace
