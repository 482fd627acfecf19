#include "fuzz/targets/scratch_folder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "fuzz/fuzz_targets.h"

namespace highwire::fuzz {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view name) {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path path = base / ("highwire-fuzz-" + std::to_string(::getpid()) + "-" + std::string(name));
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
    out.close();
    if (!out) Broken("cannot write " + file.string());
    return file.string();
}

}  // namespace highwire::fuzz
