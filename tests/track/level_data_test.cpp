/*
 * Checks how a course written as JSON becomes a level and what happens when it can't. ReadLevel
 * gets a valid course, then copies with a single edit or padded past a size limit, and returns a
 * level or nothing plus messages that start with the file name. LoadLevel sits one step above: it
 * reads from a folder, logs such messages and hands back a fallback course instead of failing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/content_files.h"
#include "content/track/level_data.h"
#include "engine/log.h"

namespace highwire {
namespace {

using nlohmann::json;

// A small valid course; each malformed case edits one piece of it.
json Fixture() {
    // The malformed cases address these pieces by index (1 is the straight with the checkpoint, 3
    // the gap, 5 the finish), so inserting or reordering a piece here shifts their pointers and
    // expected messages.
    return json::parse(R"({
      "name": "Fixture", "timeLimit": 60,
      "pieces": [
        {"type": "start", "length": 30},
        {"type": "straight", "length": 40, "items": [{"type": "checkpoint", "at": 10}]},
        {"type": "ramp", "length": 16, "rise": 2},
        {"type": "gap", "length": 8, "rise": -1},
        {"type": "landing", "length": 16, "rise": -1},
        {"type": "finish", "length": 40}
      ]})");
}

TEST(LevelData, ReadsAValidCourse) {
    std::vector<std::string> errors;
    auto level = ReadLevel(Fixture(), "fixture.json", &errors);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(level->timeLimit, 60);
    ASSERT_EQ(level->pieces.size(), 6u);
    EXPECT_EQ(level->pieces[2].type, PieceType::Ramp);
    EXPECT_FLOAT_EQ(level->pieces[2].rise, 2.0f);
    EXPECT_FLOAT_EQ(level->pieces[3].rise, -1.0f);
    ASSERT_EQ(level->pieces[1].items.size(), 1u);
    EXPECT_EQ(level->pieces[1].items[0].type, ItemType::Checkpoint);
    // The fixture sets neither width nor opponentSkill, so these are the defaults the reader fills
    // in.
    EXPECT_FLOAT_EQ(level->width, 12.0f);
    EXPECT_FLOAT_EQ(level->opponentSkill, 0.5f);
}

TEST(LevelData, ReadsTheOpponentsSkill) {
    json j = Fixture();
    j["opponentSkill"] = 0.9;
    auto level = ReadLevel(j, "fixture.json", nullptr);
    ASSERT_TRUE(level);
    EXPECT_FLOAT_EQ(level->opponentSkill, 0.9f);
}

// One edit to the fixture and the message it must cause. A discarded value removes the key that
// pointer ends in; other values, null included, are written at pointer.
struct Malformed {
    const char* what;
    std::string
        pointer;  // JSON pointer of the value to set, or empty to remove `key` of the object at `remove`
    json value;
    std::string expected;  // a part of the message, which always names the file
};

class LevelDataMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(LevelDataMalformed, NamesTheFileAndThePiece) {
    const Malformed& c = GetParam();
    json j = Fixture();
    // For "/pieces/1/length" the parent is "/pieces/1" and back() is "length"; for "/timeLimit"
    // the parent is the root. The assigning branch also creates keys that aren't there yet, which
    // the "raise" and "opponentSkill" rows rely on.
    if (c.value.is_discarded())
        j[json::json_pointer(c.pointer).parent_pointer()].erase(json::json_pointer(c.pointer).back());
    else
        j[json::json_pointer(c.pointer)] = c.value;
    std::vector<std::string> errors;
    auto level = ReadLevel(j, "level_07.json", &errors);
    EXPECT_FALSE(level) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    // One edit may lead to several messages, so each must start with the file name but only one
    // has to hold the expected text.
    bool found = false;
    for (const auto& e : errors) {
        EXPECT_EQ(e.rfind("level_07.json", 0), 0u) << e;
        if (e.find(c.expected) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << c.what << ": no message holds \"" << c.expected << "\"; first: " << errors[0];
}

const json Drop = json::value_t::discarded;

// The values lean on the fixture's numbers. Item position 55 lies past a straight of 40, and x = 9
// lies past half the default width of 12. The press at 2 does fit the gap's length of 8, which
// leaves the piece type as the reason to refuse it. The gap put at index 4 follows the one at
// index 3. A travel of 1e300 is a valid double but too large for a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataMalformed,
    ::testing::Values(
        Malformed{"unknown piece", "/pieces/2/type", "loop", "pieces[2]: unknown piece type \"loop\""},
        Malformed{"type not a string", "/pieces/2/type", 3, "pieces[2]: a piece needs a string \"type\""},
        Malformed{"piece not an object", "/pieces/2", "ramp", "pieces[2]: a piece must be an object"},
        Malformed{"missing length", "/pieces/1/length", Drop, "pieces[1] (straight): \"length\" is missing"},
        Malformed{"length not a number", "/pieces/1/length", "long",
                  "pieces[1] (straight): \"length\" must be a number"},
        Malformed{"negative length", "/pieces/1/length", -5,
                  "pieces[1] (straight): \"length\" must be between"},
        Malformed{"ramp going down", "/pieces/2/rise", -2, "pieces[2] (ramp): \"rise\" must be between"},
        Malformed{"ramp too steep", "/pieces/2/rise", 12, "pieces[2] (ramp): \"rise\" must be between"},
        Malformed{"landing going up", "/pieces/4/rise", 1, "pieces[4] (landing): \"rise\" must be between"},
        Malformed{"misspelt field", "/pieces/2/raise", 2, "pieces[2] (ramp): unknown field \"raise\""},
        Malformed{"gap too long", "/pieces/3/length", 120, "pieces[3] (gap): \"length\" must be between"},
        Malformed{"curve without angle", "/pieces/1", json::parse(R"({"type":"curve","radius":40})"),
                  "pieces[1] (curve): \"angle\" is missing"},
        Malformed{"curve of no angle", "/pieces/1", json::parse(R"({"type":"curve","angle":0,"radius":40})"),
                  "pieces[1] (curve): \"angle\" must not be 0"},
        Malformed{"curve too tight", "/pieces/1", json::parse(R"({"type":"curve","angle":90,"radius":6})"),
                  "pieces[1] (curve): \"radius\" 6 is too tight"},
        Malformed{"platform travel malformed", "/pieces/3",
                  json::parse(R"({"type":"platform","length":12,"travel":[1,2],"period":4})"),
                  "pieces[3] (platform): \"travel\" must be an array of three numbers"},
        Malformed{"platform travel past the float range", "/pieces/3",
                  json::parse(R"({"type":"platform","length":12,"travel":[1e300,0,0],"period":4})"),
                  "pieces[3] (platform): \"travel\" must hold numbers between -200 and 200"},
        Malformed{"platform travel out of the course", "/pieces/3",
                  json::parse(R"({"type":"platform","length":12,"travel":[0,-5000,0],"period":4})"),
                  "pieces[3] (platform): \"travel\" must hold numbers between -200 and 200"},
        Malformed{"platform barely moving", "/pieces/3",
                  json::parse(R"({"type":"platform","length":12,"travel":[1,0,0],"period":4})"),
                  "pieces[3] (platform): \"travel\" must move the deck at least 3 m"},
        Malformed{"item beyond its piece", "/pieces/1/items/0/at", 55,
                  "pieces[1] (straight) items[0] (checkpoint): \"at\" must be between"},
        Malformed{"item off the deck", "/pieces/1/items/0/x", 9,
                  "items[0] (checkpoint): \"x\" must be between"},
        Malformed{"unknown item", "/pieces/1/items/0/type", "coin",
                  "pieces[1] (straight) items[0]: unknown item type \"coin\""},
        Malformed{"hazard over a gap", "/pieces/3/items", json::parse(R"([{"type":"press","at":2}])"),
                  "items[0] (press): cannot stand on a gap piece"},
        Malformed{"hazard with no period", "/pieces/1/items/0",
                  json::parse(R"({"type":"hammer","at":5,"period":0})"),
                  "items[0] (hammer): \"period\" must be between"},
        Malformed{"items not a list", "/pieces/1/items", "none",
                  "pieces[1] (straight): \"items\" must be an array"},
        Malformed{"start not first", "/pieces/0/type", "straight",
                  "pieces[0] (straight): the first piece must be the start"},
        Malformed{"finish not last", "/pieces/5/type", "straight",
                  "pieces[5] (straight): the last piece must be the finish"},
        Malformed{"two gaps in a row", "/pieces/4", json::parse(R"({"type":"gap","length":5})"),
                  "pieces[4] (gap): two open pieces in a row"},
        Malformed{"no checkpoint", "/pieces/1/items", json::array(), "a level needs at least one checkpoint"},
        Malformed{"no time limit", "/timeLimit", Drop, "\"timeLimit\" is missing"},
        Malformed{"opponents beyond the best", "/opponentSkill", 1.5,
                  "\"opponentSkill\" must be between 0 and 1"},
        Malformed{"fractional time limit", "/timeLimit", 60.5, "\"timeLimit\" must be a whole number"},
        Malformed{"no pieces", "/pieces", json::array(), "\"pieces\" must be a non-empty array"}));

TEST(LevelData, ANonObjectLevelIsRejected) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadLevel(json::array(), "level_02.json", &errors));
    // The root is tested before anything inside it: an array yields exactly one message and none
    // about absent fields.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "level_02.json: a level must be a JSON object");
}

// A level of `count` copies of `middle` between the start and the finish.
json LevelOf(size_t count, const json& middle) {
    json j = Fixture();
    // The second piece is kept because a level needs a checkpoint and this straight carries it.
    // With the finish that makes count + 3 pieces.
    json pieces = json::array({j["pieces"][0], j["pieces"][1]});
    for (size_t i = 0; i < count; ++i) pieces.push_back(middle);
    pieces.push_back(j["pieces"].back());
    j["pieces"] = pieces;
    return j;
}

TEST(LevelData, OversizedLevelsAreRefusedWithTheBoundTheyBreak) {
    json gifts = json::array();
    // Both lists stay inside a 40 m piece (the last items sit at 29.7 and 29.8), so only the
    // number of items is at issue. 100 is exactly what one piece may hold.
    for (int i = 0; i < 100; ++i) gifts.push_back({{"type", "gift"}, {"at", i * 0.3}});
    json crowded = json::array();
    for (int i = 0; i < 150; ++i) crowded.push_back({{"type", "gift"}, {"at", i * 0.2}});
    struct Case {
        json level;
        std::string says;
    };
    // 3000 copies make 3003 pieces; 300 copies of 100 m plus the fixture's 110 m make 30110 m in
    // 303 pieces; 30 copies of 100 gifts plus the checkpoint make 3001 items. The first case is
    // also far too long, yet the piece count must come first, because the loop looks at errors[0].
    const std::vector<Case> cases = {
        {LevelOf(3000, {{"type", "straight"}, {"length", 1000}}), "a level holds at most 400"},
        {LevelOf(300, {{"type", "straight"}, {"length", 100}}), "m long; at most 20000 m"},
        {LevelOf(30, {{"type", "straight"}, {"length", 40}, {"items", gifts}}), "items; at most 2000"},
        {LevelOf(1, {{"type", "straight"}, {"length", 40}, {"items", crowded}}), "a piece holds at most 100"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadLevel(c.level, "level_05.json", &errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].rfind("level_05.json", 0), 0u) << errors[0];
    }
    // A large level within the limits still has to pass: 393 pieces, 15710 m and 391 items.
    std::vector<std::string> errors;
    EXPECT_TRUE(
        ReadLevel(LevelOf(390, {{"type", "straight"}, {"length", 40}, {"items", json::array({gifts[0]})}}),
                  "level_05.json", &errors))
        << (errors.empty() ? "" : errors[0]);
}

// A folder of its own with one broken level file and one that is not JSON at all.
class LevelFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing, and
        // deleting, one folder.
        dir_ = ::testing::TempDir() + "/level_files_" + std::to_string(::getpid());
        std::filesystem::create_directories(dir_ + "/levels");
        json broken = Fixture();
        broken["pieces"][2]["rise"] = -3;
        // The temporary streams close at the end of their statements, so both files are complete
        // before a test reads them. Level 3 parses but breaks a rule; level 4 ends mid-array and
        // doesn't parse.
        std::ofstream(dir_ + "/levels/level_03.json") << broken.dump();
        std::ofstream(dir_ + "/levels/level_04.json") << "{ \"pieces\": [";
        // The sink gets a view, so the text is copied into lines_. It captures this, which is why
        // TearDown has to remove it before the fixture goes away.
        sink_ = hw::PlatformLog::AddSink([this](hw::LogLevel level, std::string_view m) {
            if (level == hw::LogLevel::Error) lines_.emplace_back(m);
        });
        // The sink still receives lines in quiet mode, and the tests below depend on that. The
        // setting outlives the fixture, so TearDown resets it.
        hw::PlatformLog::SetQuiet(true);
    }
    void TearDown() override {
        hw::PlatformLog::RemoveSink(sink_);
        hw::PlatformLog::SetQuiet(false);
        std::filesystem::remove_all(dir_);
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string dir_;
    int sink_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(LevelFiles, AMalformedLevelIsLoggedAndFallsBack) {
    ContentFiles files(dir_);
    LevelData level = LoadLevel(files, 3);
    EXPECT_TRUE(level.fallback);
    EXPECT_TRUE(Logged("level_03.json: pieces[2] (ramp): \"rise\" must be between"));
    EXPECT_TRUE(Logged("level_03.json: level 3 uses the built-in fallback course"));
    // The fallback is itself a sound course.
    std::vector<std::string> errors;
    EXPECT_FALSE(level.pieces.empty());
    EXPECT_EQ(level.pieces.front().type, PieceType::Start);
    EXPECT_EQ(level.pieces.back().type, PieceType::Finish);
}

TEST_F(LevelFiles, UnreadableAndMissingLevelsFallBack) {
    ContentFiles files(dir_);
    EXPECT_TRUE(LoadLevel(files, 4).fallback);
    // Checked before level 9 is loaded, since lines_ keeps growing and a later line could satisfy
    // it.
    EXPECT_TRUE(Logged("malformed"));
    EXPECT_TRUE(LoadLevel(files, 9).fallback);
    EXPECT_TRUE(Logged("level_09.json"));
}

TEST(LevelData, EveryShippedLevelReadsCleanly) {
    ContentFiles files(highwire::DefaultContentFolder());
    for (int n = 1; n <= 12; ++n) {
        std::vector<std::string> errors;
        // ReadLevel is called directly because LoadLevel would hide a broken file behind the
        // fallback course. A level past 12 is covered only once the loop bound is raised.
        auto level = ReadLevel(files.Json("levels/" + LevelFileName(n)), LevelFileName(n), &errors);
        EXPECT_TRUE(level) << LevelFileName(n) << ": " << (errors.empty() ? "" : errors[0]);
    }
}

}  // namespace
}  // namespace highwire
