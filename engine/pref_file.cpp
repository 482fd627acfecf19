/*
 * Keeps preferences as typed key/value rows in an SQLite file. Opening, for writing or for
 * reading, checks the contents first and sorts a failure into damaged or merely unavailable; a
 * failed open leaves no connection behind. After that, LoadAll copies the rows out and Commit
 * applies a set of changes in one transaction with the statements prepared at opening. The free
 * functions at the end work on the files by path, moving a damaged store aside with its journals
 * or holding on to those journals under second names.
 */
#include "engine/pref_file.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// How long SQLite keeps retrying a lock held by another connection before the call fails as busy,
// which counts as unavailable and not as damage.
constexpr int BusyTimeoutMs = 5000;

// The value column has no declared type, so each value keeps the storage class it was written with
// (INTEGER, REAL or TEXT); that class is the key's type.
constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Extended codes carry the primary code in their low byte, so the mask lets every variant match:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamageCode(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

// The connection's own message is added only when it says more than the generic text for the code.
// It describes the latest call on the connection, so this has to run before another call replaces
// it or the connection closes.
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

// A file name as a "file:" address, with every byte that could end or change the path escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    // Unsigned bytes matter here: a negative char would print as more than two hex digits. With
    // "mode=ro", "/a b?.db" becomes "file:/a%20b%3F.db?mode=ro", so the only bare question mark is
    // the one that starts the query.
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '-' || c == '_';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

}  // namespace

// The statements belong to the connection and move with it. The source is left with nulls, so
// closing it later releases nothing that this object now owns.
PrefFile& PrefFile::operator=(PrefFile&& other) noexcept {
    if (this == &other) return *this;
    Close();
    db_ = std::exchange(other.db_, nullptr);
    set_ = std::exchange(other.set_, nullptr);
    del_ = std::exchange(other.del_, nullptr);
    delAll_ = std::exchange(other.delAll_, nullptr);
    return *this;
}

