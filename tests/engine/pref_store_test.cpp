/*
 * Runs the preference store against real files: a test writes values, then closes, kills, damages
 * or locks the store, and often opens a second one on the same path to see what reached the disk.
 * Inner blocks end a store's life before the next one opens, so later reads cannot come from the
 * earlier object's memory. Error lines gathered by the fixture let a test demand silence or
 * exactly one message. Two helpers build damaged databases as byte strings, which the damage test
 * writes under a name of its own for each case.
 */
#include "engine/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/engine/pref_store_fixture.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

TEST_F(PrefStoreTest, ValuesSurviveClosingAndReopening) {
    {
        PrefStore store(path_);
        store.SetInt("coins", 1250);
        store.SetInt("Mode", -1);
        store.SetFloat("Gyro", 0.313f);
        store.SetString("LastRewardTime", "2024-03-01T10:00:00.0000000+01:00");
        // Pasted into SQL text, this key would end its literal at the first quote; it has to come
        // back as an ordinary key.
        store.SetString("key with 'quotes'; DROP TABLE prefs; --", "still a value");
        store.SetInt("coins", 1300);  // overwrite keeps the last value
    }
    PrefStore store(path_);
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.GetInt("coins"), 1300);
    EXPECT_EQ(store.GetInt("Mode"), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("Gyro"), 0.313f);
    EXPECT_EQ(store.GetString("LastRewardTime"), "2024-03-01T10:00:00.0000000+01:00");
    EXPECT_EQ(store.GetString("key with 'quotes'; DROP TABLE prefs; --"), "still a value");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefStoreTest, AbsentAndWrongTypeReadAsDefaults) {
    PrefStore store(path_);
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");
    store.SetFloat("whole", 1.0f);  // a float holding a whole number is still a float

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Only the getter matching the stored type sees a value; the other two give their defaults.
    // The string "12" is not parsed into 12, and the int 7 is not widened to 7.0.
    const Case cases[] = {
        {"missing", 0, 0.0f, ""}, {"i", 7, 0.0f, ""},     {"f", 0, 2.5f, ""},
        {"s", 0, 0.0f, "12"},     {"whole", 0, 1.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key), c.asInt);
        EXPECT_FLOAT_EQ(store.GetFloat(c.key), c.asFloat);
        EXPECT_EQ(store.GetString(c.key), c.asString);
    }
    // A default passed by the caller is also used when the key exists with another type, not just
    // when it is absent.
    EXPECT_EQ(store.GetInt("s", 42), 42);
    EXPECT_FLOAT_EQ(store.GetFloat("i", -1.5f), -1.5f);
    EXPECT_EQ(store.GetString("f", "none"), "none");
}

TEST_F(PrefStoreTest, ChangingTypeOfAKeyReplacesIt) {
    PrefStore store(path_);
    store.SetInt("k", 3);
    store.SetString("k", "text");
    // A key has one entry whatever its type, so the earlier 3 must not show through the int
    // getter.
    EXPECT_EQ(store.GetInt("k"), 0);
    EXPECT_EQ(store.GetString("k"), "text");
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        PrefStore store(path_);
        store.SetInt("LastReward", 3);
        store.SetString("LastRewardTime", "t");
        store.SetInt("coins", 10);
        store.DeleteKey("LastReward");
        // Deleting an unknown key must not disturb the stored ones.
        store.DeleteKey("never-written");
        EXPECT_FALSE(store.HasKey("LastReward"));
        EXPECT_TRUE(store.HasKey("LastRewardTime"));
    }
    {
        PrefStore store(path_);
        EXPECT_FALSE(store.HasKey("LastReward"));
        EXPECT_EQ(store.GetInt("LastReward", 9), 9);
        EXPECT_EQ(store.GetInt("coins"), 10);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_FALSE(store.HasKey("LastRewardTime"));
    }
    PrefStore store(path_);
    EXPECT_FALSE(store.HasKey("coins"));
    // After the whole store was emptied and reopened, it still has to take new values.
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
}

