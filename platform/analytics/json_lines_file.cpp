#include "platform/analytics/json_lines_file.h"

#include "engine/log.h"

namespace highwire {

namespace {

// A crash can leave a partial last line; the next line must not be glued onto it.
bool EndsMidLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::string folder, std::string fileName, std::string what)
    : what_(std::move(what)) {
    if (folder.empty()) {
        Fail("there is no data folder");
        return;
    }
    path_ = folder + "/" + fileName;
}

void JsonLinesFile::Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    hw::LogWarning(what_ + ": " + why + "; its events are dropped for the rest of the session");
}

bool JsonLinesFile::Append(const nlohmann::json& line) {
    if (failed_) return false;
    std::string text;
    if (!opened_) {
        if (EndsMidLine(path_)) text = "\n";
        out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            Fail("cannot open \"" + path_ + "\" for writing");
            return false;
        }
        opened_ = true;
    }
    // One write per line, so a crash leaves at most one partial last line.
    text += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
    if (!out_) {
        Fail("cannot write \"" + path_ + "\"");
        return false;
    }
    return true;
}

}  // namespace highwire
