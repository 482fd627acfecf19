#pragma once
#include <string>
#include <string_view>

namespace highwire::fuzz {

// A folder of this process for the files a target writes before the game reads them: in shared
// memory where there is some (a fuzzer writes millions of files), removed when the process ends.
class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    /// Replaces the file `name` (a path inside the folder; its folders are made) with `bytes`.
    std::string Write(const std::string& name, std::string_view bytes) const;

  private:
    std::string path_;
};

}  // namespace highwire::fuzz
