/*
 * Answers preference reads from a map in memory and writes each change through to a SQLite file. A
 * change updates the map, marks its key dirty and calls Flush, which commits every marked key in
 * one transaction and clears the marks only on success. When the file cannot be written, the marks
 * pile up and Retry opens the file afresh, lays the marked changes over what it then holds,
 * commits, and swaps the new connection and map in. An empty path turns the file side off, so
 * writes succeed at once and nothing is left pending.
 */
#include "engine/pref_store.h"

#include <algorithm>

#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/pref_file.h"
#include "engine/wal_check.h"

namespace hw {

namespace fs = std::filesystem;

// The values map is what reads see, while dirty and wipe describe how the file differs from it. A
// dirty key found in values is to be written; a dirty key missing from values is to be deleted.
struct PrefStore::Impl {
    std::string path;
    std::string movedAside;
    PrefFile file;                // open only for writing
    PrefValues values;            // every value, as reads see it
    std::set<std::string> dirty;  // keys changed since the file last took them
    bool wipe = false;            // every key in the file is to go before the dirty ones are written
    bool failing = false;         // the last commit failed; said once in the log
    bool readFromFile = false;    // the values were read from a file that could not be written

    bool memoryOnly() const { return path.empty(); }
    bool saving() const { return memoryOnly() || (file.writable() && dirty.empty() && !wipe); }

    // Builds the commit from the marks. With dirty {a, b} and values {a: 1}, the entries are (a,
    // pointer to 1) and (b, nullptr), so b is deleted. The pointers lead into values, so the
    // result must be used before those entries are changed or erased.
    PrefChanges Changes() const {
        PrefChanges changes;
        changes.wipe = wipe;
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            changes.entries.emplace_back(key, it != values.end() ? &it->second : nullptr);
        }
        return changes;
    }

    bool Load(PrefFile& from, PrefValues* into) {
        std::string error;
        int oversized = 0;
        if (!from.LoadAll(into, MaxKeyBytes, MaxStringBytes, &oversized, &error)) {
            LogError("Preference store " + path + " could not be read: " + error);
            return false;
        }
        if (oversized > 0)
            LogError("Preference store " + path + " holds " + std::to_string(oversized) +
                     " key(s) or text(s) over the size limit; they stay in the file but read as absent");
        return true;
    }

    // Opens the file for writing, moving a damaged one aside for a fresh store.
    PrefFile::Result OpenWritable(PrefFile& into) {
        // The error code is not examined; the result comes from the open below.
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        // The kept journals span both open attempts and the move aside, and are released once the
        // last attempt is over, whatever its result.
        KeepStoreJournals(path);
        PrefFile::Result r = into.OpenForWriting(path);
        // Only damage leads to a fresh store. A file that is merely unavailable stays where it is,
        // and so does a damaged one that could not be moved, in which case the first result is
        // returned.
        if (r.failure == PrefFile::Failure::Damaged) {
            std::string target = MoveDamagedStoreAside(path);
            if (!target.empty()) {
                movedAside = target;
                LogError("Preference store " + path + " is damaged (" + r.message + "); moved it to " +
                         target + " and starting with an empty store");
                r = into.OpenForWriting(path);
            }
        }
        ReleaseStoreJournals(path);
        return r;
    }

