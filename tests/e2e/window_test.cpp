/*
 * Runs the game binary as a child process whose DISPLAY names no X server and judges how it ends.
 * The child sends its output to a log in a scratch folder and then becomes the game, while the
 * parent polls for its exit for up to 30 seconds. Exit status, elapsed time and logged text are
 * checked last, once the child has been reaped and the log can no longer grow.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/game_process.h"
#include "tests/game_binary.h"

namespace {

// An X display number with no server behind it: no socket under /tmp/.X11-unix and no lock file.
std::string DisplayWithoutServer() {
    // A number counts as free when both its socket and its lock file are absent. With a lock for
    // 99 and nothing for 100, the result is ":100".
    for (int n = 99; n < 200; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock))
            return ":" + std::to_string(n);
    }
    return "";
}

// A windowed run (no --headless) whose DISPLAY names no X server, with SDL left to choose its video
// driver. It must end at once with a clear message and a failing status, not run on a fallback driver.
TEST(Window, ADisplayWithoutAServerFailsFastWithAClearMessage) {
    const std::string display = DisplayWithoutServer();
    ASSERT_FALSE(display.empty());
    const testpaths::ScratchFolder folder{"e2e-nodisplay"};
    const std::string dir = folder.string();
    const std::string log = dir + "/output.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        // _exit skips the exit handlers and stdio buffers that the fork copied from the test
        // runner.
        if (out < 0 || in < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        const std::string binary = testpaths::GameBinary();
        const std::string data = dir + "/data";
        // The frame count bounds a run that does open a window, and loopback addresses keep it off
        // the network. On success execl does not return. A failed exec ends with 127, which passes
        // the non-zero check below but not the checks on the message.
        execl(binary.c_str(), binary.c_str(), "--frames", "600", "--data-dir", data.c_str(), "--setting",
              "worldClock/url=http://127.0.0.1:9/", "--setting",
              "crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    bool ended = false;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop can reach its
        // deadline.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        ::usleep(20000);
    }
    // The second wait blocks until the killed child is reaped, so no process outlives the test.
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(log);
    const std::string output{std::istreambuf_iterator<char>(in), {}};

    ASSERT_TRUE(ended) << "still running after 30 s:\n" << output;
    EXPECT_LT(seconds, 10.0) << output;
    // Death by signal fails here. WEXITSTATUS has a meaning only after a normal exit, so this
    // check comes first.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("DISPLAY=" + display), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(output.find("Window with"), std::string::npos) << "a window was opened anyway:\n" << output;
}

}  // namespace