TEST_F(PrefStoreTest, EmptyPathKeepsValuesInMemoryOnly) {
    {
        PrefStore store("");
        store.SetInt("a", 1);
        EXPECT_EQ(store.GetInt("a"), 1);
    }
    PrefStore store("");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(errors_.empty());
}

// The child acknowledges a write through the pipe only after the setter returned; the parent kills it
// mid-stream and then expects every acknowledged write in the reopened file.
TEST_F(PrefStoreTest, EveryAcknowledgedWriteSurvivesSigkill) {
    int fds[2];
    // The pipe has to exist before the fork so that both processes inherit its ends.
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The store is opened after the fork because an SQLite connection must not be carried into
        // a child process.
        PrefStore store(path_);
        // The loop has no exit of its own: it runs until the parent's kill or a failed pipe write.
        for (int i = 0;; ++i) {
            const std::string key = "k" + std::to_string(i);
            switch (i % 3) {
                case 0:
                    store.SetInt(key, i);
                    break;
                case 1:
                    store.SetFloat(key, static_cast<float>(i) + 0.5f);
                    break;
                default:
                    store.SetString(key, "v" + std::to_string(i));
                    break;
            }
            // Written after the numbered key, so a stored "last" of n means that key n had its
            // turn first.
            store.SetInt("last", i);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // Acknowledgements arrive in increasing order, so the latest one read stands for all before
    // it; -1 means none came.
    int acked = -1;
    int value = 0;
    while (acked < 300 && ::read(fds[0], &value, sizeof value) == sizeof value) acked = value;
    ::kill(child, SIGKILL);
    while (::read(fds[0], &value, sizeof value) == sizeof value) acked = value;  // acks already in flight
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that left through _exit after a failed pipe write ends normally and fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acked, 300);

    PrefStore store(path_);
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_TRUE(errors_.empty());
    // At least, not equal: the child may be killed after storing "last" as 313 but before sending
    // 313, leaving acked at 312.
    EXPECT_GE(store.GetInt("last"), acked);
    // The types repeat the child's i % 3 choice: key k7 has remainder 1, so it must hold the float
    // 7.5.
    for (int i = 0; i <= acked; ++i) {
        const std::string key = "k" + std::to_string(i);
        switch (i % 3) {
            case 0:
                ASSERT_EQ(store.GetInt(key, -1), i) << key;
                break;
            case 1:
                ASSERT_FLOAT_EQ(store.GetFloat(key, -1.0f), static_cast<float>(i) + 0.5f) << key;
                break;
            default:
                ASSERT_EQ(store.GetString(key), "v" + std::to_string(i)) << key;
                break;
        }
    }
    EXPECT_FALSE(fs::exists(path_ + "-wal.opening"));
    store.SetInt("after", 1);
    EXPECT_EQ(store.GetInt("after"), 1);
}

// Returns the bytes of a database whose first page is genuine and whose remaining pages are gone.
// The 2000 texts of 64 bytes come to 128000 bytes, far more than one page of 4096 can hold.
std::string TruncatedDatabase(const std::string& scratch) {
    {
        PrefStore store(scratch);
        for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(64, 'x'));
    }
    // Checkpoint the WAL into the main file, then keep only its first page.
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    // Leaving WAL mode after the checkpoint puts all rows in the main file, so reading that one
    // file is enough.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // 4096 real bytes and 8192 filler bytes make 12288: the header is valid, but the pages it
    // leads to are noise.
    return bytes.substr(0, 4096) + std::string(8192, '\x5a');
}

