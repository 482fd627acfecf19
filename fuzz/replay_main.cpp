// Runs files through a fuzz target without the fuzzer: replay TARGET FILE_OR_FOLDER... A crash ends
// the program like any crash; otherwise it says how many files it ran.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: highwire_fuzz_replay TARGET FILE_OR_FOLDER...\n");
        return 2;
    }
    const highwire::fuzz::FuzzTarget* target = highwire::fuzz::FindFuzzTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "highwire_fuzz_replay: no target \"%s\"\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& entry : fs::directory_iterator(argv[i], ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::is_regular_file(argv[i], ec)) {
            files.push_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    // The game's lines for bad input are what these cases are about; they would bury the summary.
    hw::PlatformLog::SetQuiet(true);
    for (const fs::path& file : files) {
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->run(bytes);
    }
    std::printf("%s: %zu files ran through the parser, none crashed\n", argv[1], files.size());
    return 0;
}
