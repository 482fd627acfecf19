// A crash leaves the last commits in the WAL; when that log is then emptied, removed or damaged,
// SQLite opens the file without them and says nothing. The store says it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/pref_store.h"
#include "tests/engine/pref_store_fixture.h"

namespace hw {
namespace {

constexpr int Commits = 12;
constexpr std::size_t PageBytes = 4096;
constexpr std::size_t FrameBytes = 24 + PageBytes;

void FlipByte(const std::string& path, std::size_t offset) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(offset));
    char c = 0;
    f.read(&c, 1);
    f.seekp(static_cast<std::streamoff>(offset));
    c = static_cast<char>(c ^ 0x55);
    f.write(&c, 1);
}

TEST_F(PrefStoreTest, AnEmptiedRemovedOrDamagedWalIsNamedInTheLog) {
    struct Case {
        const char* name;
        std::function<void(const std::string& wal)> harm;
        const char* says;  // nullptr: nothing is lost, nothing is said
        bool copyKept;
    };
    const std::vector<Case> cases = {
        {"intact", [](const std::string&) {}, nullptr, false},
        {"emptied", [](const std::string& wal) { fs::resize_file(wal, 0); }, "is empty", false},
        {"removed", [](const std::string& wal) { fs::remove(wal); }, "is missing", false},
        {"header damaged", [](const std::string& wal) { FlipByte(wal, 17); }, "damaged header", true},
        {"frame 4 damaged", [](const std::string& wal) { FlipByte(wal, 32 + 3 * FrameBytes + 24 + 2000); },
         "holds 3 intact frame(s)", true},
        {"cut in frame 7", [](const std::string& wal) { fs::resize_file(wal, 32 + 6 * FrameBytes + 100); },
         "holds 6 intact frame(s)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteAndCrash(path_, [](PrefStore& store) {
            for (int i = 1; i <= Commits; ++i) store.SetInt("coins", i);
        });
        const std::string wal = path_ + "-wal";
        ASSERT_GE(fs::file_size(wal), 32 + Commits * FrameBytes);
        c.harm(wal);
        const std::string harmed = fs::exists(wal) ? ReadFile(wal) : "";
        errors_.clear();

        auto store = std::make_unique<PrefStore>(path_);
        if (c.says == nullptr) {
            EXPECT_TRUE(errors_.empty()) << errors_[0];
            EXPECT_EQ(store->GetInt("coins"), Commits);
        } else {
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find(wal), std::string::npos) << errors_[0];
            EXPECT_NE(errors_[0].find(c.says), std::string::npos) << errors_[0];
            EXPECT_NE(errors_[0].find("lost"), std::string::npos) << errors_[0];
            EXPECT_LT(store->GetInt("coins"), Commits);
            const auto at = errors_[0].find("kept at ");
            EXPECT_EQ(at != std::string::npos, c.copyKept) << errors_[0];
            if (at != std::string::npos) {
                EXPECT_TRUE(ReadFile(errors_[0].substr(at + 8)) == harmed);
            }
        }
        // The store goes on: a write lands and survives.
        EXPECT_TRUE(store->SetInt("after", 1));
        store.reset();
        EXPECT_EQ(PrefStore(path_).GetInt("after"), 1);
    }
}

// SQLite keeps the commits in the intact part of a damaged log (the main file alone holds none of
// them here); the store must not lose them by moving the log aside.
TEST_F(PrefStoreTest, TheIntactCommitsOfADamagedWalAreKept) {
    WriteAndCrash(path_, [](PrefStore& store) {
        for (int i = 1; i <= Commits; ++i) store.SetInt("coins", i);
    });
    FlipByte(path_ + "-wal", 32 + 8 * FrameBytes + 24 + 10);
    PrefStore store(path_);
    EXPECT_GT(store.GetInt("coins"), 0);
    EXPECT_LT(store.GetInt("coins"), Commits);
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
}  // namespace hw
