/*
 * Checks that a map keyed by type keeps each value at one address while other types are added, and
 * that replacing a value writes into that same place.
 */
#include "engine/type_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <int N>
struct Kind {};

// Enough types that the map rehashes and the numbers' table grows while earlier values are held.
template <int... N>
void SetMany(hw::TypeMap<std::string>& map, std::integer_sequence<int, N...>) {
    (map.Set<Kind<N>>("kind " + std::to_string(N)), ...);
}

TEST(TypeMap, EachTypeFindsItsOwnValueThroughGrowthAndReplacement) {
    hw::TypeMap<std::string> map;
    EXPECT_EQ(map.Find<int>(), nullptr);
    map.Set<int>("int");
    // This pointer is kept across 64 further insertions and a second Set of int, so the later
    // comparisons catch a value that was moved or allocated anew.
    const std::string* held = map.Find<int>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(map.Find<float>(), nullptr) << "a type never set";
    SetMany(map, std::make_integer_sequence<int, 64>{});
    EXPECT_EQ(map.Find<int>(), held) << "values stay where they are";
    EXPECT_EQ(*map.Find<Kind<0>>(), "kind 0");
    EXPECT_EQ(*map.Find<Kind<63>>(), "kind 63");
    map.Set<int>("int again");
    EXPECT_EQ(map.Find<int>(), held);
    EXPECT_EQ(*held, "int again");
    map.clear();
    EXPECT_EQ(map.Find<int>(), nullptr);
    EXPECT_EQ(map.Find<Kind<5>>(), nullptr);
}

}  // namespace
