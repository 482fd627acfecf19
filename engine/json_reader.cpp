/*
 * Reads JSON under size and depth limits and reports failure through a return value and message.
 * ReadJsonFile checks the file and its size, then hands the text to ParseJson, which measures
 * nesting before the parser runs. Error messages are sentence endings such as "is malformed", so
 * the caller puts the subject in front.
 */
#include "engine/json_reader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace hw {

namespace {

// The deepest nesting of arrays and objects, outside strings; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // Brackets inside strings don't count: [{"a":"]]"}] has depth 2. An escaped quote doesn't end
    // a string, hence the escaped flag.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // A stray closer can take this below zero, but the parser rejects such text at that
            // closer.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxLength) {
    std::string out;
    // Unsigned, so bytes from 0x80 up don't turn negative and print as exactly two hex digits.
    for (const unsigned char c : text) {
        // Checked before each byte, so the result can run over: at a limit of 200, 199 characters
        // plus a four-character escape plus the dots make 206.
        if (out.size() >= maxLength) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<nlohmann::json> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes)
        return fail("is " + std::to_string(text.size()) + " bytes, over the limit of " +
                    std::to_string(limits.maxBytes));
    // The limit itself is allowed: with maxDepth 64, 64 levels pass and the 65th is refused.
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return fail("nests deeper than " + std::to_string(limits.maxDepth) + " levels");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // nlohmann's text names the line, the column and the token, raw bytes included.
        return fail("is malformed: " + PrintableText(e.what()));
    }
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const JsonLimits& limits,
                                           std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<nlohmann::json> {
        if (error) *error = message;
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("is missing or not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot be read: " + ec.message());
    // Refuses before reading anything into memory; ParseJson checks the length again, which covers
    // a file that grew meanwhile.
    if (size > limits.maxBytes)
        return fail("is " + std::to_string(size) + " bytes, over the limit of " +
                    std::to_string(limits.maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot be read");
    return ParseJson(text, limits, error);
}

std::string DumpJson(const nlohmann::json& value, int indent) {
    // The false keeps valid non-ASCII text as UTF-8 instead of escaping it.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hw
