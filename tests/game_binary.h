#pragma once
// The game binary of this build: the test programs sit in the build folder's tests/ beside it.

#include <filesystem>
#include <string>
#include <system_error>

namespace testpaths {

inline std::string GameBinary() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "highwire";
    return (self.parent_path().parent_path() / "highwire").string();
}

}  // namespace testpaths
