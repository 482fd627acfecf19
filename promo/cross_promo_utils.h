#pragma once
#include <string>

namespace hw {
class Engine;
}

namespace highwire {

// The cross-promotion cache: the descriptor and each app's media, by list index, in the app's
// persistent data folder.
class CrossPromoUtils {
  public:
    static constexpr const char* DescriptorName = "GeneralCrossPromotion.json";

    explicit CrossPromoUtils(std::string folder) : folder_(std::move(folder)) {}
    /// The engine's data folder (the working folder when none is set up).
    static CrossPromoUtils Of(hw::Engine& engine);

    const std::string& folder() const { return folder_; }
    std::string DescriptorPath() const { return File(DescriptorName); }
    std::string VideoPath(int i) const { return File("CPVideo_" + std::to_string(i) + ".mp4"); }
    std::string IconPath(int i) const { return File("CPIcon_" + std::to_string(i) + ".png"); }
    std::string PromoPath(int i) const { return File("CPPromo_" + std::to_string(i) + ".png"); }

    static bool Exists(const std::string& path);
    /// Reads a whole file; false when it cannot be read.
    static bool Read(const std::string& path, std::string& bytes);
    /// Writes through a temporary file beside it and renames it into place, so a file that is there
    /// is always whole. False with `error` set (and no file left behind) when it fails.
    static bool Write(const std::string& path, const std::string& bytes, std::string* error);
    static void Delete(const std::string& path);

  private:
    std::string File(const std::string& name) const { return folder_.empty() ? name : folder_ + "/" + name; }
    std::string folder_;
};

}  // namespace highwire
