#pragma once
#include <functional>
#include <string>

namespace highwire {

// Reads the automation protocol's request lines from a file descriptor (a pipe or a script file)
// without blocking a window: while no whole line has arrived, `idle` runs between short waits.
class ProtocolLines {
  public:
    explicit ProtocolLines(int fd) : fd_(fd) {}
    /// The next line without its newline; false once the input has ended and every line was read.
    bool Next(std::string& line, const std::function<void()>& idle);

  private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace highwire
