/*
 * Checks the two typewriter components, which reveal a label's text bit by bit from the moment the
 * label is enabled. The tests prepare the text and the component while the label is inactive, then
 * call Type, which enables it and records the text after every frame. Waits between steps run on
 * scaled time, and the expected frame counts rest on frames of 1/60 s. Several tests also watch
 * the engine's count of running sequences to see exactly when typing ends.
 */
#include "ui/ui_text_type_writer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/pref_store.h"
#include "menu/saved_state.h"
#include "tests/ui/ui_fixture.h"

namespace highwire {
namespace {

// True when s is well-formed UTF-8.
bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // continuation byte in lead position matches no pattern and gives 0.
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // Checking the length first keeps the loop below from reading past the end of a cut-off
        // sequence.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

struct TypeWriterFixture : ::testing::Test, testing::UiScene {
    hw::GameObject& label = Element("Mission");
    hw::Text& text = label.AddComponent<hw::Text>();

    // The label after enabling, then at the end of each frame until `frames` have run.
    std::vector<std::string> Type(int frames) {
        label.SetActive(true);
        // The first step happens during enabling, before any frame, so the result holds `frames` +
        // 1 entries.
        std::vector<std::string> shown{text.text};
        for (int k = 0; k < frames; ++k) {
            engine.Frame();
            shown.push_back(text.text);
        }
        return shown;
    }
};

TEST_F(TypeWriterFixture, TypesOneCodeUnitPerStep) {
    struct Case {
        const char* name;
        std::string text;
        float speed;
        int frames;
        std::vector<std::string> expected;  // at enabling, then after each frame
    };
    // A speed of 0.05 s is three frames of 1/60 s: "H" shows at enabling, "He" after frame 3 and
    // "Hello" after frame 12.
    const std::vector<Case> cases = {
        {"empty", "", 0, 2, {"", "", ""}},
        {"speed 0: a unit per frame", "abc", 0, 4, {"a", "ab", "abc", "abc", "abc"}},
        {"speed 0.05: every third frame",
         "Hello",
         0.05f,
         13,
         {"H", "H", "H", "He", "He", "He", "Hel", "Hel", "Hel", "Hell", "Hell", "Hell", "Hello", "Hello"}},
        // U+1F600 is two UTF-16 units: its first step shows nothing new, the second shows it whole.
        {"surrogate pair",
         "a\xF0\x9F\x98\x80"
         "b",
         0,
         4,
         {"a", "a", "a\xF0\x9F\x98\x80",
          "a\xF0\x9F\x98\x80"
          "b",
          "a\xF0\x9F\x98\x80"
          "b"}},
        {"basic plane characters take one step",
         "\xC3\xA9\xE2\x82\xAC",
         0,
         2,
         {"\xC3\xA9", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"}},
        {"damaged text types as replacement characters",
         "a\xFF",
         0,
         2,
         {"a", "a\xEF\xBF\xBD", "a\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text and speed must be in place before the writer is enabled, because enabling already
        // types the first unit.
        label.SetActive(false);
        auto* old = label.GetComponent<UITextTypeWriter>();
        // The first case finds no writer; later ones remove theirs, so that a single writer with
        // the new speed drives the label.
        if (old) engine.Destroy(old);
        engine.Frame();
        text.text = c.text;
        label.AddComponent<UITextTypeWriter>().Speed = c.speed;
        const auto shown = Type(c.frames);
        EXPECT_EQ(shown, c.expected);
        for (const auto& s : shown) EXPECT_TRUE(ValidUtf8(s)) << s;
    }
}

TEST_F(TypeWriterFixture, AnEmptyTextEndsTheSequenceAtOnce) {
    // With a wait of 1 s per step, a sequence that waited even once would still be running at the
    // check below.
    label.AddComponent<UITextTypeWriter>().Speed = 1;
    label.SetActive(true);
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
    EXPECT_EQ(text.text, "");
}

TEST_F(TypeWriterFixture, FiveCharactersAtFiveHundredthsEndAQuarterSecondAfterTheStart) {
    text.text = "Drive";
    label.AddComponent<UITextTypeWriter>().Speed = 0.05f;
    // The text is complete after frame 12, but the wait after the fifth character lasts through
    // frame 15, so the sequence still runs after 14.
    Type(14);
    EXPECT_EQ(engine.runningSequenceCount(), 1u);
    engine.Frame();  // 0.25 s: the last character's wait ends
    EXPECT_EQ(engine.runningSequenceCount(), 0u);
    EXPECT_EQ(text.text, "Drive");
}

TEST_F(TypeWriterFixture, TimeScaleZeroHaltsAfterTheFirstCharacter) {
    text.text = "GO";
    label.AddComponent<UITextTypeWriter>().Speed = 0.05f;
    engine.time.timeScale = 0;
    // "G" comes from enabling itself; the wait after it cannot pass while scaled time stands
    // still.
    EXPECT_EQ(Type(100).back(), "G");
    engine.time.timeScale = 1;
    engine.Frames(3);
    EXPECT_EQ(text.text, "GO");
}

TEST_F(TypeWriterFixture, ReenablingTypesWhatTheLabelShowedWhenItStopped) {
    text.text = "Finish line";
    // Speed keeps its default, which types a unit per frame: one at enabling and three more in
    // three frames make "Fini".
    label.AddComponent<UITextTypeWriter>();
    Type(3);
    EXPECT_EQ(text.text, "Fini");
    label.SetActive(false);
    engine.Frames(10);
    EXPECT_EQ(text.text, "Fini");
    // The writer takes its text from the label when enabled, so the untyped "sh line" is lost.
    EXPECT_EQ(Type(10).back(), "Fini");

    text.text = "Replay";  // a caller sets the text and re-enables the label
    // The label is still active from the last Type call; without this, Type would not enable it
    // anew.
    label.SetActive(false);
    EXPECT_EQ(Type(10).back(), "Replay");
}

TEST_F(TypeWriterFixture, TheLevelTypewriterTypesTheEntryOfTheHighestUnlockedSoloLevel) {
    auto prefs = std::make_shared<hw::PrefStore>("");
    engine.SetService(prefs);
    struct Case {
        int unlocked;
        std::string expected;
    };
    // Level n picks entry n - 1, held within the list: 4 gives the last of three entries and 0 the
    // first.
    for (const Case& c : {Case{3, "third"}, Case{1, "first"}, Case{4, "third"}, Case{0, "first"}}) {
        SCOPED_TRACE("UnlockLevelSingle " + std::to_string(c.unlocked));
        prefs->SetInt(keys::UnlockLevelSingle, c.unlocked);
        label.SetActive(false);
        if (auto* old = label.GetComponent<UITextTypeWriter1>()) engine.Destroy(old);
        engine.Frame();
        // Begins with a letter that none of the expected entries starts with, so typing the
        // label's old text would fail the first check.
        text.text = "left over";
        auto& writer = label.AddComponent<UITextTypeWriter1>();
        writer.story = {"first", "second", "third"};
        const auto shown = Type(8);
        EXPECT_EQ(shown.front(), c.expected.substr(0, 1));
        EXPECT_EQ(shown.back(), c.expected);
        // The test never assigns `txt`; the writer finds the label's text by itself.
        EXPECT_EQ(writer.txt.get(), &text);
    }
}

}  // namespace
}  // namespace highwire
