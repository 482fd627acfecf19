#include "engine/pref_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/log.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

constexpr int BusyTimeoutMs = 5000;

// The value column has no declared type, so each value keeps the storage class it was written with
// (INTEGER, REAL or TEXT); that class is the key's type.
constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

enum class OpenFailure { None, Damaged, Unavailable };

struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    std::string message;
};

bool IsDamageCode(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) text += std::string(" (") + detail + ")";
    }
    return text;
}

int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct PrefStore::Impl {
    std::string path;
    std::string movedAside;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
    }

    OpenResult Fail(OpenFailure kind, int code, const std::string& what) {
        OpenResult r{kind, what + ": " + Describe(db, code)};
        Close();
        return r;
    }

    OpenResult Exec(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (err != nullptr) sqlite3_free(err);
        if (rc == SQLITE_OK) return {};
        return Fail(IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable, rc, sql);
    }

    // Runs a one-row pragma and hands back its text.
    OpenResult PragmaText(const char* sql, std::string* out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) return {};
        return Fail(IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable, rc, sql);
    }

    OpenResult Prepare(const char* sql, sqlite3_stmt** stmt) {
        int rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr);
        if (rc == SQLITE_OK) return {};
        // A prefs table of another shape is a file we cannot read as a store.
        return Fail(rc == SQLITE_ERROR || IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable,
                    rc, sql);
    }

    OpenResult Open(const std::string& file) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Fail(OpenFailure::Unavailable, rc, "open");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        OpenResult r;
        std::string text;
        if (!file.empty()) {
            // Everything is read and checked before the first write, so a file we move aside keeps
            // the exact bytes it had. Reading the schema is the first access: a file that is not a
            // database fails here.
            if ((r = PragmaText("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &text)).failure !=
                OpenFailure::None)
                return r;
            if (text != "0") {
                sqlite3_stmt* probe = nullptr;
                if ((r = Prepare("SELECT key, value FROM prefs WHERE 0", &probe)).failure !=
                    OpenFailure::None)
                    return r;
                sqlite3_finalize(probe);
            }
            if ((r = PragmaText("PRAGMA quick_check", &text)).failure != OpenFailure::None) return r;
            if (text != "ok") {
                OpenResult fail{OpenFailure::Damaged, "integrity check failed: " + text};
                Close();
                return fail;
            }
            if ((r = PragmaText("PRAGMA journal_mode=WAL", &text)).failure != OpenFailure::None) return r;
            if (text != "wal") {
                OpenResult fail{OpenFailure::Unavailable, "journal mode stays '" + text + "' instead of wal"};
                Close();
                return fail;
            }
            // FULL makes the WAL commit reach the disk before a write returns.
            if ((r = Exec("PRAGMA synchronous=FULL")).failure != OpenFailure::None) return r;
        }
        if ((r = Exec(SchemaSql)).failure != OpenFailure::None) return r;
        if ((r = Prepare("SELECT value FROM prefs WHERE key = ?1", &get)).failure != OpenFailure::None)
            return r;
        if ((r = Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set)).failure !=
            OpenFailure::None)
            return r;
        if ((r = Prepare("DELETE FROM prefs WHERE key = ?1", &del)).failure != OpenFailure::None) return r;
        if ((r = Prepare("DELETE FROM prefs", &delAll)).failure != OpenFailure::None) return r;
        return {};
    }

    // Moves the damaged file and its journal files to one fresh name; returns that name or empty.
    std::string MoveAside() {
        std::string target = path + ".damaged-" + std::to_string(UnixSeconds());
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec); ++n) {
            target = path + ".damaged-" + std::to_string(UnixSeconds()) + "-" + std::to_string(n);
        }
        fs::rename(path, target, ec);
        if (ec) {
            LogError("Preference store " + path + " is damaged and could not be moved aside to " + target +
                     ": " + ec.message());
            return "";
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            const std::string kept = path + suffix + KeptSuffix;
            if (fs::exists(kept, ignored)) {
                fs::rename(kept, target + suffix, ignored);
                fs::remove(path + suffix, ignored);
            } else if (fs::exists(path + suffix, ignored)) {
                fs::rename(path + suffix, target + suffix, ignored);
            }
        }
        return target;
    }

    // SQLite deletes a WAL it cannot use while it opens the file, so the journals found before
    // opening are kept under a second hard link until the file has passed its checks.
    static constexpr const char* KeptSuffix = ".opening";
    void KeepJournals() {
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            const std::string kept = path + suffix + KeptSuffix;
            fs::remove(kept, ignored);
            if (fs::exists(path + suffix, ignored)) fs::create_hard_link(path + suffix, kept, ignored);
        }
    }
    void ReleaseJournals() {
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            fs::remove(path + suffix + KeptSuffix, ignored);
        }
    }

    void OpenOrRecover() {
        if (path.empty()) {
            OpenResult r = Open("");
            if (r.failure != OpenFailure::None) LogError("In-memory preference store failed: " + r.message);
            return;
        }
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);

        KeepJournals();
        OpenResult r = Open(path);
        if (r.failure == OpenFailure::Damaged) {
            std::string target = MoveAside();
            if (!target.empty()) {
                movedAside = target;
                LogError("Preference store " + path + " is damaged (" + r.message + "); moved it to " +
                         target + " and starting with an empty store");
                r = Open(path);
            }
        }
        ReleaseJournals();
        if (r.failure != OpenFailure::None) {
            LogError("Preference store " + path + " cannot be opened (" + r.message +
                     "); keeping preferences in memory for this run");
            r = Open("");
            if (r.failure != OpenFailure::None) LogError("In-memory preference store failed: " + r.message);
        }
    }

    // Binds the key and steps the lookup; the caller reads column 0 while it returns true.
    bool Find(const std::string& key) const {
        if (get == nullptr) return false;
        sqlite3_reset(get);
        sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) LogError("Preference store read of '" + key + "' failed: " + Describe(db, rc));
        sqlite3_reset(get);
        return false;
    }

    void Done() const {
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
    }

    template <typename Bind>
    bool Write(const std::string& key, Bind bindValue) {
        if (set == nullptr) return false;
        sqlite3_reset(set);
        sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bindValue(set);
        return Step(set, "write of '" + key + "'");
    }

    bool Step(sqlite3_stmt* stmt, const std::string& what) {
        if (stmt == nullptr) return false;
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) LogError("Preference store " + what + " failed: " + Describe(db, rc));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }
};

