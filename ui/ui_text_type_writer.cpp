/*
 * Types a text into a label one UTF-16 code unit at a time. OnEnable finds the label, empties it
 * and starts PlayText, which hands the text to TypeInto; one class retypes the label's own text,
 * the other picks an entry of its story by the unlocked level. The text is decoded to UTF-16 to
 * set the pace, and each completed character is encoded back to UTF-8 for the label.
 */
#include "ui/ui_text_type_writer.h"

#include <algorithm>
#include <string_view>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "menu/saved_state.h"

namespace highwire {

namespace {

// UTF-16 writes a code point above U+FFFF as a high unit followed by a low one; these two ranges
// tell the halves apart.
bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Damaged UTF-8 reads as U+FFFD, one per bad byte, so typing never produces invalid text.
std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0xFFFD;
        size_t length = 1;
        // A continuation byte has the form 10xxxxxx. The bounds check comes first, so a sequence
        // cut off by the end of the text reads nothing past it.
        auto cont = [&](size_t k) {
            return i + k < utf8.size() && (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        };
        auto bits = [&](size_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        };
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
            cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
            // A value that fits a shorter form is refused. For C0 80 length stays 1, so each of
            // the two bytes becomes its own U+FFFD.
            if (cp >= 0x80)
                length = 2;
            else
                cp = 0xFFFD;
        } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
            // Surrogate values are refused too, so the output holds high and low units only as
            // complete pairs.
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
                length = 3;
            else
                cp = 0xFFFD;
        } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
            if (cp >= 0x10000 && cp <= 0x10FFFF)
                length = 4;
            else
                cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into the high unit 0xD83D and the low unit
            // 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

// Writes one to four bytes by the size of the code point; U+00E9 becomes C3 A9.
std::string ToUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

// One code unit per step, each followed by a wait of `speed` scaled seconds (read at every step).
// While the first half of a pair is typed the label shows nothing new, so it stays valid text.
hw::Sequence TypeInto(hw::Handle<hw::Text> label, std::string text, const float& speed) {
    const std::u16string units = ToUtf16(text);
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        std::string shown;
        // The low unit completes the character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (IsLow(u) && i > 0 && IsHigh(units[i - 1]))
            shown = ToUtf8(0x10000 + ((static_cast<char32_t>(units[i - 1]) - 0xD800) << 10) + (u - 0xDC00));
        else if (!IsHigh(u))
            shown = ToUtf8(u);
        // The label is resolved at each step; if it has gone, the steps run on without writing.
        if (hw::Text* t = label.get()) t->text += shown;
        co_await hw::WaitSeconds(speed);
    }
}

}  // namespace

void UITextTypeWriter::OnEnable() {
    hw::Text* label = GetComponent<hw::Text>();
    txt = label;
    if (!label) {
        hw::LogWarning("UITextTypeWriter on " + gameObject().Path() + " has no Text to type into");
        return;
    }
    // Taken before the clear below, which would leave nothing to type.
    story = label->text;
    label->text.clear();
    StartSequence("PlayText", PlayText());
}

hw::Sequence UITextTypeWriter::PlayText() {
    // Speed goes in by reference, so changing it alters the pace of a text already being typed.
    co_await TypeInto(txt, story, Speed);
}

void UITextTypeWriter::Inspect(hw::Inspector& in) const {
    in("Speed", Speed);
    in("txt", txt);
    in("story", story);
}

void UITextTypeWriter1::OnEnable() {
    hw::Text* label = GetComponent<hw::Text>();
    txt = label;
    if (!label) {
        hw::LogWarning("UITextTypeWriter1 on " + gameObject().Path() + " has no Text to type into");
        return;
    }
    label->text.clear();
    StartSequence("PlayText", PlayText());
}

hw::Sequence UITextTypeWriter1::PlayText() {
    // The clamp below needs at least one text: with none, its upper bound of 0 would lie under its
    // lower bound of 1.
    if (story.empty()) {
        hw::LogWarning("UITextTypeWriter1 on " + gameObject().Path() + " has no texts in its story");
        co_return;
    }
    const int unlocked = SavedState::Of(engine()).GetInt(keys::UnlockLevelSingle);
    // Past the last level (every solo level done) the last text is typed; no entry past the end is read.
    const int last = static_cast<int>(story.size()) - 1;
    // Levels count from 1 and entries from 0. With 3 texts, an unlocked level of 0 or 1 gives
    // entry 0, 2 gives entry 1, and 5 gives entry 2.
    const int index = std::clamp(unlocked, 1, last + 1) - 1;
    co_await TypeInto(txt, story[static_cast<size_t>(index)], Speed);
}

void UITextTypeWriter1::Inspect(hw::Inspector& in) const {
    in("txt", txt);
    in("story", story);
    in("Speed", Speed);
}

}  // namespace highwire
