#include <sqlite3.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation.h"
#include "engine/engine.h"
#include "engine/pref_store.h"
#include "tests/engine/pref_store_fixture.h"

namespace hw {
namespace {

// Writes a row the way another program (or an older build without limits) could have.
void PutRaw(const std::string& path, const std::string& key, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(PrefStoreTest, KeysAndTextsOverTheLimitAreRefusedAndChangeNothing) {
    PrefStore store(path_);
    ASSERT_TRUE(store.SetString("s", "kept"));
    struct Case {
        const char* name;
        std::string key;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"text at the limit", "s", std::string(PrefStore::MaxStringBytes, 'a'), true},
        {"text over the limit", "s", std::string(PrefStore::MaxStringBytes + 1, 'b'), false},
        {"ten megabytes", "s", std::string(10u << 20, 'c'), false},
        {"key at the limit", std::string(PrefStore::MaxKeyBytes, 'k'), "v", true},
        {"key over the limit", std::string(PrefStore::MaxKeyBytes + 1, 'k'), "v", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        const std::string before = store.GetString(c.key);
        EXPECT_EQ(store.SetString(c.key, c.text), c.accepted);
        EXPECT_EQ(PrefStore::Refusal(c.key, c.text.size()).empty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(store.GetString(c.key), c.text);
            EXPECT_TRUE(errors_.empty());
        } else {
            EXPECT_EQ(store.GetString(c.key), before);
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find("over the limit"), std::string::npos) << errors_[0];
        }
        EXPECT_TRUE(store.saving());
    }
    EXPECT_FALSE(store.SetInt(std::string(PrefStore::MaxKeyBytes + 1, 'i'), 1));
    EXPECT_FALSE(store.SetFloat(std::string(PrefStore::MaxKeyBytes + 1, 'f'), 1.0f));
}

TEST_F(PrefStoreTest, SetprefOfATextOverTheLimitAnswersWhy) {
    Engine engine;
    engine.SetService(std::make_shared<PrefStore>(path_));
    Automation automation;
    RegisterEngineCommands(automation, engine);
    const nlohmann::json request = {{"cmd", "setpref"},
                                    {"key", "big"},
                                    {"type", "string"},
                                    {"value", std::string(PrefStore::MaxStringBytes + 1, 'x')}};
    const auto answer = nlohmann::json::parse(automation.HandleLine(request.dump()));
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("over the limit of 65536"), std::string::npos)
        << answer.dump();
    EXPECT_FALSE(engine.GetService<PrefStore>()->HasKey("big"));
}

// A store file holding a 10 MB text (from an older build or another program): reading a small
// value beside it must not read the big one. SQLite loads a whole overflowing row into memory for
// every key comparison that lands on it, so reads that reach the file show it in its memory peak.
TEST_F(PrefStoreTest, ReadingAValueNeverReadsALargeOneBesideIt) {
    {
        PrefStore store(path_);
        store.SetInt("coins", 6113);
        store.SetString("LastRewardTime", "t");
    }
    PutRaw(path_, "big", std::string(10u << 20, 'x'));
    PrefStore store(path_);
    const sqlite3_int64 before = sqlite3_memory_used();
    sqlite3_memory_highwater(1);
    for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(store.GetInt("coins"), 6113);
    EXPECT_LT(sqlite3_memory_highwater(0) - before, 1 << 20);

    // The oversized text stays in the file untouched but reads as absent, with a line saying so.
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_EQ(store.GetString("LastRewardTime"), "t");
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.back().find("over the size limit"), std::string::npos) << errors_.back();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT length(value) FROM prefs WHERE key = 'big'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 10 << 20);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace
}  // namespace hw
