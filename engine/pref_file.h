#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

/// One preference value as the file holds it: SQLite's INTEGER, REAL or TEXT storage class.
using PrefValue = std::variant<std::int64_t, double, std::string>;
using PrefValues = std::unordered_map<std::string, PrefValue>;

/// Changes to write in one transaction: every key first when wipe is set, then each key's new value
/// (nullptr: the key is deleted).
struct PrefChanges {
    bool wipe = false;
    std::vector<std::pair<std::string, const PrefValue*>> entries;
};

// One SQLite connection to a preference store file (WAL mode), opened for writing with every check
// a store file must pass, or read-only where it cannot be written.
class PrefFile {
  public:
    enum class Failure { None, Damaged, Unavailable };
    struct Result {
        Failure failure = Failure::None;
        std::string message;
    };

    PrefFile() = default;
    ~PrefFile() { Close(); }
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;
    PrefFile(PrefFile&& other) noexcept { *this = std::move(other); }
    PrefFile& operator=(PrefFile&& other) noexcept;

    /// Opens (or creates) the file for writing. Everything is read and checked before the first
    /// write, so a file that fails as Damaged keeps the exact bytes it had.
    Result OpenForWriting(const std::string& path);
    /// Opens an existing file without writing to it or its journals.
    Result OpenForReading(const std::string& path);
    void Close();

    bool open() const { return db_ != nullptr; }
    bool writable() const { return open() && set_ != nullptr; }

    /// Reads every value. Values of other storage classes (BLOB, NULL) are left out; so is a key or
    /// a text over its limit, counted in *oversized.
    bool LoadAll(PrefValues* out, std::size_t maxKeyBytes, std::size_t maxTextBytes, int* oversized,
                 std::string* error);
    /// Writes the changes in one transaction; on failure nothing of them is written.
    bool Commit(const PrefChanges& changes, std::string* error);

  private:
    Result Fail(Failure kind, int code, const std::string& what);
    Result Exec(const char* sql);
    Result PragmaText(const char* sql, std::string* out);
    Result Prepare(const char* sql, sqlite3_stmt** stmt);
    Result CheckContents();
    bool Step(sqlite3_stmt* stmt, std::string* error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
};

/// Moves a damaged store file and its journals to one fresh name beside it; the new name, or empty
/// (after a log line) when the file could not be moved.
std::string MoveDamagedStoreAside(const std::string& path);

/// Copies the store's WAL beside it under a fresh name before SQLite opens (and recovers) it;
/// says where, or why no copy was kept, or empty when there is no log to copy.
std::string KeepCopyOfStoreLog(const std::string& path);

// SQLite deletes a WAL it cannot use while it opens the file, so the journals found before opening
// are kept under a second hard link until the file has passed its checks.
constexpr const char* KeptJournalSuffix = ".opening";
void KeepStoreJournals(const std::string& path);
void ReleaseStoreJournals(const std::string& path);

}  // namespace hw
