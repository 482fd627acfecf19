#pragma once
#include <string>

namespace hw {

/// Looks at the write-ahead log an earlier run left beside an SQLite file (`path`-wal), with its
/// index (`path`-shm), before SQLite opens the file. SQLite drops a WAL it cannot use without a
/// word: an emptied or missing log whose index still lists commits, a damaged header, or frames
/// that stop short of the last commit the index lists. Returns what was lost, as a sentence for
/// the log, or empty when the log is sound, absent with nothing listed, or cannot be judged.
std::string FindWriteAheadLogLoss(const std::string& path);

}  // namespace hw
