/*
 * Checks ghost recordings from keyframes to bytes, to a file and back, and the poses read between
 * keyframes. Recorded samples the formula in TruePose, so a pose at any time can be compared with
 * the exact one. Expect names the same mode, level and bounds as Recorded, so decoding succeeds
 * until a test changes one side. For damaged input, WithCrc renews the checksum so that the checks
 * behind it are reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "race/ghost_file.h"
#include "race/ghost_run.h"
#include "tests/scratch_folder.h"

namespace {

using highwire::GameMode;
using highwire::GhostExpect;
using highwire::GhostPose;
using highwire::GhostRun;

// At 30 m a second the drive reaches the far end, z = 1500, after 50 s. The recordings that are
// decoded here are shorter; the longer ones are only measured for size.
constexpr highwire::LevelBounds Bounds{{-60.0f, -40.0f, -30.0f}, {60.0f, 80.0f, 1500.0f}};

// A car that drives a winding line up and over a rise, turning and rolling as it goes, at 10 keyframes a
// second.
GhostPose TruePose(float t) {
    GhostPose p;
    p.position = {8.0f * std::sin(0.4f * t), 2.0f + 3.0f * std::sin(0.25f * t), 30.0f * t};
    p.rotation = glm::angleAxis(0.3f * std::sin(0.4f * t), glm::vec3(0, 1, 0)) *
                 glm::angleAxis(0.1f * std::cos(0.7f * t), glm::vec3(0, 0, 1));
    return p;
}

GhostRun Recorded(float seconds, float interval = 0.06f) {
    GhostRun run;
    run.mode = GameMode::Race;
    run.level = 7;
    run.car = 3;
    run.interval = interval;
    run.finishTime = seconds;
    run.bounds = Bounds;
    // The tolerance keeps the last keyframe when the product rounds to just past the end. 30 s at
    // 0.06 s gives keyframes 0 to 500; losing the last would end the recording 1.8 m short.
    for (int i = 0; i * interval <= seconds + 1e-4f; ++i) run.keys.push_back(TruePose(i * interval));
    return run;
}

GhostExpect Expect() {
    return {GameMode::Race, 7, Bounds};
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence fabs. Rounding can push the
    // product of two equal rotations above 1, where acos gives NaN, hence the min.
    return 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)))));
}

TEST(GhostRun, RoundTripKeepsEveryKeyframeWithinMillimetresAndAFifthOfADegree) {
    GhostRun run = Recorded(40.0f);
    // Indices of the keyframes that begin a new stretch; both lie within the 667 keyframes of 40
    // s.
    run.cuts = {100, 250};
    std::string why;
    auto back = highwire::DecodeGhost(highwire::EncodeGhost(run), Expect(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->mode, GameMode::Race);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->car, 3);
    EXPECT_FLOAT_EQ(back->interval, 0.06f);
    EXPECT_FLOAT_EQ(back->finishTime, 40.0f);
    EXPECT_EQ(back->cuts, run.cuts);
    ASSERT_EQ(back->keys.size(), run.keys.size());
    for (size_t i = 0; i < run.keys.size(); ++i) {
        EXPECT_LT(glm::length(back->keys[i].position - run.keys[i].position), 0.002f) << i;
        EXPECT_LT(AngleBetween(back->keys[i].rotation, run.keys[i].rotation), glm::radians(0.2f)) << i;
    }
}

TEST(GhostRun, TakesWellUnderAKilobyteASecond) {
    for (float seconds : {10.0f, 60.0f, 300.0f}) {
        const GhostRun run = Recorded(seconds);
        const double perSecond = static_cast<double>(highwire::EncodeGhost(run).size()) / seconds;
        EXPECT_LE(perSecond, 1024.0) << seconds;
        // 12 bytes a keyframe, a keyframe every 0.06 s as the race records them, and a header of 60 bytes.
        EXPECT_LT(perSecond, 210.0) << seconds;
    }
}

TEST(GhostRun, BetweenKeyframesThePoseFollowsTheCarWithinACentimetre) {
    // Goes through the encoder first, so the error measured below includes both the rounding of
    // the stored values and the interpolation.
    const GhostRun run = *highwire::DecodeGhost(highwire::EncodeGhost(Recorded(30.0f)), Expect(), nullptr);
    float worst = 0, worstAngle = 0;
    // A third of the keyframe interval, so two of every three samples fall between keyframes.
    for (float t = 0.0f; t <= 30.0f; t += 0.02f) {
        const GhostPose pose = run.PoseAt(t), truth = TruePose(t);
        worst = std::max(worst, glm::length(pose.position - truth.position));
        worstAngle = std::max(worstAngle, AngleBetween(pose.rotation, truth.rotation));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(worstAngle, glm::radians(0.5f));
    // Held at both ends.
    EXPECT_LT(glm::length(run.PoseAt(-1.0f).position - TruePose(0).position), 0.002f);
    // Carried on along the road, the pose would be at z = 2970; it has to stay at the last
    // keyframe, z = 900.
    EXPECT_LT(glm::length(run.PoseAt(99.0f).position - TruePose(30.0f).position), 0.002f);
}

TEST(GhostRun, AtACutThePoseJumpsInsteadOfSliding) {
    GhostRun run = Recorded(4.0f, 0.1f);
    // A respawn: the car is back 40 m from keyframe 20 on.
    for (size_t i = 20; i < run.keys.size(); ++i) run.keys[i].position.z -= 40.0f;
    // Keyframe 20 is at 2.0 s. Keyframe 19 stays at z = 57 while keyframe 20 moves from 60 to 20,
    // so a pose sliding between them would be near 38 at 1.95 s.
    run.cuts = {20};
    EXPECT_NEAR(run.PoseAt(1.95f).position.z, run.keys[19].position.z, 1e-4f);  // held up to the cut
    EXPECT_NEAR(run.PoseAt(2.0f).position.z, run.keys[20].position.z, 1e-4f);
    // After the cut the curve does not reach back across it.
    EXPECT_NEAR(run.PoseAt(2.05f).position.z, TruePose(2.05f).position.z - 40.0f, 0.01f);
}

std::string WithCrc(std::string bytes) {
    // Re-seals a body changed on purpose, so the check under test is not the checksum.
    bytes.resize(bytes.size() - 4);
    // The common CRC-32, one bit at a time, written out here so that the test does not depend on
    // the code it checks.
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return bytes;
}

TEST(GhostRun, DamagedOrForeignBytesAreRefusedWithAReason) {
    const std::string good = highwire::EncodeGhost(Recorded(5.0f));
    // The unchanged bytes must decode, or the refusals below would prove nothing. It also shows
    // that the reason may be left out.
    ASSERT_TRUE(highwire::DecodeGhost(good, Expect(), nullptr));
    struct Case {
        const char* what;
        std::string bytes;
        GhostExpect expect;
        const char* reason;
    };
    std::string flipped = good;
    // Past the header, among the keyframes, where only the checksum can notice it.
    flipped[100] ^= 0x10;
    std::string magic = good;
    magic[0] = 'X';
    std::string version = good;
    version[4] = 9;
    std::string keyCount = good;
    // Raises the count far above the 84 keyframes that 5 s really holds.
    keyCount[42] = static_cast<char>(0xFF);
    keyCount[43] = static_cast<char>(0x7F);
    std::string car = good;
    car[7] = 42;
    GhostExpect otherBounds = Expect();
    otherBounds.bounds.max.z += 5.0f;
    // Bytes changed without a new checksum must be refused for the checksum; the resealed ones get
    // past it to the check of the changed field. Where the bytes are good, the expectation differs
    // instead.
    const Case cases[] = {
        {"empty", "", Expect(), "too short"},
        {"truncated", good.substr(0, good.size() - 7), Expect(), "checksum"},
        {"a flipped bit", flipped, Expect(), "checksum"},
        {"another file", WithCrc(magic), Expect(), "not a ghost"},
        {"a newer version", WithCrc(version), Expect(), "version"},
        {"another level", good, {GameMode::Race, 8, Bounds}, "another level"},
        {"another mode", good, {GameMode::Solo, 7, Bounds}, "another level"},
        {"a level of other bounds", good, otherBounds, "bounds"},
        {"a key count past the bytes", WithCrc(keyCount), Expect(), "count"},
        {"an unknown car", WithCrc(car), Expect(), "car"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(highwire::DecodeGhost(c.bytes, c.expect, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(GhostRun, FileIsReplacedWholeAndADamagedOneIsIgnored) {
    testpaths::ScratchFolder dir("ghost");
    const std::string path = (dir / highwire::GhostFileName(GameMode::Race, 7)).string();
    EXPECT_FALSE(highwire::ReadGhostFile(path, Expect())) << "no file, no ghost";
    ASSERT_TRUE(highwire::WriteGhostFile(path, Recorded(5.0f)));
    // Writes over an existing file; the 8 s read back below show that the second run replaced the
    // first.
    ASSERT_TRUE(highwire::WriteGhostFile(path, Recorded(8.0f)));
    auto read = highwire::ReadGhostFile(path, Expect());
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->finishTime, 8.0f);
    // Nothing but the ghost is left beside it.
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        ++files;
        EXPECT_EQ(entry.path().string(), path);
    }
    EXPECT_EQ(files, 1);

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Changes one byte and keeps the length, so the size alone gives nothing away.
    bytes[bytes.size() / 2] ^= 0x55;
    // The temporary stream is closed at the end of this statement, so the damaged bytes are on
    // disk before the read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(highwire::ReadGhostFile(path, Expect()));
    // A folder where the file should be is no ghost either.
    std::filesystem::remove(path);
    // The file had to go first, as a folder cannot be created over it.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(highwire::ReadGhostFile(path, Expect()));
    EXPECT_FALSE(highwire::WriteGhostFile(path, Recorded(5.0f))) << "a folder in the way is reported";
}

}  // namespace