// Returns a sound SQLite file whose prefs table lacks the key and value columns, so the schema is
// unusable although no byte is corrupt.
std::string ForeignPrefsTable(const std::string& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (something_else INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct DamagedFiles {
    std::string main, wal, shm;  // empty wal/shm: the file is not there
};

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        DamagedFiles files;
    };
    // The explicit length 16 keeps the zero byte that ends SQLite's header string; with 4080 bytes
    // of noise the file is 4096 long.
    const std::vector<Case> cases = {
        {"text", {"this is not a preference store\n", "", ""}},
        {"header_then_noise", {std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'), "", ""}},
        {"truncated_pages", {TruncatedDatabase((dir_ / "scratch1.db").string()), "", ""}},
        {"foreign_prefs_table", {ForeignPrefsTable((dir_ / "scratch2.db").string()), "", ""}},
        {"noise_with_journals", {std::string(8192, '#'), "stale wal from a crash", "stale shm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / (std::string(c.name) + ".db")).string();
        const bool withJournals = !c.files.wal.empty();
        WriteFile(path, c.files.main);
        if (withJournals) {
            WriteFile(path + "-wal", c.files.wal);
            WriteFile(path + "-shm", c.files.shm);
        }
        // Cleared for each case, since exactly one error line is expected per damaged file.
        errors_.clear();
        std::string moved;
        {
            PrefStore store(path);
            moved = store.movedAsidePath();
            ASSERT_FALSE(moved.empty());
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(moved.rfind(path + ".damaged-", 0), 0u) << moved;
            EXPECT_FALSE(store.HasKey("coins"));
            store.SetInt("coins", 77);
            EXPECT_EQ(store.GetInt("coins"), 77);
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing the raw file contents.
        EXPECT_TRUE(ReadFile(moved) == c.files.main) << "moved-aside file differs from the damaged one";
        if (withJournals) {
            // The WAL has to move along with its database; left behind, it would sit beside the
            // fresh file under the matching name.
            EXPECT_EQ(ReadFile(moved + "-wal"), c.files.wal);
            EXPECT_TRUE(fs::exists(moved + "-shm"));  // an index SQLite rebuilds; only its presence matters
        }
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(path), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(moved), std::string::npos) << errors_[0];

        EXPECT_FALSE(fs::exists(path + "-wal.opening"));
        PrefStore reopened(path);  // the fresh file is a healthy store
        EXPECT_TRUE(reopened.movedAsidePath().empty());
        EXPECT_EQ(reopened.GetInt("coins"), 77);
    }
}

TEST_F(PrefStoreTest, UnopenablePathFallsBackToMemory) {
    // A regular file stands where the folder should be, so the path cannot be opened, whatever the
    // user's permissions.
    const std::string blocker = (dir_ / "not_a_dir").string();
    WriteFile(blocker, "x");
    PrefStore store(blocker + "/prefs.db");
    EXPECT_TRUE(store.movedAsidePath().empty());
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find(blocker + "/prefs.db"), std::string::npos) << errors_.back();
    store.SetInt("coins", 3);
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(ReadFile(blocker), "x");
}

// Another connection holds the write lock past the busy timeout: every write reports its failure,
// the protocol answers it as an error, and writes succeed again once the lock is gone.
TEST_F(PrefStoreTest, AWriteTheStoreCannotCommitReportsFailure) {
    Engine engine;
    auto store = std::make_shared<PrefStore>(path_);
    engine.SetService(store);
    Automation automation;
    RegisterEngineCommands(automation, engine);
    // This first write succeeds before the lock is taken, so the later failures come from the lock
    // alone.
    ASSERT_TRUE(store->SetInt("coins", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetInt("coins", 2));
    // The same failure seen through the command protocol. Its value 3 replaces the refused 2 in
    // memory.
    const auto answer = nlohmann::json::parse(
        automation.HandleLine(R"({"cmd":"setpref","key":"coins","type":"int","value":3})"));
    EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_NE(answer["error"].get<std::string>().find("could not write"), std::string::npos) << answer.dump();
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // The refused values wait in memory; the next write commits them with itself.
    EXPECT_EQ(store->GetInt("coins"), 3);
    // Releasing the lock does not by itself restore saving; a write has to succeed first.
    EXPECT_FALSE(store->saving());
    EXPECT_TRUE(store->SetInt("coins", 4));
    EXPECT_TRUE(store->saving());
    EXPECT_EQ(store->GetInt("coins"), 4);
    // Two writes failed, but the store reports the trouble once.
    EXPECT_EQ(errors_.size(), 1u);
    store.reset();
    // A new store object finds 4 under the path, so the value came from the file.
    EXPECT_EQ(PrefStore(path_).GetInt("coins"), 4);
}

}  // namespace
}  // namespace hw
