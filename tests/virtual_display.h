#pragma once
// Runs a virtual X server (Xvfb) for a test when no display is there, and names it in DISPLAY.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace testpaths {

class VirtualDisplay {
  public:
    VirtualDisplay() {
        if (Named() || !std::filesystem::exists("/usr/bin/Xvfb")) return;
        // Other test runs on the machine start their own servers: take a number nobody holds, and only
        // a server of our own (one that is still running once its socket is there).
        for (int attempt = 0, n = 90 + getpid() % 500; attempt < 20 && pid_ <= 0;
             ++attempt, n = 90 + (n + 37) % 900) {
            const std::string display = ":" + std::to_string(n);
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            pid_ = fork();
            if (pid_ == 0) {
                execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            bool exited = false;
            for (int i = 0; i < 200 && !exited && !std::filesystem::exists(socket); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
            }
            if (!exited) exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (exited || !std::filesystem::exists(socket)) {
                if (!exited) {
                    kill(pid_, SIGTERM);
                    waitpid(pid_, nullptr, 0);
                }
                pid_ = 0;
                continue;
            }
            setenv("DISPLAY", display.c_str(), 1);
        }
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// An X11 or Wayland display is named (ours or the one the test was started with).
    static bool Named() {
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return (x && *x) || (wayland && *wayland);
    }

  private:
    pid_t pid_ = 0;
};

}  // namespace testpaths
