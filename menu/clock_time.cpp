/*
 * Converts between date texts and ClockTime by way of the date library. ParseCustom has
 * TranslateFormat rewrite its format into the library's percent codes, while ParseRoundTrip uses
 * fixed ones; both then go through ParseWith, which lets HasTheShapeOf check the text before the
 * library reads it. Text that does not fit comes back as nullopt. ParseWith and FormatRoundTrip
 * set the classic locale, so regional settings do not change what they read or write.
 */
#include "menu/clock_time.h"

#include <cctype>
#include <sstream>
#include <string_view>
#include <utility>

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
    // Works through runs of equal characters: "yyyy-MM-dd'T'HH:mmzzz" becomes "%Y-%m-%dT%H:%M%Ez".
    // Each step clears endsWithOffset and only zzz sets it, so it ends up true just when zzz comes
    // last.
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        *endsWithOffset = false;
        if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string::npos) {
                *error = "unclosed quote in the date format";
                return false;
            }
            // A percent sign in a literal is doubled, as a single one would start a field.
            for (size_t k = i + 1; k < close; ++k)
                f += format[k] == '%' ? std::string("%%") : std::string(1, format[k]);
            i = close + 1;
            continue;
        }
        // The character after a backslash is taken literally, even a letter or a quote. A
        // backslash that ends the format stands for itself.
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
            // Skips the dot and the whole run of f, since %S covers them: for "ss.fff", i first
            // moves by 3 to the first f, then by 3 past the last. Left in place, the f's would be
            // refused as an unknown field.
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
            // The run length has to match too, so "M" and "yy" end here. Copied as literals they
            // would only make every text fail, without saying why.
            return false;
        } else {
            for (size_t k = 0; k < n; ++k) f += c == '%' ? std::string("%%") : std::string(1, c);
        }
        i += n;
    }
    *out = f;
    return true;
}

// date::parse converts the seconds it read even when an earlier field failed, from a long double it
// never set (undefined behaviour): a text goes to it only when each field has the digits it asks for.
bool HasTheShapeOf(std::string_view text, std::string format) {
    // Expands the shorthands so that the loop below meets single fields only. The inserted text
    // contains neither shorthand, so searching again from the same place comes to an end.
    for (const auto& [shorthand, full] : {std::pair{"%F", "%Y-%m-%d"}, std::pair{"%T", "%H:%M:%S"}})
        for (size_t at = format.find(shorthand); at != std::string::npos; at = format.find(shorthand, at))
            format.replace(at, 2, full);
    size_t t = 0;
    auto digits = [&](size_t min, size_t max) {
        // Takes as many digits as it can up to max and leaves the rest: in "20261-" the year takes
        // 2026, and the 1 then fails against the dash.
        size_t n = 0;
        while (t < text.size() && n < max && std::isdigit(static_cast<unsigned char>(text[t]))) ++t, ++n;
        return n >= min;
    };
    auto literal = [&](char c) { return t < text.size() && text[t] == c ? (++t, true) : false; };
    auto sign = [&] { return literal('+') || literal('-'); };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            if (!literal(format[i])) return false;
            continue;
        }
        // Seconds may carry a dot with one to seven digits. An offset needs a sign, and a colon in
        // it needs two digits after it: "+1" and "+01:00" pass, "+01:0" does not.
        const char field = format[++i];
        bool ok = true;
        if (field == '%')
            ok = literal('%');
        else if (field == 'Y')
            ok = digits(1, 4);  // no sign: a year before 1 is no clock's answer, and would not write back
        else if (field == 'm' || field == 'd' || field == 'H' || field == 'M')
            ok = digits(1, 2);
        else if (field == 'S')
            ok = digits(1, 2) && (!literal('.') || digits(1, 7));
        else if (field == 'E' && i + 1 < format.size() && format[i + 1] == 'z')
            ok = format[++i] == 'z' && sign() && digits(1, 2) && (!literal(':') || digits(2, 2));
        else
            return true;  // a field not checked here: the library's own reading decides
        if (!ok) return false;
    }
    // Text left over is no failure here; ParseWith refuses it by testing for the end of the
    // stream.
    return true;
}

std::optional<ClockTime> ParseWith(const std::string& text, const std::string& libraryFormat, bool withOffset,
                                   std::chrono::minutes fallbackOffset) {
    if (!HasTheShapeOf(text, libraryFormat)) return std::nullopt;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    date::local_time<Ticks> local{};
    std::chrono::minutes offset = fallbackOffset;
    if (withOffset)
        in >> date::parse(libraryFormat, local, offset);
    else
        in >> date::parse(libraryFormat, local);
    // Without the peek, a text with extra characters after a valid date would be accepted.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    // The digits read are wall-clock time, so FromLocal subtracts the offset: 20:15 at +01:00 is
    // stored as 19:15 UTC.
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
    // The library takes the offset as a pointer to seconds, while ClockTime holds minutes. It only
    // labels the digits, which is why time.local() has to supply them already shifted.
    const std::chrono::seconds offset = time.offset;
    const std::string abbrev;
    date::to_stream(out, "%FT%T%Ez", time.local(), &abbrev, &offset);
    return out.str();
}

std::optional<ClockTime> ParseRoundTrip(const std::string& text, std::chrono::minutes fallbackOffset) {
    // HasTheShapeOf insists on a sign where the offset goes, so "Z" is rewritten as "+00:00"
    // first.
    if (!text.empty() && text.back() == 'Z')
        return ParseWith(text.substr(0, text.size() - 1) + "+00:00", "%FT%T%Ez", true, {});
    // A text without an offset fails this attempt at the missing sign and is read again with the
    // fallback: "2026-12-24T20:15:00" with 60 minutes is 19:15 UTC. A malformed offset fails both,
    // as the second attempt leaves it unread.
    if (auto withOffset = ParseWith(text, "%FT%T%Ez", true, {})) return withOffset;
    return ParseWith(text, "%FT%T", false, fallbackOffset);
}

std::string FormatLogTime(const ClockTime& time) {
    // Floored to whole seconds, because %S would otherwise print the seven fraction digits as
    // well.
    return date::format("%Y/%m/%d %H:%M:%S", date::floor<std::chrono::seconds>(time.local()));
}

}  // namespace highwire
