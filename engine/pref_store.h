#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hw {

// The preference store: int, float and string values by key on SQLite (WAL). Every write is
// committed before it returns. An absent key, or a key holding another type, reads as the default.
// A damaged file is moved aside with a log line and the store starts empty.
//
// Reads come from a copy of every value held in memory, so their cost never depends on what else
// the file holds. Where the file cannot be written (a read-only folder, a full disk) the saved
// values are read from it without writing, changes are kept in memory, and RetrySaving() writes
// them once the file can be written again.
class PrefStore {
  public:
    /// Keys and string values over these sizes are refused.
    static constexpr std::size_t MaxKeyBytes = 1024;
    static constexpr std::size_t MaxStringBytes = 64 * 1024;

    /// Opens (or creates) the store file. An empty path keeps the store in memory by choice.
    explicit PrefStore(const std::string& path);
    /// Makes a last attempt to write changes kept in memory, and logs any it could not.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Writes return false (after a log line) when the value is refused (nothing changes) or was not
    /// committed to the file; an uncommitted value still reads back and waits in memory.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    /// Every key with its value, in key order (a replay takes the store along).
    using Value = std::variant<int, float, std::string>;
    std::vector<std::pair<std::string, Value>> Entries() const;

    /// Why a key or a string value would be refused, or empty when it fits.
    static std::string Refusal(const std::string& key, std::size_t stringBytes = 0);

    /// True while every change is in the file (always for a store kept in memory by choice).
    bool saving() const;
    /// True while the saved values come from a file opened only for reading.
    bool readOnly() const;
    /// Changes waiting in memory for the file.
    std::size_t unsavedChanges() const;
    /// Tries to open the file for writing (if it is not) and to write every change kept in memory;
    /// true when the store is saving again.
    bool RetrySaving();

    const std::string& path() const;
    /// Where a damaged file was moved on open, or empty.
    const std::string& movedAsidePath() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
