#pragma once
#include <string>
#include <vector>

namespace hw {

/// Writes the bytes beside `path` under a fresh name and renames them into place; false with
/// `error` set when any step fails (the fresh file is removed then).
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string* error);

}  // namespace hw