// Statements go first, because sqlite3_close_v2 keeps a connection alive until its last statement
// is finalized. Finalizing null does nothing, so this also works on a file that is half open or
// already closed.
void PrefFile::Close() {
    for (sqlite3_stmt** s : {&set_, &del_, &delAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The message is built before Close, while the connection can still supply its detail. Every
// failure that passes through here ends with the file closed.
PrefFile::Result PrefFile::Fail(Failure kind, int code, const std::string& what) {
    Result r{kind, what + ": " + Describe(db_, code)};
    Close();
    return r;
}

PrefFile::Result PrefFile::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (err != nullptr) sqlite3_free(err);
    if (rc == SQLITE_OK) return {};
    return Fail(IsDamageCode(rc) ? Failure::Damaged : Failure::Unavailable, rc, sql);
}

// Runs a one-row pragma or query and hands back its text.
PrefFile::Result PrefFile::PragmaText(const char* sql, std::string* out) {
    // Only the first row is read. A statement that yields no row succeeds and leaves the output
    // untouched. The statement is finalized before Fail can close the connection.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return {};
    return Fail(IsDamageCode(rc) ? Failure::Damaged : Failure::Unavailable, rc, sql);
}

PrefFile::Result PrefFile::Prepare(const char* sql, sqlite3_stmt** stmt) {
    int rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
    if (rc == SQLITE_OK) return {};
    // A prefs table of another shape is a file we cannot read as a store.
    return Fail(rc == SQLITE_ERROR || IsDamageCode(rc) ? Failure::Damaged : Failure::Unavailable, rc, sql);
}

// Reading the schema is the first access: a file that is not a database fails here.
PrefFile::Result PrefFile::CheckContents() {
    Result r;
    std::string text;
    if ((r = PragmaText("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &text)).failure !=
        Failure::None)
        return r;
    // A file without the table passes, as a new, empty one does. Otherwise the probe is only
    // prepared, never stepped: compiling it is enough to show that both columns exist.
    if (text != "0") {
        sqlite3_stmt* probe = nullptr;
        if ((r = Prepare("SELECT key, value FROM prefs WHERE 0", &probe)).failure != Failure::None) return r;
        sqlite3_finalize(probe);
    }
    // quick_check answers with the single row "ok" when it finds nothing, and with descriptions of
    // the problems otherwise. Finding problems is not an SQLite error, so the text has to be
    // compared.
    if ((r = PragmaText("PRAGMA quick_check", &text)).failure != Failure::None) return r;
    if (text != "ok") {
        Result fail{Failure::Damaged, "integrity check failed: " + text};
        Close();
        return fail;
    }
    return {};
}

// The contents are checked before anything is written, so a damaged file is reported without first
// having its journal mode or schema changed. The table must exist before the three statements are
// prepared, since preparing resolves its name and columns.
PrefFile::Result PrefFile::OpenForWriting(const std::string& path) {
    Close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(Failure::Unavailable, rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    Result r;
    if ((r = CheckContents()).failure != Failure::None) return r;
    // SQLite opens a write-protected file read-only without saying so.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        return {Failure::Unavailable, "the file is read-only"};
    }
    std::string text;
    // SQLite answers with the mode now in force and raises no error when it cannot switch, so
    // success shows only in the returned text.
    if ((r = PragmaText("PRAGMA journal_mode=WAL", &text)).failure != Failure::None) return r;
    if (text != "wal") {
        Close();
        return {Failure::Unavailable, "journal mode stays '" + text + "' instead of wal"};
    }
    // FULL makes the WAL commit reach the disk before a write returns.
    if ((r = Exec("PRAGMA synchronous=FULL")).failure != Failure::None) return r;
    if ((r = Exec(SchemaSql)).failure != Failure::None) return r;
    if ((r = Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set_)).failure !=
        Failure::None)
        return r;
    if ((r = Prepare("DELETE FROM prefs WHERE key = ?1", &del_)).failure != Failure::None) return r;
    if ((r = Prepare("DELETE FROM prefs", &delAll_)).failure != Failure::None) return r;
    return {};
}

PrefFile::Result PrefFile::OpenForReading(const std::string& path) {
    Close();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {Failure::Unavailable, "there is no file to read"};
    // A WAL-mode file wants its shared-memory index beside it, which a read-only folder or a full
    // disk may refuse: the index is then built in private memory from the WAL, and where no WAL
    // holds commits the file alone is the whole store.
    const auto walSize = fs::file_size(path + "-wal", ec);
    // A missing log sets the error code, and the size returned then is meaningless, so both are
    // tested.
    const bool walHoldsCommits = !ec && walSize > 0;
    Result r;
    for (const char* query : {"mode=ro", "mode=ro&readonly_shm=1", "immutable=1"}) {
        // An immutable open ignores the WAL, so with commits still in it the read would quietly
        // return old values. Failing is preferred.
        if (walHoldsCommits && std::string(query) == "immutable=1") break;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db_, flags, nullptr);
        if (rc == SQLITE_OK) sqlite3_extended_result_codes(db_, 1);
        r = rc == SQLITE_OK ? CheckContents() : Fail(Failure::Unavailable, rc, "open read-only");
        // Only an unavailable file is worth another mode; success or damage settles the matter.
        // Each failed try has closed its connection, so the next one starts with none.
        if (r.failure != Failure::Unavailable) return r;
    }
    return r;
}

// Oversized keys and texts are skipped and counted, and the rest still load. If a step fails
// midway, the result is false and the output holds the rows read up to then.
bool PrefFile::LoadAll(PrefValues* out, std::size_t maxKeyBytes, std::size_t maxTextBytes, int* oversized,
                       std::string* error) {
    out->clear();
    *oversized = 0;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        // A file without the table yet holds no values.
        if (rc == SQLITE_ERROR) return true;
        *error = Describe(db_, rc);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto keySize = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0));
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (keyText == nullptr) continue;
        if (keySize > maxKeyBytes) {
            ++*oversized;
            continue;
        }
        std::string key(keyText, keySize);
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER:
                (*out)[key] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1));
                break;
            case SQLITE_FLOAT:
                (*out)[key] = sqlite3_column_double(stmt, 1);
                break;
            case SQLITE_TEXT: {
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1));
                if (size > maxTextBytes) {
                    ++*oversized;
                    break;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                (*out)[key] = std::string(text != nullptr ? text : "", size);
                break;
            }
            // Blobs and nulls match no preference type and are dropped without being counted.
            default:
                break;
        }
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) return true;
    *error = Describe(db_, rc);
    return false;
}

