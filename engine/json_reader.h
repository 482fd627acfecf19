#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hw {

// Limits for JSON we did not write in this process: a remote answer, a file in the data folder, a
// protocol line, a content file an author may have broken. Deeper nesting than maxDepth is refused
// before parsing, so no later recursive walk (dump, copy, compare) can run out of stack.
struct JsonLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 64;
};

/// Parses text within the limits. On any failure (malformed, too big, too deep, a number out of
/// range) returns nullopt and sets `error` to a readable line that never carries raw input bytes.
std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits, std::string* error);

/// Reads and parses a regular file within the limits; a missing file, a folder, an unreadable or
/// oversized file is an error like a malformed one.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const JsonLimits& limits,
                                           std::string* error);

/// Serialises without ever throwing: invalid UTF-8 in strings is replaced.
std::string DumpJson(const nlohmann::json& value, int indent = -1);

/// Text safe to quote in a log line or a JSON answer: bytes outside printable ASCII as \xNN.
std::string PrintableText(std::string_view text, std::size_t maxLength = 200);

}  // namespace hw
