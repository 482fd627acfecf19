/*
 * Stores ghosts on disk and reads them back, leaving the byte format to EncodeGhost and
 * DecodeGhost. Writing goes through a temporary file, so a failed write leaves the earlier ghost
 * in place. Reading checks the file's kind and size before loading it whole, then hands the bytes
 * to the decoder and logs its reason for a refusal.
 */
#include "race/ghost_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log.h"

namespace highwire {

namespace {
// An hour of keyframes is well under this; a bigger file is not ours.
constexpr std::uintmax_t LargestFile = 8u << 20;
}  // namespace

// Level 3 in the race mode gives "ghosts/race_3.ghost", so the two modes never share a file.
std::string GhostFileName(GameMode mode, int level) {
    return std::string("ghosts/") + (mode == GameMode::Race ? "race_" : "solo_") + std::to_string(level) +
           ".ghost";
}

bool WriteGhostFile(const std::string& path, const GhostRun& run) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // The error code is not tested here: if the folder could not be made, opening the file below
    // fails and is reported there.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".part";
    const std::string bytes = EncodeGhost(run);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may reach the disk only now and a full
        // disk would show up here.
        out.close();
        if (!out) {
            hw::LogWarning("ghost: could not write " + temp + "; the previous ghost stays");
            fs::remove(temp, ec);
            return false;
        }
    }
    // The temporary file lies in the same folder, so this is a rename within one file system and
    // not a copy.
    fs::rename(temp, target, ec);
    if (ec) {
        hw::LogWarning("ghost: could not move " + temp + " into place (" + ec.message() +
                       "); the previous ghost stays");
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<GhostRun> ReadGhostFile(const std::string& path, const GhostExpect& expect) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    // Anything but a regular file counts as size 0 and is refused below, so a folder of that name
    // is never opened as a ghost.
    const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec || size == 0 || size > LargestFile) {
        hw::LogWarning("ghost: ignoring " + path + ": not a regular file of a ghost's size");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto run = DecodeGhost(bytes, expect, &why);
    if (!run) hw::LogWarning("ghost: ignoring " + path + ": " + why);
    return run;
}

}  // namespace highwire
