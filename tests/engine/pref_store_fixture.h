#pragma once
// A fresh folder per test for preference store files, and the error lines the store logs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/pref_store.h"

namespace hw {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hw_pref_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.db").string();
        sink_ = PlatformLog::AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
        PlatformLog::SetQuiet(true);
    }
    void TearDown() override {
        PlatformLog::RemoveSink(sink_);
        PlatformLog::SetQuiet(false);
        fs::remove_all(dir_);
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs the writes in a child that is killed right after them, so the file is left as a crash
    // leaves it: the commits in the WAL, not yet checkpointed into the main file.
    static void WriteAndCrash(const std::string& path, const std::function<void(PrefStore&)>& writes) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefStore store(path);
            writes(store);
            ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> errors_;
    int sink_ = 0;
};

}  // namespace hw