PrefStore::PrefStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->OpenOrRecover();
}

PrefStore::~PrefStore() = default;

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    if (!impl_->Find(key)) return defaultValue;
    int result = defaultValue;
    if (sqlite3_column_type(impl_->get, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(impl_->get, 0);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            result = static_cast<int>(v);
    }
    impl_->Done();
    return result;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    if (!impl_->Find(key)) return defaultValue;
    float result = defaultValue;
    if (sqlite3_column_type(impl_->get, 0) == SQLITE_FLOAT)
        result = static_cast<float>(sqlite3_column_double(impl_->get, 0));
    impl_->Done();
    return result;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    if (!impl_->Find(key)) return defaultValue;
    std::string result = defaultValue;
    if (sqlite3_column_type(impl_->get, 0) == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(impl_->get, 0);
        int size = sqlite3_column_bytes(impl_->get, 0);
        result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    }
    impl_->Done();
    return result;
}

bool PrefStore::SetInt(const std::string& key, int value) {
    return impl_->Write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

bool PrefStore::SetFloat(const std::string& key, float value) {
    return impl_->Write(key,
                        [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

bool PrefStore::SetString(const std::string& key, const std::string& value) {
    return impl_->Write(key, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PrefStore::HasKey(const std::string& key) const {
    bool found = impl_->Find(key);
    if (found) impl_->Done();
    return found;
}

bool PrefStore::DeleteKey(const std::string& key) {
    if (impl_->del == nullptr) return false;
    sqlite3_bind_text(impl_->del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return impl_->Step(impl_->del, "delete of '" + key + "'");
}

bool PrefStore::DeleteAll() {
    return impl_->Step(impl_->delAll, "delete of every key");
}

const std::string& PrefStore::path() const {
    return impl_->path;
}

const std::string& PrefStore::movedAsidePath() const {
    return impl_->movedAside;
}

}  // namespace hw
