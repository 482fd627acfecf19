#include "menu/clock_time.h"

#include <cctype>
#include <sstream>

#include "engine/json_reader.h"

namespace highwire {

namespace {

// A custom format turned into the date library's parse format; false for fields it cannot read.
bool TranslateFormat(const std::string& format, std::string* out, bool* endsWithOffset, std::string* error) {
    std::string f;
    *endsWithOffset = false;
    auto run = [&](size_t i) {
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == format[i]) ++n;
        return n;
    };
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        *endsWithOffset = false;
        if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string::npos) {
                *error = "unclosed quote in the date format";
                return false;
            }
            for (size_t k = i + 1; k < close; ++k)
                f += format[k] == '%' ? std::string("%%") : std::string(1, format[k]);
            i = close + 1;
            continue;
        }
        if (c == '\\' && i + 1 < format.size()) {
            f += format[i + 1] == '%' ? std::string("%%") : std::string(1, format[i + 1]);
            i += 2;
            continue;
        }
        const size_t n = run(i);
        const std::string field = format.substr(i, n);
        if (field == "yyyy") {
            f += "%Y";
        } else if (field == "MM") {
            f += "%m";
        } else if (field == "dd") {
            f += "%d";
        } else if (field == "HH") {
            f += "%H";
        } else if (field == "mm") {
            f += "%M";
        } else if (field == "ss") {
            f += "%S";  // reads a following fraction too
            if (i + n + 1 < format.size() && format[i + n] == '.' && format[i + n + 1] == 'f') {
                i += n + 1;
                i += run(i);
                continue;
            }
        } else if (field == "zzz") {
            f += "%Ez";
            *endsWithOffset = true;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            *error = "the date format field \"" + field + "\" is not supported";
            return false;
        } else {
            for (size_t k = 0; k < n; ++k) f += c == '%' ? std::string("%%") : std::string(1, c);
        }
        i += n;
    }
    *out = f;
    return true;
}

std::optional<ClockTime> ParseWith(const std::string& text, const std::string& libraryFormat, bool withOffset,
                                   std::chrono::minutes fallbackOffset) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    date::local_time<Ticks> local{};
    std::chrono::minutes offset = fallbackOffset;
    if (withOffset)
        in >> date::parse(libraryFormat, local, offset);
    else
        in >> date::parse(libraryFormat, local);
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return ClockTime::FromLocal(local, offset);
}

}  // namespace

std::optional<ClockTime> ParseCustom(const std::string& text, const std::string& format, std::string* error) {
    std::string libraryFormat, problem;
    bool endsWithOffset = false;
    if (!TranslateFormat(format, &libraryFormat, &endsWithOffset, &problem)) {
        if (error) *error = problem;
        return std::nullopt;
    }
    std::string input = text;
    // Services that answer in UTC write "Z" where the offset goes.
    if (endsWithOffset && !input.empty() && input.back() == 'Z') input.replace(input.size() - 1, 1, "+00:00");
    auto parsed = ParseWith(input, libraryFormat, true, {});
    if (!parsed && error)
        *error = "\"" + hw::PrintableText(text) + "\" does not match the date format \"" +
                 hw::PrintableText(format) + "\"";
    return parsed;
}

std::string FormatRoundTrip(const ClockTime& time) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const std::chrono::seconds offset = time.offset;
    const std::string abbrev;
    date::to_stream(out, "%FT%T%Ez", time.local(), &abbrev, &offset);
    return out.str();
}

std::optional<ClockTime> ParseRoundTrip(const std::string& text, std::chrono::minutes fallbackOffset) {
    if (!text.empty() && text.back() == 'Z')
        return ParseWith(text.substr(0, text.size() - 1) + "+00:00", "%FT%T%Ez", true, {});
    if (auto withOffset = ParseWith(text, "%FT%T%Ez", true, {})) return withOffset;
    return ParseWith(text, "%FT%T", false, fallbackOffset);
}

std::string FormatLogTime(const ClockTime& time) {
    return date::format("%Y/%m/%d %H:%M:%S", date::floor<std::chrono::seconds>(time.local()));
}

}  // namespace highwire
