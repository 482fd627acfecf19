/*
 * Feeds the shipped cars.json to CarCatalog::FromJson, first as it is and then damaged in memory,
 * and checks the catalog that comes back together with the list of problems. The rule under test
 * is that bad input still yields ten cars whose prices rise from zero, with a message naming what
 * was replaced. The file on disk is only read, and it is parsed anew for each damaged case so that
 * one case cannot affect the next.
 */
#include "content/cars/car_catalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "content/content_files.h"

namespace highwire {
namespace {

using nlohmann::json;

// Each call returns a new document that the caller may change. If the file cannot be opened, the
// parse throws and the test fails there.
json ShippedCars() {
    std::ifstream in(highwire::DefaultContentFolder() + "/cars.json");
    return json::parse(in);
}

// Both texts must occur in the same message; finding them in two different ones does not count.
bool Mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
    for (const auto& p : problems)
        if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
}

TEST(CarCatalog, TheShippedTenCarsReadCleanlyWithPricesRisingFromZeroAndDistinctStats) {
    std::vector<std::string> problems;
    const CarCatalog catalog = CarCatalog::FromJson(ShippedCars(), &problems);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(catalog.size(), CarCatalog::CarCount);
    EXPECT_EQ(catalog.car(0).price, 0);
    std::set<std::string> names;
    // The four values are compared as a whole: two cars may share a top speed as long as another
    // value differs. A set drops duplicates, so ten entries mean ten distinct cars.
    std::set<std::tuple<float, float, float, float>> stats;
    std::set<float> masses;
    for (int i = 0; i < catalog.size(); ++i) {
        const CarData& c = catalog.car(i);
        if (i > 0) {
            EXPECT_GT(c.price, catalog.car(i - 1).price) << c.name;
        }
        names.insert(c.name);
        stats.insert({c.stats.topSpeed, c.stats.acceleration, c.stats.handling, c.stats.nitroPower});
        masses.insert(c.stats.mass);
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(stats.size(), 10u);
    EXPECT_EQ(masses.size(), 10u);
    // The last car outruns the first.
    EXPECT_GT(catalog.car(9).stats.topSpeed, catalog.car(0).stats.topSpeed);
}

TEST(CarCatalog, EachDamagedValueIsReportedWithItsCarAndFieldAndReplacedBySomethingSafe) {
    // One change to the document, the field the message must name, and a test of the value that
    // took its place.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        std::string field;
        std::function<bool(const CarCatalog&)> safe;
    };
    // 2147483647 is the largest int, which leaves no higher price for the cars after it, so car 1
    // falls back to 1000. The last car has no successor to stay below and gets the price before it
    // plus 1000.
    const Case cases[] = {
        {"speed as text", [](json& d) { d["cars"][3]["stats"]["speed"] = "fast"; }, "stats.speed",
         [](const CarCatalog& c) { return c.car(3).stats.topSpeed >= 10 && c.car(3).stats.topSpeed <= 120; }},
        {"mass out of range", [](json& d) { d["cars"][2]["stats"]["mass"] = -5; }, "stats.mass",
         [](const CarCatalog& c) { return c.car(2).stats.mass == 300; }},
        {"missing handling", [](json& d) { d["cars"][5]["stats"].erase("handling"); }, "stats.handling",
         [](const CarCatalog& c) { return c.car(5).stats.handling > 0; }},
        {"falling price", [](json& d) { d["cars"][4]["price"] = 100; }, "price",
         [](const CarCatalog& c) {
             // The replacement has to fit between both neighbours, so the next car is checked as
             // well as the previous one.
             return c.car(4).price > c.car(3).price && c.car(5).price > c.car(4).price;
         }},
        {"a price at the top of an int", [](json& d) { d["cars"][1]["price"] = 2147483647; }, "price",
         [](const CarCatalog& c) { return c.car(1).price == 1000 && c.car(2).price > c.car(1).price; }},
        {"a price past 32 bits", [](json& d) { d["cars"][4]["price"] = 4294967296LL; }, "price",
         [](const CarCatalog& c) {
             // The price given is 2^32, which would become 0 if it were cut down to 32 bits.
             return c.car(4).price > c.car(3).price && c.car(5).price > c.car(4).price;
         }},
        {"a price past 64 bits", [](json& d) { d["cars"][9]["price"] = 18446744073709551615ULL; }, "price",
         [](const CarCatalog& c) { return c.car(9).price == c.car(8).price + 1000; }},
        {"first car not free", [](json& d) { d["cars"][0]["price"] = 900; }, "price",
         [](const CarCatalog& c) { return c.car(0).price == 0; }},
        {"bad colour", [](json& d) { d["cars"][1]["looks"]["body"] = "red"; }, "looks.body",
         [](const CarCatalog& c) { return c.car(1).looks.body.a == 1.0f; }},
        {"unknown style", [](json& d) { d["cars"][6]["looks"]["style"] = "tank"; }, "looks.style",
         [](const CarCatalog& c) { return c.car(6).looks.style == CarStyle::Hatch; }},
        {"wheels longer than the car", [](json& d) { d["cars"][7]["chassis"]["wheelBase"] = 3.9; },
         "chassis.wheelBase",
         [](const CarCatalog& c) { return c.car(7).wheelBase <= c.car(7).looks.length - 0.6f + 1e-4f; }},
    };
    for (const Case& c : cases) {
        json doc = ShippedCars();
        c.damage(doc);
        std::vector<std::string> problems;
        const CarCatalog catalog = CarCatalog::FromJson(doc, &problems);
        // Exactly one message: repairing a value must not make its neighbours look wrong too. It
        // also guards the reads of problems[0], and a failure here ends the test with the
        // remaining cases not run.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        // The quotes are part of the search, so a longer field name that merely contains this one
        // does not match.
        EXPECT_NE(problems[0].find("\"" + c.field + "\""), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("cars.json: car "), std::string::npos) << problems[0];
        EXPECT_TRUE(c.safe(catalog)) << c.what;
        EXPECT_EQ(catalog.size(), 10);
    }
}

TEST(CarCatalog, AFileWithoutTheListOrWithTooFewCarsStillGivesTenCars) {
    // No document at all, no list, a list that is a number, and an empty list.
    for (const json& doc :
         {json(nullptr), json::object(), json{{"cars", 7}}, json{{"cars", json::array()}}}) {
        std::vector<std::string> problems;
        const CarCatalog catalog = CarCatalog::FromJson(doc, &problems);
        EXPECT_FALSE(problems.empty()) << doc.dump();
        ASSERT_EQ(catalog.size(), 10);
        EXPECT_EQ(catalog.car(0).price, 0);
        for (int i = 1; i < 10; ++i) EXPECT_GT(catalog.car(i).price, catalog.car(i - 1).price);
    }
    json three = ShippedCars();
    // Leaves cars 0 to 2, so cars 3 to 9 have to be filled in.
    three["cars"].erase(three["cars"].begin() + 3, three["cars"].end());
    std::vector<std::string> problems;
    const CarCatalog catalog = CarCatalog::FromJson(three, &problems);
    EXPECT_TRUE(Mentions(problems, "lists 3 cars", "plain cars"));
    EXPECT_EQ(catalog.car(2).name, ShippedCars()["cars"][2]["name"]);
    // The first filled-in car must continue the rising prices of the listed ones.
    EXPECT_GT(catalog.car(3).price, catalog.car(2).price);
}

TEST(CarCatalog, ACarNumberWithoutACarGivesTheNearestOne) {
    // The problem list is optional; null means that nobody wants the messages.
    const CarCatalog catalog = CarCatalog::FromJson(ShippedCars(), nullptr);
    // Compares addresses, so it must be the same entry and not an equal copy: 14 ends at 9 and -2
    // at 0.
    EXPECT_EQ(&catalog.car(14), &catalog.car(9));
    EXPECT_EQ(&catalog.car(-2), &catalog.car(0));
}

}  // namespace
}  // namespace highwire
