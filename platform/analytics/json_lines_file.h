#pragma once
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace highwire {

// A file of JSON lines in the data folder that only ever grows. When the file cannot be opened
// or written, one log line says so and every later line is dropped: analytics never stop the game.
class JsonLinesFile {
  public:
    /// `what` names the writer in the log line ("usage analytics").
    JsonLinesFile(std::string folder, std::string fileName, std::string what);

    /// Appends one line and flushes it; false when it was dropped.
    bool Append(const nlohmann::json& line);
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

  private:
    void Fail(const std::string& why);

    std::string path_;
    std::string what_;
    std::ofstream out_;
    bool opened_ = false;
    bool failed_ = false;
};

}  // namespace highwire
