#pragma once
// A folder of a test's own under the temporary directory, removed with all it holds at the end.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testpaths {

class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("highwire-" + std::string(tag) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!keep_) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& part) const { return path_ / part; }
    /// Leaves the folder behind, for a look at what the test wrote.
    void Keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace testpaths