// The error text is taken before the reset. The reset makes the statement ready to bind again, and
// clearing drops the old values so that none carries over into the next use.
bool PrefFile::Step(sqlite3_stmt* stmt, std::string* error) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) *error = Describe(db_, rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool PrefFile::Commit(const PrefChanges& changes, std::string* error) {
    if (!writable()) {
        *error = "the file is not open for writing";
        return false;
    }
    // IMMEDIATE takes the write lock at once, so any wait for another writer happens here, before
    // a change has been made.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *error = Describe(db_, rc);
        return false;
    }
    // The wipe runs before the entries, so values set along with it survive: a wipe plus a = 1
    // leaves just a. A null value deletes its key.
    bool ok = !changes.wipe || Step(delAll_, error);
    for (const auto& [key, value] : changes.entries) {
        if (!ok) break;
        sqlite3_stmt* stmt = value != nullptr ? set_ : del_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value != nullptr) {
            if (const auto* i = std::get_if<std::int64_t>(value)) {
                sqlite3_bind_int64(stmt, 2, *i);
            } else if (const auto* d = std::get_if<double>(value)) {
                sqlite3_bind_double(stmt, 2, *d);
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = Step(stmt, error);
    }
    if (ok) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        ok = rc == SQLITE_OK;
        if (!ok) *error = Describe(db_, rc);
    }
    // A failed COMMIT may leave the transaction open; nothing of it may reach the file later.
    if (!ok && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// Returns the new path, or an empty string when the store could not be moved; its journals are
// then left where they are. A taken name gets a counter, as in ".damaged-100" and then
// ".damaged-100-1".
std::string MoveDamagedStoreAside(const std::string& path) {
    std::string target = path + ".damaged-" + std::to_string(UnixSeconds());
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = path + ".damaged-" + std::to_string(UnixSeconds()) + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        LogError("Preference store " + path + " is damaged and could not be moved aside to " + target + ": " +
                 ec.message());
        return "";
    }
    // SQLite looks for journals by the database's name plus suffix, so they must follow the rename
    // to stay usable with the moved file. A kept link is preferred to the journal under its usual
    // name, which is then removed so that a new store at the old path does not meet it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        const std::string kept = path + suffix + KeptJournalSuffix;
        if (fs::exists(kept, ignored)) {
            fs::rename(kept, target + suffix, ignored);
            fs::remove(path + suffix, ignored);
        } else if (fs::exists(path + suffix, ignored)) {
            fs::rename(path + suffix, target + suffix, ignored);
        }
    }
    return target;
}

// Copies the log and leaves the original in place. The returned text is meant for a message; it is
// empty when there is no log or the log has no bytes.
std::string KeepCopyOfStoreLog(const std::string& path) {
    const std::string wal = path + "-wal";
    std::error_code ec;
    if (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0) return "";
    const std::string target = wal + ".damaged-" + std::to_string(UnixSeconds());
    if (fs::copy_file(wal, target, fs::copy_options::skip_existing, ec) && !ec)
        return "a copy of the log is kept at " + target;
    fs::remove(target, ec);
    return "no copy of the log could be kept (" + (ec ? ec.message() : std::string("the copy failed")) + ")";
}

// A hard link is a second name for the same data, so the journal outlives the removal of its usual
// name. It is no snapshot: writes or truncation through either name show in both. Links from an
// earlier run are removed first, since creating one over an existing name fails.
void KeepStoreJournals(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        const std::string kept = path + suffix + KeptJournalSuffix;
        fs::remove(kept, ignored);
        if (fs::exists(path + suffix, ignored)) fs::create_hard_link(path + suffix, kept, ignored);
    }
}

// Drops only the second names; a journal still under its usual name keeps its data. Call it after
// any MoveDamagedStoreAside that needs the links.
void ReleaseStoreJournals(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(path + suffix + KeptJournalSuffix, ignored);
    }
}

}  // namespace hw
