#pragma once
#include <memory>
#include <string>

namespace hw {

// The preference store: int, float and string values by key on SQLite (WAL). Every write is
// committed before it returns. An absent key, or a key holding another type, reads as the default.
// A damaged file is moved aside with a log line and the store starts empty.
class PrefStore {
  public:
    /// Opens (or creates) the store file. An empty path keeps the store in memory.
    explicit PrefStore(const std::string& path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Writes return false (after a log line) when the store could not commit them.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    const std::string& path() const;
    /// Where a damaged file was moved on open, or empty.
    const std::string& movedAsidePath() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hw
