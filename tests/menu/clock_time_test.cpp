/*
 * Checks reading and writing of times that carry a UTC offset: custom format patterns, the exact
 * round trip text used for saving, and the shorter log form. Tables pair each text with the
 * expected time or with failure, and the expected times are built from wall clock parts by one
 * helper.
 */
#include "menu/clock_time.h"

#include <gtest/gtest.h>

namespace {

using highwire::ClockTime;
using namespace std::chrono;

// The parts are local wall clock time and the offset is in minutes east of UTC, so -330 stands for
// -05:30.
ClockTime Local(int y, unsigned mo, unsigned d, int h, int mi, int s, int offsetMinutes) {
    const auto day = date::local_days(date::year(y) / mo / d);
    return ClockTime::FromLocal(day + hours(h) + minutes(mi) + seconds(s), minutes(offsetMinutes));
}

TEST(ClockTime, WorldClockFormatReadsTheServiceText) {
    // The quoted T is literal text, and zzz takes an offset such as +01:00 or the letter Z for
    // zero.
    const std::string fmt = "yyyy-MM-dd'T'HH:mmzzz";
    struct Case {
        const char* text;
        bool ok;
        ClockTime expected;
    };
    // In failing rows the third value is a placeholder and is not compared.
    const Case cases[] = {
        {"2026-12-24T20:15+01:00", true, Local(2026, 12, 24, 20, 15, 0, 60)},
        {"2026-12-24T20:15-05:30", true, Local(2026, 12, 24, 20, 15, 0, -330)},
        {"2026-12-24T19:15Z", true, Local(2026, 12, 24, 19, 15, 0, 0)},
        {"2026-12-24T20:15", false, {}},            // no offset
        {"2026-12-24 20:15+01:00", false, {}},      // no T
        {"2026-12-24T20:15+01:00junk", false, {}},  // the whole text must match
        {"24/12/2026 20:15", false, {}},
        {"2026-13-24T20:15+01:00", false, {}},
        {"-026-12-25T01:15Z", false, {}},  // a year before 1 would not write back
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto parsed = highwire::ParseCustom(c.text, fmt, &error);
        ASSERT_EQ(parsed.has_value(), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(*parsed, c.expected);
        } else {
            EXPECT_NE(error.find("does not match"), std::string::npos) << error;
        }
    }
    // The same instant in two offsets is the same time for the calendar.
    EXPECT_EQ(*highwire::ParseCustom("2026-12-24T20:15+01:00", fmt) -
                  *highwire::ParseCustom("2026-12-24T19:15Z", fmt),
              highwire::Ticks::zero());
}

TEST(ClockTime, OtherFormatsAndUnsupportedFields) {
    auto withSeconds = highwire::ParseCustom("24.12.2026 20:15:42", "dd.MM.yyyy HH:mm:ss");
    ASSERT_TRUE(withSeconds);
    // A pattern without an offset field gives a time at offset 0.
    EXPECT_EQ(*withSeconds, Local(2026, 12, 24, 20, 15, 42, 0));
    std::string error;
    // Month names are not supported; the error has to name the field that could not be read.
    EXPECT_FALSE(highwire::ParseCustom("Dec 24 2026", "MMM dd yyyy", &error));
    EXPECT_NE(error.find("MMM"), std::string::npos) << error;
}

TEST(ClockTime, RoundTripFormatWritesAndReadsExactly) {
    const ClockTime t = Local(2026, 12, 24, 20, 15, 0, 60);
    EXPECT_EQ(highwire::FormatRoundTrip(t), "2026-12-24T20:15:00.0000000+01:00");
    // The seven decimals are ticks of 100 nanoseconds, so 1234567 ticks appear digit for digit as
    // .1234567.
    EXPECT_EQ(highwire::FormatRoundTrip(Local(2026, 1, 2, 3, 4, 5, -480) + highwire::Ticks(1234567)),
              "2026-01-02T03:04:05.1234567-08:00");
    // Offset zero is written as +00:00, though reading accepts Z as well.
    EXPECT_EQ(highwire::FormatRoundTrip(Local(2026, 6, 1, 0, 0, 0, 0)), "2026-06-01T00:00:00.0000000+00:00");

    struct Case {
        const char* text;
        bool ok;
        ClockTime expected;
    };
    const Case cases[] = {
        {"2026-12-24T20:15:00.0000000+01:00", true, t},
        {"2026-12-24T19:15:00.0000000Z", true, Local(2026, 12, 24, 19, 15, 0, 0)},
        {"2026-12-24T20:15:00.0000000", true,
         Local(2026, 12, 24, 20, 15, 0, 120)},  // takes the fallback offset
        {"2026-12-24T20:15:00.1234567+01:00", true, t + highwire::Ticks(1234567)},
        {"yesterday", false, {}},
        {"2026-12-24T20:15:00.0000000+01:00 ", false, {}},
        // A field that fails before the seconds: the library would convert seconds it never read.
        {"9999-12-31T23:h9:59.9999999-23:59", false, {}},
        {"2026-12-24T20:15:x0.0000000+01:00", false, {}},
        {"2026-12-24T20:15:00.+01:00", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The fallback of 120 minutes applies only to text without an offset; the other valid rows
        // keep the one they state.
        auto parsed = highwire::ParseRoundTrip(c.text, minutes(120));
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*parsed, c.expected);
        }
    }
    // The offsets 345 and -720 are +05:45 and -12:00, covering one that is not a whole hour and
    // one far west.
    for (const ClockTime& x : {t, Local(1999, 2, 28, 23, 59, 59, 345), Local(2030, 7, 7, 7, 7, 7, -720)})
        EXPECT_EQ(highwire::ParseRoundTrip(highwire::FormatRoundTrip(x)), x);
}

TEST(ClockTime, LogTimeShowsTheWallClock) {
    // The added ticks are one short of a full second, and the output still ends in 09: fractions
    // are cut off, not rounded, and the offset is not shown.
    EXPECT_EQ(highwire::FormatLogTime(Local(2026, 12, 4, 8, 5, 9, 60) + highwire::Ticks(9999999)),
              "2026/12/04 08:05:09");
}

}  // namespace
