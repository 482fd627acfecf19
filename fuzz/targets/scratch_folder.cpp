/*
 * Gives a process its own folder, named by prefix, process id and target name, so parallel
 * processes do not overwrite each other's files. Making one first sweeps the base folder of what
 * dead processes left, then clears and recreates its own path. A folder that cannot be made or a
 * file that cannot be written aborts through Broken.
 */
#include "fuzz/targets/scratch_folder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "fuzz/fuzz_targets.h"

namespace highwire::fuzz {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Prefix = "highwire-fuzz-";

// libFuzzer ends a run without the destructors: the folders of processes that are gone are removed here.
void RemoveLeftovers(const fs::path& base) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(Prefix)) continue;
        // Parsing stops at the dash after the id: "highwire-fuzz-4711-car_data" gives 4711, and a
        // name without digits gives 0 and is kept.
        const long pid = std::strtol(name.c_str() + Prefix.size(), nullptr, 10);
        // Signal 0 only tests for the process. A live one of another user fails with EPERM, not
        // ESRCH, so its folder stays.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view name) {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    RemoveLeftovers(base);
    const fs::path path = base / (std::string(Prefix) + std::to_string(::getpid()) + "-" + std::string(name));
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
    if (ec) Broken("cannot make the scratch folder " + path.string() + ": " + ec.message());
    path_ = path.string();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ScratchFolder::Write(const std::string& name, std::string_view bytes) const {
    const fs::path file = fs::path(path_) / name;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still caught below.
    out.close();
    if (!out) Broken("cannot write " + file.string());
    return file.string();
}

}  // namespace highwire::fuzz
