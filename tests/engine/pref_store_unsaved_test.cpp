// The store when its file cannot be written: a read-only data folder or a full disk, at the start or
// during the session. Both hold for root too: root loses its file-permission capabilities for the
// read-only folder, and a file size limit of 0 stands in for a full disk.
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/pref_store.h"
#include "tests/engine/pref_store_fixture.h"

namespace hw {
namespace {

// No file write may grow a file past 0 bytes, as on a disk with no space left.
class FullDisk {
  public:
    FullDisk() {
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk() { Release(); }
    void Release() {
        if (released_) return;
        released_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    bool ok() const { return ok_; }

  private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
    bool ok_ = false;
    bool released_ = false;
};

// The folder's mode refuses writes; root is held to it by dropping the capabilities that pass
// over file permissions from its effective set, which it takes back at the end.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, saved_, sizeof lowered);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ReadOnlyFolder() { Release(); }
    void Release() {
        if (released_) return;
        released_ = true;
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
        ::chmod(folder_.c_str(), 0755);
    }
    /// True when a new file in the folder is refused, as the test needs.
    bool ok() const {
        const std::string probe = folder_ + "/probe";
        FILE* f = std::fopen(probe.c_str(), "w");
        if (f == nullptr) return errno == EACCES;
        std::fclose(f);
        std::remove(probe.c_str());
        return false;
    }

  private:
    std::string folder_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
    bool released_ = false;
};

// A store that cannot write at the start shows the saved values read from the file, keeps every
// change in memory without touching the file, and writes them all once the file can be written.
TEST_F(PrefStoreTest, AStoreThatCannotBeWrittenAtStartShowsItsSavesAndWritesThemLater) {
    struct Case {
        const char* name;
        bool readOnlyFolder;  // else a full disk
        bool crashed;         // the last run left its commits in the WAL
    };
    const Case cases[] = {
        {"read-only folder", true, false},
        {"full disk", false, false},
        {"full disk after a crash", false, true},
    };
    const std::function<void(PrefStore&)> save = [](PrefStore& store) {
        store.SetInt("coins", 6113);
        store.SetInt("UnlockLevel", 5);
        store.SetFloat("Gyro", 0.5f);
        store.SetString("LastRewardTime", "2026-12-24T10:00:00.0000000+00:00");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.crashed) {
            WriteAndCrash(path_, save);
            ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
        } else {
            PrefStore first(path_);
            save(first);
        }
        const std::string savedBytes = ReadFile(path_);
        errors_.clear();

        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<FullDisk> full;
        if (c.readOnlyFolder) {
            readOnly = std::make_unique<ReadOnlyFolder>(dir_.string());
            ASSERT_TRUE(readOnly->ok()) << "the folder still takes new files";
        } else {
            full = std::make_unique<FullDisk>();
            ASSERT_TRUE(full->ok());
        }
        auto store = std::make_unique<PrefStore>(path_);
        EXPECT_EQ(store->GetInt("coins"), 6113);
        EXPECT_EQ(store->GetInt("UnlockLevel"), 5);
        EXPECT_FLOAT_EQ(store->GetFloat("Gyro"), 0.5f);
        EXPECT_EQ(store->GetString("LastRewardTime"), "2026-12-24T10:00:00.0000000+00:00");
        EXPECT_FALSE(store->saving());
        EXPECT_TRUE(store->readOnly());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(path_), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("read-only"), std::string::npos) << errors_[0];

        EXPECT_FALSE(store->SetInt("coins", 7000));
        EXPECT_FALSE(store->DeleteKey("UnlockLevel"));
        EXPECT_FALSE(store->SetString("IsFreeCash", "Yes"));
        EXPECT_EQ(store->GetInt("coins"), 7000);
        EXPECT_FALSE(store->HasKey("UnlockLevel"));
        EXPECT_EQ(store->unsavedChanges(), 3u);
        EXPECT_FALSE(store->RetrySaving());
        EXPECT_EQ(errors_.size(), 1u) << "said once";
        if (!c.crashed) {
            EXPECT_TRUE(ReadFile(path_) == savedBytes) << "the file was written";
        }

        if (readOnly) readOnly->Release();
        if (full) full->Release();
        EXPECT_TRUE(store->RetrySaving()) << ::testing::PrintToString(errors_);
        EXPECT_TRUE(store->saving());
        EXPECT_FALSE(store->readOnly());
        EXPECT_EQ(store->unsavedChanges(), 0u);
        EXPECT_EQ(store->GetInt("coins"), 7000);
        store.reset();