    // Tries three states in turn: writable with values loaded, read-only with values loaded, and
    // empty with changes held in memory. In the last two, file is not open, so Flush returns false
    // until Retry succeeds.
    void Open() {
        if (memoryOnly()) return;
        // Before SQLite opens the file and recovers its WAL, or drops it without a word.
        if (const std::string loss = FindWriteAheadLogLoss(path); !loss.empty()) {
            const std::string copy = KeepCopyOfStoreLog(path);
            LogError("Preference store " + path + ": " + loss + (copy.empty() ? "" : "; " + copy));
        }
        PrefFile::Result r = OpenWritable(file);
        if (r.failure == PrefFile::Failure::None) {
            if (Load(file, &values)) return;
            // Closing makes writable() false. Otherwise later changes would be committed to a file
            // whose values memory does not show.
            file.Close();
            r.message = "its values could not be read";
        }
        // Show what the file holds even when it cannot be written; changes wait in memory.
        PrefFile reader;
        PrefFile::Result read = reader.OpenForReading(path);
        if (read.failure == PrefFile::Failure::None && Load(reader, &values)) {
            // Memory holds every value now; the reader would only stand in the way of a writer
            // (connections in one process share the file's index, opened read-only by the reader).
            readFromFile = true;
            LogError("Preference store " + path + " cannot be opened for writing (" + r.message +
                     "); showing its saved values read-only and keeping changes in memory until it can be "
                     "written");
            return;
        }
        LogError("Preference store " + path + " cannot be opened (" + r.message +
                 "; reading: " + read.message +
                 "); starting without saved values and keeping changes in memory until it can be written");
    }

    // Writes what memory holds if the file is open for writing; logs the moment saving stops.
    bool Flush() {
        // With no file there is nothing to wait for, so the marks are dropped and do not build up.
        if (memoryOnly()) {
            dirty.clear();
            wipe = false;
            return true;
        }
        if (!file.writable()) return false;
        std::string error;
        // A failed commit leaves dirty and wipe as they were, so the next one carries the older
        // changes too. If setting a fails and setting b then succeeds, that second commit writes
        // both.
        if (!file.Commit(Changes(), &error)) {
            if (!failing)
                LogError("Preference store " + path + " could not write (" + error +
                         "); keeping changes in memory until it can be written");
            failing = true;
            return false;
        }
        // Logged before the marks are cleared, because the message counts them.
        if (failing)
            LogInfo("Preference store " + path + " is saved again (" + std::to_string(dirty.size()) +
                    " change(s) written)");
        failing = false;
        dirty.clear();
        wipe = false;
        return true;
    }

    // Does nothing when all is saved, and just flushes when the file is already open for writing.
    // Otherwise it works on a local connection and a local map, so a failure at any step leaves
    // values and the marks untouched for another try.
    bool Retry() {
        if (saving()) return true;
        if (file.writable()) return Flush();
        PrefFile fresh;
        if (OpenWritable(fresh).failure != PrefFile::Failure::None) return false;
        // What the file holds now, with every change made in memory on top.
        PrefValues merged;
        // A pending wipe removes the file's values anyway, so merging then starts from an empty
        // map.
        if (!wipe && !Load(fresh, &merged)) return false;
        // If the file holds {a: 1, b: 2} and memory has set a to 5 and deleted b, merged becomes
        // {a: 5}. Unmarked keys keep the file's value, even where memory held an older one.
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            if (it != values.end())
                merged[key] = it->second;
            else
                merged.erase(key);
        }
        std::string error;
        // Changes() points into values, so values may be replaced only after this commit.
        if (!fresh.Commit(Changes(), &error)) return false;
        LogInfo("Preference store " + path + " can be written again (" + std::to_string(dirty.size()) +
                " change(s) written)");
        file = std::move(fresh);
        readFromFile = false;
        values = std::move(merged);
        dirty.clear();
        wipe = false;
        return true;
    }

    // Checks the limits before touching anything, so a refused write leaves the old value in
    // place. Numbers count as 0 bytes, which leaves only their key to be checked.
    bool Write(const std::string& key, PrefValue value) {
        const std::size_t bytes =
            std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 0;
        if (const std::string refusal = Refusal(key, bytes); !refusal.empty()) {
            LogError("Preference store refused a write: " + refusal);
            return false;
        }
        // The map and the mark must both be set before Flush, which builds the commit from them.
        values[key] = std::move(value);
        dirty.insert(key);
        return Flush();
    }

    // Returns null for an absent key. The typed getters hand that straight to std::get_if, which
    // yields null for a null pointer as well as for another type, so both cases end in the
    // default.
    const PrefValue* Find(const std::string& key) const {
        auto it = values.find(key);
        return it != values.end() ? &it->second : nullptr;
    }
};

PrefStore::PrefStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

