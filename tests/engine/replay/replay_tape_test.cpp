/*
 * Checks that a ReplayTape survives EncodeTape and DecodeTape unchanged, that repeated frames pack
 * small, and that damaged or unusable tapes are refused with an error. Rich builds the tape that
 * the round trip and both refusal tests start from, so its layout matters: the bad-number cases
 * reach into its frames, touches and events by index.
 */
#include "engine/replay/replay_tape.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using hw::ReplayTape;
using hw::TapeEvent;
using hw::TapeFrame;

// A tape with one of everything, including values that a printed number would not keep.
ReplayTape Rich() {
    ReplayTape t;
    t.header = {{"game", "highwire"}, {"seed", 4294967295u}, {"prefs", {{"Gyro", "float", 0.313f}}}};
    TapeFrame a;
    a.step = 1.0f / 60.0f;
    a.input.acceleration = {0.2588f, -0.9659f, 0.0f};
    TapeFrame b = a;
    // The next float above 1/60, a single bit step away, so any rounding of the step on its way
    // through the tape makes the frames differ.
    b.step = std::nextafter(1.0f / 60.0f, 1.0f);
    b.screenWidth = 1600;
    b.input.held[static_cast<size_t>(hw::Key::Up)] = true;
    b.input.down[static_cast<size_t>(hw::Key::Up)] = true;
    b.input.axes[static_cast<size_t>(hw::GamepadAxis::LeftX)] = -0.7f;
    b.input.buttons[static_cast<size_t>(hw::GamepadButton::B)] = true;
    b.input.touches.push_back({3, {640.5f, 360.25f}, {1.0f, -2.0f}, hw::TouchPhase::Moved});
    TapeEvent down;
    down.kind = TapeEvent::Kind::Pointer;
    down.phase = hw::EventSystem::PointerPhase::Up;
    down.pointerId = -9002;
    down.at = {12.5f, 700.0f};
    TapeEvent command;
    command.kind = TapeEvent::Kind::Command;
    command.command = R"({"cmd":"setpref","key":"Mode","value":1})";
    TapeEvent pause;
    pause.kind = TapeEvent::Kind::Pause;
    pause.paused = true;
    b.events = {down, command, pause};
    // Copied after b has its events, which are then cleared, so c repeats b's step, screen and
    // input but not its events.
    TapeFrame c = b;  // the same input again: written as nothing but its flags
    c.events.clear();
    t.frames = {a, b, c};
    // The command comes first and the pointer second; the "trailing pointer" case below depends on
    // the pointer being at index 1.
    t.trailing = {command, down};
    // The length is passed because the body holds a zero byte, where a plain C string would end: 7
    // characters of JSON, the zero and "bytes" make 13.
    t.web = {{2, "http://127.0.0.1:9/time", 200, std::string("{\"t\":1}\0bytes", 13), ""},
             {3, "http://127.0.0.1:9/promo.json", 0, "", "Couldn't connect to server"}};
    // The offset is negative, five hours behind UTC, so the sign has to survive as well as the
    // size.
    t.clock = {{std::chrono::system_clock::time_point(std::chrono::seconds(1766620800)),
                std::chrono::minutes(-300)}};
    t.reachable = {true, false, true};
    t.syncs = {{30, 0xdeadbeefu}, {60, 7u}};
    t.result = {{"coins", 1595}, {"clock", 35.16390609741211}};
    return t;
}

TEST(ReplayTape, EveryPartComesBackExactly) {
    const ReplayTape t = Rich();
    std::string error;
    const auto back = hw::DecodeTape(hw::EncodeTape(t), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->header, t.header);
    EXPECT_EQ(back->frames, t.frames);
    EXPECT_EQ(back->trailing, t.trailing);
    EXPECT_EQ(back->web, t.web);
    // The clock entries are compared field by field, so the size is asserted first to make index 0
    // valid.
    ASSERT_EQ(back->clock.size(), 1u);
    EXPECT_EQ(back->clock[0].utc, t.clock[0].utc);
    EXPECT_EQ(back->clock[0].offset, t.clock[0].offset);
    EXPECT_EQ(back->reachable, t.reachable);
    EXPECT_EQ(back->syncs, t.syncs);
    EXPECT_EQ(back->result, t.result);
}

TEST(ReplayTape, AnHourOfUnchangingFramesStaysSmall) {
    ReplayTape t;
    // This is 216000 frames in under 2000 bytes, less than a hundredth of a byte per frame, so
    // even one byte for each unchanged frame would fail.
    t.frames.assign(60 * 3600, TapeFrame{});
    EXPECT_LT(hw::EncodeTape(t).size(), 2000u);
}

TEST(ReplayTape, DamageAnywhereIsRefused) {
    const std::vector<unsigned char> good = hw::EncodeTape(Rich());
    std::string error;
    for (size_t i = 0; i < good.size(); ++i) {
        auto bad = good;
        // Flips the lowest bit of one byte in a fresh copy, so each position is tried alone and
        // damage to one byte cannot hide behind another.
        bad[i] ^= 0x01;
        EXPECT_FALSE(hw::DecodeTape(bad, &error)) << "byte " << i;
    }
    // Tries each shorter length from 0 up to one byte less than the whole, so the empty tape is
    // included and the full one is not.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(hw::DecodeTape(std::vector<unsigned char>(good.begin(), good.begin() + n), &error)) << n;
}

// A tape that would put a NaN or an infinity into the game's input is damaged, however well packed.
TEST(ReplayTape, NumbersThatAreNotFiniteAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The lambdas capture nothing, which lets them convert to plain function pointers. Their
    // indexes follow Rich: frame 1 holds the touch, and its first event is the pointer.
    const std::vector<std::pair<const char*, void (*)(ReplayTape&, float)>> cases = {
        {"axis", [](ReplayTape& t, float v) { t.frames[1].input.axes[0] = v; }},
        {"acceleration", [](ReplayTape& t, float v) { t.frames[0].input.acceleration.y = v; }},
        {"touch", [](ReplayTape& t, float v) { t.frames[1].input.touches[0].deltaPosition.x = v; }},
        {"pointer", [](ReplayTape& t, float v) { t.frames[1].events[0].at.y = v; }},
        {"trailing pointer", [](ReplayTape& t, float v) { t.trailing[1].at.x = v; }},
    };
    for (const auto& [where, spoil] : cases)
        for (float v : {nan, -inf}) {
            // Starts from a new tape each time, so exactly one number is bad when it is encoded.
            ReplayTape t = Rich();
            spoil(t, v);
            std::string error;
            EXPECT_FALSE(hw::DecodeTape(hw::EncodeTape(t), &error)) << where;
            // The message is checked too, since a refusal for some other reason would otherwise
            // pass this test.
            EXPECT_NE(error.find("a recorded number is not finite"), std::string::npos)
                << where << ": " << error;
        }
}

}  // namespace