        PrefStore reopened(path_);
        EXPECT_EQ(reopened.GetInt("coins"), 7000);
        EXPECT_FALSE(reopened.HasKey("UnlockLevel"));
        EXPECT_EQ(reopened.GetString("IsFreeCash"), "Yes");
        EXPECT_FLOAT_EQ(reopened.GetFloat("Gyro"), 0.5f);
        EXPECT_EQ(reopened.GetString("LastRewardTime"), "2026-12-24T10:00:00.0000000+00:00");
        EXPECT_EQ(errors_.size(), 1u);
    }
}

// The disk fills while the game runs: the failing write says so once, every later change waits in
// memory, and the first write after space returns commits them all.
TEST_F(PrefStoreTest, ADiskThatFillsDuringTheSessionLosesNoChange) {
    auto store = std::make_unique<PrefStore>(path_);
    ASSERT_TRUE(store->SetInt("coins", 100));
    ASSERT_TRUE(store->SetString("LastRewardTime", "before"));
    {
        FullDisk full;
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(store->SetInt("coins", 250));
        EXPECT_FALSE(store->SetString("LastRewardTime", std::string(5000, 't')));
        EXPECT_FALSE(store->DeleteKey("Mode"));
        EXPECT_FALSE(store->SetInt("Mode", 1));
        EXPECT_FALSE(store->saving());
        EXPECT_FALSE(store->readOnly());
        EXPECT_EQ(store->GetInt("coins"), 250);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("keeping changes in memory"), std::string::npos) << errors_[0];
    }
    EXPECT_TRUE(store->SetInt("WeaponNo", 3));
    EXPECT_TRUE(store->saving());
    store.reset();
    PrefStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("coins"), 250);
    EXPECT_EQ(reopened.GetString("LastRewardTime"), std::string(5000, 't'));
    EXPECT_EQ(reopened.GetInt("Mode"), 1);
    EXPECT_EQ(reopened.GetInt("WeaponNo"), 3);
    EXPECT_EQ(errors_.size(), 1u);
}

// Deleting everything while the file cannot be written deletes everything once it can.
TEST_F(PrefStoreTest, DeleteAllWhileUnsavedReachesTheFileLater) {
    {
        PrefStore store(path_);
        store.SetInt("coins", 5);
        store.SetInt("Mode", 1);
    }
    auto store = std::make_unique<PrefStore>(path_);
    {
        FullDisk full;
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(store->DeleteAll());
        EXPECT_FALSE(store->SetInt("Mode", 0));
        EXPECT_FALSE(store->HasKey("coins"));
    }
    EXPECT_TRUE(store->RetrySaving());
    store.reset();
    PrefStore reopened(path_);
    EXPECT_FALSE(reopened.HasKey("coins"));
    EXPECT_TRUE(reopened.HasKey("Mode"));
    EXPECT_EQ(reopened.GetInt("Mode", 9), 0);
}

// No folder can be made where the store should live: it starts empty, and saves once it can.
TEST_F(PrefStoreTest, AStoreWithoutItsFolderSavesOnceTheFolderCanBeMade) {
    const std::string blocker = (dir_ / "data").string();
    WriteFile(blocker, "x");
    const std::string path = blocker + "/prefs.db";
    auto store = std::make_unique<PrefStore>(path);
    EXPECT_FALSE(store->saving());
    EXPECT_FALSE(store->readOnly());
    EXPECT_FALSE(store->SetInt("coins", 40));
    EXPECT_FALSE(store->RetrySaving());
    fs::remove(blocker);
    EXPECT_TRUE(store->RetrySaving());
    store.reset();
    EXPECT_EQ(PrefStore(path).GetInt("coins"), 40);
}

// Changes still in memory when the store closes are named in the log, never dropped silently.
TEST_F(PrefStoreTest, ChangesThatNeverReachTheFileAreNamedWhenTheStoreCloses) {
    {
        PrefStore first(path_);
        first.SetInt("coins", 1);
    }
    ReadOnlyFolder readOnly(dir_.string());
    ASSERT_TRUE(readOnly.ok());
    {
        PrefStore store(path_);
        store.SetInt("coins", 2);
        store.SetInt("UnlockLevel", 3);
        errors_.clear();
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("lost"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("'coins'"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("'UnlockLevel'"), std::string::npos) << errors_[0];
}

}  // namespace
}  // namespace hw
