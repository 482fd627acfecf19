#pragma once
#include <string>
#include <vector>

namespace hw {

/// Writes the bytes beside `path` under a fresh name and renames them into place; false with
/// `error` set when any step fails (the fresh file is removed then). `durable` waits for the disk
/// before the rename, so not even a power cut leaves an empty file at `path`.
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error,
                         bool durable = true);

}  // namespace hw
