#pragma once
// Drives the real highwire binary through the automation protocol over pipes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game_binary.h"
#include "tests/scratch_folder.h"

namespace e2e {

class GameProcess {
  public:
    // Adds a fresh data folder of its own unless the arguments name one. `inChild` runs in the child
    // just before the game starts (limits, capabilities). `environment` changes the game's
    // environment: "NAME=value" sets a variable, a bare "NAME" removes it.
    explicit GameProcess(std::vector<std::string> args, const std::function<void()>& inChild = {},
                         const std::vector<std::string>& environment = {}) {
        bool hasData = false, hasWorldClock = false, hasPromo = false;
        for (auto& a : args) {
            hasData |= a == "--data-dir";
            hasWorldClock |= a.rfind("worldClock/url=", 0) == 0;
            hasPromo |= a.rfind("crossPromotion/configFileUrl=", 0) == 0 || a == "--content-dir";
        }
        if (!hasData) {
            args.push_back("--data-dir");
            data_.emplace("e2e-data");
            args.push_back(data_->string());
        }
        // Tests talk to loopback only: nothing listens on port 9, so the world clock fails at once.
        if (!hasWorldClock) {
            args.push_back("--setting");
            args.push_back("worldClock/url=http://127.0.0.1:9/");
        }
        if (!hasPromo) {
            args.push_back("--setting");
            args.push_back("crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json");
        }
        // Everything the child needs is made here: a child of a test with threads of its own (a local
        // server) must not allocate, or it can hang on a lock another thread held at the fork.
        std::string binary = testpaths::GameBinary();
        std::vector<char*> argv;
        argv.push_back(binary.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = Environment(environment);
        std::vector<char*> envp;
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);

        signal(SIGPIPE, SIG_IGN);  // a crashed game must fail the test, not kill it
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            if (inChild) inChild();
            execve(binary.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toGame_ = fdopen(in[1], "w");
        fromGame_ = fdopen(out[0], "r");
    }
    ~GameProcess() {
        if (toGame_) fclose(toGame_);
        if (fromGame_) fclose(fromGame_);
        if (pid_ > 0) {
            int status = 0;
            // The game ends on end of input; give it a moment, then make sure.
            for (int i = 0; i < 200; ++i) {
                if (waitpid(pid_, &status, WNOHANG) == pid_) return;
                usleep(10000);
            }
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    nlohmann::json Ask(const nlohmann::json& request) { return AskRaw(request.dump()); }
    /// Ask, with a failed answer failing the test (named with its request).
    nlohmann::json Ok(const nlohmann::json& request) {
        nlohmann::json answer = Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    /// Clicks the object at `path` and lets two frames pass for the click to take effect.
    void Click(const std::string& path) {
        Ok({{"cmd", "click"}, {"path", path}});
        Ok({{"cmd", "frames"}, {"n", 2}});
    }
    nlohmann::json AskRaw(const std::string& line) {
        std::fputs((line + "\n").c_str(), toGame_);
        std::fflush(toGame_);
        std::string answer = ReadLine();
        if (answer.empty()) throw std::runtime_error("the game closed its output (crashed?) after: " + line);
        return nlohmann::json::parse(answer);
    }
    /// The next line the game writes (an answer to a script it reads itself); empty at its end.
    std::string ReadLine() {
        std::string answer;
        int c;
        while ((c = std::fgetc(fromGame_)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
        return answer;
    }
    /// Waits for the game to end; its exit status (-1 when it did not end by itself).
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid() const { return pid_; }

  private:
    // This process's environment with the changes made.
    static std::vector<std::string> Environment(const std::vector<std::string>& changes) {
        auto name = [](const std::string& v) { return v.substr(0, v.find('=')); };
        std::vector<std::string> result;
        for (char** e = environ; e && *e; ++e) {
            const std::string v = *e;
            bool changed = false;
            for (const auto& c : changes) changed |= name(c) == name(v);
            if (!changed) result.push_back(v);
        }
        for (const auto& c : changes)
            if (c.find('=') != std::string::npos) result.push_back(c);
        return result;
    }

    std::optional<testpaths::ScratchFolder> data_;  // removed after the game has ended
    pid_t pid_ = -1;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
};

}  // namespace e2e
