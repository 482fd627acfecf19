#include "promo/cross_promo_utils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/data_folder.h"
#include "engine/engine.h"

namespace highwire {

CrossPromoUtils CrossPromoUtils::Of(hw::Engine& engine) {
    const auto* data = engine.GetService<hw::DataFolder>();
    return CrossPromoUtils(data ? data->path : std::string());
}

bool CrossPromoUtils::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool CrossPromoUtils::Read(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool CrossPromoUtils::Write(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string temp = path + ".download";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            if (error) *error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error) *error = "cannot move " + temp + " into place: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void CrossPromoUtils::Delete(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace highwire
