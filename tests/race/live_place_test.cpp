/*
 * Checks the live place worked out from one car's distance, the other cars' distances and which of
 * those have finished.
 */
#include <gtest/gtest.h>

#include <vector>

#include "race/live_place.h"

namespace highwire {
namespace {

TEST(LivePlace, CarsAcrossTheLineAndCarsFurtherAlongAreAhead) {
    struct Case {
        const char* what;
        float mine;
        std::vector<float> others;
        std::vector<bool> finished;
        int place;
    };
    // The place is one plus the number of cars ahead: at 200 against 250 and 120, with none
    // finished, just the car at 250 is ahead, so 2.
    const Case cases[] = {
        {"leading", 300, {250, 120}, {false, false}, 1},
        {"between", 200, {250, 120}, {false, false}, 2},
        {"last", 100, {250, 120}, {false, false}, 3},
        {"level with a car is not behind it", 250, {250, 120}, {false, false}, 1},
        {"a car across the line is ahead wherever it stands now", 400, {10, 120}, {true, false}, 2},
        {"both across", 400, {10, 20}, {true, true}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LivePlace::PlaceAmong(c.mine, c.others, c.finished), c.place) << c.what;
}

}  // namespace
}  // namespace highwire
