// The game started on a save it cannot write: a full disk (a file size limit of 0 on the game's
// process) or a read-only data folder (for root, without the capabilities that pass over file
// permissions). The player sees the saved coins and is told once that progress is not saved; a
// change made meanwhile reaches the file once it can be written again.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/game_process.h"
#include "tests/scratch_folder.h"

namespace {

using nlohmann::json;

constexpr const char* NotSaved = "Progress is not being saved: the storage is full or read-only";

// Tells the test through the protocol pipe why the child could not be set up, and stops.
[[noreturn]] void RefuseToStart(const char* why) {
    const std::string line = json{{"ok", false}, {"error", why}}.dump() + "\n";
    if (::write(1, line.data(), line.size()) < 0) ::_exit(3);
    ::_exit(3);
}

void FullDiskInChild() {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit none{};
    ::getrlimit(RLIMIT_FSIZE, &none);
    none.rlim_cur = 0;
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) RefuseToStart("setrlimit failed");
}

// Root keeps passing over the folder's mode unless these capabilities go from the bounding set
// (for the game it starts) and from the effective set (for the check here).
void ReadOnlyFolderInChild(const std::string& folder) {
    if (::geteuid() == 0) {
        const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
        for (int cap : caps)
            if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) RefuseToStart("cannot drop a capability");
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) RefuseToStart("capget failed");
        for (int cap : caps) data[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        if (::syscall(SYS_capset, &header, data) != 0) RefuseToStart("capset failed");
    }
    const std::string probe = folder + "/probe";
    if (FILE* f = std::fopen(probe.c_str(), "w")) {
        std::fclose(f);
        std::remove(probe.c_str());
        RefuseToStart("the data folder still takes new files");
    }
}

struct Game {
    e2e::GameProcess process;

    json Ask(const json& request) { return process.Ask(request); }
    json Ok(const json& request) {
        json answer = Ask(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    int Coins() { return Ok({{"cmd", "pref"}, {"key", "coins"}, {"type", "int"}})["value"]; }
    std::string Toast() {
        return Ok({{"cmd", "inspect"}, {"component", "ToastOverlay"}})["fields"]["message"];
    }
};

TEST(UnsavedProgress, TheSaveIsShownTheLossSaidOnceAndChangesWrittenWhenTheFileCanBe) {
    struct Case {
        const char* name;
        bool readOnlyFolder;  // else a full disk
    };
    for (const Case c : {Case{"full disk", false}, Case{"read-only folder", true}}) {
        SCOPED_TRACE(c.name);
        testpaths::ScratchFolder folder("e2e-unsaved");
        const std::string data = folder.string();
        {
            Game saver{e2e::GameProcess({"--headless", "--data-dir", data})};
            saver.Ok({{"cmd", "setpref"}, {"key", "coins"}, {"type", "int"}, {"value", 6113}});
            saver.Ok({{"cmd", "setpref"}, {"key", "Onetime"}, {"type", "int"}, {"value", 1}});
        }
        if (c.readOnlyFolder) ::chmod(data.c_str(), 0555);
        {
            Game game{e2e::GameProcess({"--headless", "--data-dir", data}, [&] {
                if (c.readOnlyFolder)
                    ReadOnlyFolderInChild(data);
                else
                    FullDiskInChild();
            })};
            game.Ok({{"cmd", "frames"}, {"n", 2}});
            EXPECT_EQ(game.Toast(), NotSaved);
            EXPECT_EQ(game.Coins(), 6113);
            json status = game.Ok({{"cmd", "prefstore"}});
            EXPECT_FALSE(status["saving"].get<bool>()) << status.dump();
            EXPECT_TRUE(status["readOnly"].get<bool>()) << status.dump();

            game.Ok({{"cmd", "seconds"}, {"s", 4}});
            EXPECT_EQ(game.Ok({{"cmd", "scene"}})["scene"], "MainMenu");
            EXPECT_EQ(game.Ok({{"cmd", "state"}, {"path", "Canvas/CoinBar/CoinsTxt"}})["text"], "6113");

            const json set =
                game.Ask({{"cmd", "setpref"}, {"key", "coins"}, {"type", "int"}, {"value", 7000}});
            EXPECT_FALSE(set.value("ok", true)) << set.dump();
            EXPECT_NE(set.value("error", "").find("kept in memory"), std::string::npos) << set.dump();
            game.Ok({{"cmd", "seconds"}, {"s", 12}});  // retries that still fail say nothing more
            EXPECT_EQ(game.Toast(), "");
            EXPECT_EQ(game.Ok({{"cmd", "state"}, {"path", "Canvas/CoinBar/CoinsTxt"}})["text"], "7000");
            EXPECT_GE(game.Ok({{"cmd", "prefstore"}})["unsaved"].get<int>(), 1);

            if (c.readOnlyFolder) {
                ::chmod(data.c_str(), 0755);
            } else {
                const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
                ASSERT_EQ(::prlimit(game.process.pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0);
            }
            game.Ok({{"cmd", "seconds"}, {"s", 6}});
            status = game.Ok({{"cmd", "prefstore"}});
            EXPECT_TRUE(status["saving"].get<bool>()) << status.dump();
            EXPECT_EQ(status["unsaved"], 0) << status.dump();
            EXPECT_EQ(game.Toast(), "");
        }
        Game after{e2e::GameProcess({"--headless", "--data-dir", data})};
        EXPECT_EQ(after.Coins(), 7000);
        EXPECT_TRUE(after.Ok({{"cmd", "prefstore"}})["saving"].get<bool>());
    }
}

}  // namespace
