/*
 * Cuts the bytes of a descriptor into lines. Next first looks for a whole line in the buffer, and
 * only without one does it wait, read and look again; bytes behind a newline stay for the next
 * call. The end flag is set on end of input or an error, after which the remaining bytes are still
 * handed out.
 */
#include "app/protocol_lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace highwire {

namespace {
// A request is at most 1 MiB; a longer run without a newline is handed on whole to be refused.
constexpr std::size_t kMaxLine = 16u << 20;
// Also the longest pause between two idle calls.
constexpr int kWaitMilliseconds = 10;
}  // namespace

bool ProtocolLines::Next(std::string& line, const std::function<void()>& idle) {
    for (;;) {
        const std::size_t end = buffer_.find('\n');
        if (end != std::string::npos || buffer_.size() >= kMaxLine || (ended_ && !buffer_.empty())) {
            const std::size_t take = end != std::string::npos ? end : buffer_.size();
            line.assign(buffer_, 0, take);
            // Removes the newline along with the line, though the caller never gets it.
            buffer_.erase(0, end != std::string::npos ? take + 1 : take);
            return true;
        }
        if (ended_) return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kWaitMilliseconds);
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
            continue;
        }
        if (ready <= 0) {
            if (idle) idle();
            continue;
        }
        char chunk[65536];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0)
            ended_ = true;
        else
            buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace highwire