// Gives pending changes one last try, then logs the keys that are lost.
PrefStore::~PrefStore() {
    if (impl_->saving() || impl_->Retry()) return;
    std::string keys;
    for (const std::string& key : impl_->dirty) {
        // The length is tested before a key is added, so the list can run past 200 bytes by the
        // last key.
        if (keys.size() > 200) {
            keys += ", ...";
            break;
        }
        keys += (keys.empty() ? "'" : ", '") + key + "'";
    }
    LogError(
        "Preference store " + impl_->path + " could not be written before closing; lost the changes to " +
        (impl_->wipe ? std::string("every key (all deleted)") + (keys.empty() ? "" : ", then ") : "") + keys);
}

int PrefStore::GetInt(const std::string& key, int defaultValue) const {
    const auto* v = std::get_if<std::int64_t>(impl_->Find(key));
    // The file can hold 64-bit integers. A stored 3000000000 reads as the default here, although
    // HasKey reports the key as present.
    if (v == nullptr || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*v);
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    const auto* v = std::get_if<double>(impl_->Find(key));
    return v != nullptr ? static_cast<float>(*v) : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto* v = std::get_if<std::string>(impl_->Find(key));
    return v != nullptr ? *v : defaultValue;
}

bool PrefStore::SetInt(const std::string& key, int value) {
    return impl_->Write(key, static_cast<std::int64_t>(value));
}

bool PrefStore::SetFloat(const std::string& key, float value) {
    return impl_->Write(key, static_cast<double>(value));
}

bool PrefStore::SetString(const std::string& key, const std::string& value) {
    return impl_->Write(key, value);
}

bool PrefStore::HasKey(const std::string& key) const {
    return impl_->Find(key) != nullptr;
}

bool PrefStore::DeleteKey(const std::string& key) {
    impl_->values.erase(key);
    // The key is marked even if memory lacks it, since the file may hold it as a value that was
    // left out on loading.
    impl_->dirty.insert(key);
    return impl_->Flush();
}

bool PrefStore::DeleteAll() {
    impl_->values.clear();
    // Earlier marks are covered by the wipe. Keys set afterwards are marked again and written
    // after it in the same commit.
    impl_->dirty.clear();
    impl_->wipe = true;
    return impl_->Flush();
}

std::string PrefStore::Refusal(const std::string& key, std::size_t stringBytes) {
    // Limits are inclusive and count bytes, not characters: a key of 1024 bytes passes and one of
    // 1025 is refused.
    if (key.size() > MaxKeyBytes)
        return "a key of " + std::to_string(key.size()) + " bytes is over the limit of " +
               std::to_string(MaxKeyBytes);
    if (stringBytes > MaxStringBytes)
        return "a text of " + std::to_string(stringBytes) + " bytes is over the limit of " +
               std::to_string(MaxStringBytes);
    return "";
}

bool PrefStore::saving() const {
    return impl_->saving();
}

bool PrefStore::readOnly() const {
    return impl_->readFromFile;
}

std::size_t PrefStore::unsavedChanges() const {
    if (impl_->memoryOnly()) return 0;
    // A pending wipe counts as one change, so a wipe followed by two new keys gives 3.
    return impl_->dirty.size() + (impl_->wipe ? 1 : 0);
}

bool PrefStore::RetrySaving() {
    return impl_->Retry();
}

std::vector<std::pair<std::string, PrefStore::Value>> PrefStore::Entries() const {
    std::vector<std::pair<std::string, Value>> out;
    for (const auto& [key, value] : impl_->values) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            // An integer outside int is left out, matching GetInt, which would not return it
            // either.
            if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
                out.emplace_back(key, static_cast<int>(*i));
        } else if (const auto* d = std::get_if<double>(&value)) {
            out.emplace_back(key, static_cast<float>(*d));
        } else {
            out.emplace_back(key, std::get<std::string>(value));
        }
    }
    // The map has no order of its own, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

const std::string& PrefStore::path() const {
    return impl_->path;
}

const std::string& PrefStore::movedAsidePath() const {
    return impl_->movedAside;
}

}  // namespace hw
