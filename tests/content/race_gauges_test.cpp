/*
 * Checks by content, not by pointer, that places 1 to 3 become capital ordinals.
 */
#include <gtest/gtest.h>

#include "content/race_gauges.h"

namespace highwire {
namespace {

TEST(RaceGauges, PlacesReadAsOrdinals) {
    EXPECT_STREQ(RaceGauges::Ordinal(1), "1ST");
    EXPECT_STREQ(RaceGauges::Ordinal(2), "2ND");
    EXPECT_STREQ(RaceGauges::Ordinal(3), "3RD");
}

}  // namespace
}  // namespace highwire
