/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the help
 * texts that go with it. An option that takes a value consumes the next argument, checks it and
 * stores it; the first bad one ends the parse with a message and no result. Script, recording and
 * replay paths are looked at on disk during the same pass, so main refuses them before it builds
 * an engine. The rule about what may accompany a replay is tested after the loop, which makes the
 * order of the options irrelevant.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdint>

namespace highwire {

// Main prints this straight after an error line and adds no newline of its own, so the last line
// here has to end in one.
const char* UsageText() {
    return "usage: highwire [options]\n"
           "  --headless            run without a window or sound on the fixed 1/60 s clock\n"
           "  --script FILE         run the automation protocol from FILE (\"-\": stdin); without\n"
           "                        --headless it drives the window (frames on the fixed clock).\n"
           "                        --headless with no --seconds/--frames reads it from stdin\n"
           "  --seconds S           bounded headless run of S seconds\n"
           "  --frames N            bounded headless run of N frames\n"
           "  --screenshot FILE     write the last frame of a bounded run to FILE (PNG)\n"
           "  --autopilot           a driver bot steers the player's car\n"
           "  --data-dir DIR        the persistent data folder\n"
           "  --content-dir DIR     the content folder\n"
           "  --device NAME         desktop, android or ios: the platform identity the game sees\n"
           "  --seed N              seeds every random draw of the game\n"
           "  --scene NAME          start in this scene instead of the splash\n"
           "  --record FILE         record the run (seed, settings, saved state, every frame's step and\n"
           "                        input, outside answers) to FILE when it ends\n"
           "  --replay FILE         play a recording back headless and compare its result (exit 0 when\n"
           "                        identical, 1 when not); only --content-dir goes with it\n"
           "  --setting KEY=VALUE   overrides a value of settings.json (KEY a \"/\" path, VALUE JSON or "
           "text)\n"
           "  --version             print the version and exit\n"
           "  --help                print this text and exit\n";
}

// Printed directly after the usage text, hence the empty line at the start.
const char* ControlsText() {
    return "\n"
           "controls (keyboard / gamepad; mouse or touch work the on-screen buttons):\n"
           "  gas                   Up or W           / right trigger\n"
           "  brake and reverse     Down or S         / left trigger\n"
           "  steer                 Left/Right or A/D / left stick\n"
           "  handbrake             Space             / B\n"
           "  nitro                 Shift             / A or right shoulder\n"
           "  pause, back, quit     Esc               / Back (twice on the main menu quits)\n"
           "  full screen           F11\n";
}

namespace {

// Bounded runs are for tools and tests: ten hours is far past any of them.
constexpr double kMaxSeconds = 36000.0;
// The same ten hours at 60 frames a second: 36000 * 60 = 2160000, which fits a 32-bit long, so the
// parser's cast to long loses nothing.
constexpr unsigned long long kMaxFrames = 36000ull * 60;
constexpr off_t kMaxScriptBytes = 16 * 1024 * 1024;
constexpr off_t kMaxReplayBytes = 256 * 1024 * 1024;

// Lets through digits and, if allowed, a single point, so signs, spaces, exponents, "inf" and
// "nan" are gone before from_chars runs. "1.5", ".5" and "5." pass; "1.2.3" fails because the
// second point raises the count to 2 and is then tested as a digit.
bool AllDecimal(const std::string& v, bool allowPoint) {
    if (v.empty()) return false;
    int points = 0;
    for (char c : v) {
        if (c == '.' && allowPoint && ++points == 1) continue;
        // isdigit is undefined for negative values, and a byte of a non-ASCII character can be
        // negative where char is signed.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return v != ".";
}

// A script is read to its end, so a folder, a device or a huge file is refused up front. A missing
// file is reported when the game opens it.
std::string ScriptProblem(const std::string& path) {
    // An empty result means no problem. stat follows links, so a link to a regular file is
    // accepted here.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return "the script \"" + path + "\" is not a regular file";
    if (st.st_size > kMaxScriptBytes) return "the script \"" + path + "\" is over 16 MiB";
    return {};
}

// A recording replaces its file when the run ends; a folder or a link there is refused up front.
std::string RecordProblem(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, not at its target, so a link is refused even if it leads to
    // a regular file. When the call fails there is nothing to replace, and no problem is reported.
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return "the recording \"" + path + "\" is a link or not a regular file";
    return {};
}

std::string ReplayProblem(const std::string& path) {
    struct stat st {};
    // Unlike the script check, a failed stat is an error at once: playing back needs the recording
    // to exist.
    if (::stat(path.c_str(), &st) != 0) return "the replay \"" + path + "\" cannot be read";
    if (!S_ISREG(st.st_mode)) return "the replay \"" + path + "\" is not a regular file";
    if (st.st_size > kMaxReplayBytes) return "the replay \"" + path + "\" is over 256 MiB";
    return {};
}

}  // namespace

// The error pointer may be null when the caller wants no message. A repeated option overwrites its
// earlier value, except --setting, which collects them all.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    auto fail = [&](const std::string& message) -> std::optional<CommandLine> {
        if (error) *error = message;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: in "--record --headless" the file is
        // named "--headless". Moving i forward keeps the loop from reading the value again as an
        // option. If the option comes last, the result is false and the output is untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--script") {
            // An empty argument counts as missing, because an empty field is how the rest of the
            // program sees that the option was not given.
            if (!value(cl.script) || cl.script.empty()) return fail("--script needs a file");
            // "-" means standard input, so there is no file to examine.
            if (cl.script != "-") {
                const std::string problem = ScriptProblem(cl.script);
                if (!problem.empty()) return fail(problem);
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir) || cl.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--content-dir") {
            if (!value(cl.contentDir) || cl.contentDir.empty()) return fail("--content-dir needs a folder");
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot) || cl.screenshot.empty()) return fail("--screenshot needs a file");
        } else if (a == "--record") {
            if (!value(cl.record) || cl.record.empty()) return fail("--record needs a file");
            const std::string problem = RecordProblem(cl.record);
            if (!problem.empty()) return fail(problem);
        } else if (a == "--replay") {
            if (!value(cl.replay) || cl.replay.empty()) return fail("--replay needs a file");
            const std::string problem = ReplayProblem(cl.replay);
            if (!problem.empty()) return fail(problem);
        } else if (a == "--scene") {
            if (!value(cl.scene)) return fail("--scene needs a scene name");
        } else if (a == "--setting") {
            // The order matters: front() needs a non-empty string, and by then an "=" has been
            // found in it.
            if (!value(v) || v.find('=') == std::string::npos || v.front() == '=')
                return fail("--setting needs KEY=VALUE");
            // Splits at the first "=" only, so "a/b=x=y" gives the key "a/b" and the value "x=y",
            // and "a=" gives an empty value.
            cl.settings.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
        } else if (a == "--device") {
            if (!value(v)) return fail("--device needs desktop, android or ios");
            auto platform = hw::Device::ParsePlatform(v);
            if (!platform) return fail("unknown device \"" + v + "\" (desktop, android or ios)");
            cl.device = *platform;
        } else if (a == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number");
            // The negative start value marks failure: unless a full parse replaces it, the range
            // test below refuses it.
            double s = -1;
            if (AllDecimal(v, true)) {
                // from_chars ignores the locale, so the point is the decimal sign everywhere. The
                // end pointer must reach the end of the text, or only part of it was a number.
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s, std::chars_format::fixed);
                if (ec != std::errc() || end != v.data() + v.size()) s = -1;
            }
            if (!(s >= 0 && s <= kMaxSeconds))
                return fail("--seconds needs a decimal number of seconds from 0 to 36000, not \"" + v + "\"");
            cl.seconds = s;
        } else if (a == "--frames" || a == "--seed") {
            if (!value(v)) return fail(a + " needs a whole number");
            // The limit also appears in the message: 2160000 for frames, 4294967295 for a seed.
            const unsigned long long most = a == "--frames" ? kMaxFrames : UINT32_MAX;
            unsigned long long n = 0;
            bool good = AllDecimal(v, false);
            if (good) {
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                // ec catches numbers too big for unsigned long long, and the last test those that
                // fit but pass the limit: "--seed 4294967296" parses well and is refused here.
                good = ec == std::errc() && end == v.data() + v.size() && n <= most;
            }
            if (!good)
                return fail(a + " needs a decimal whole number from 0 to " + std::to_string(most) +
                            ", not \"" + v + "\"");
            if (a == "--frames")
                cl.frames = static_cast<long>(n);
            else
                cl.seed = static_cast<std::uint32_t>(n);
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    // A replay starts the way its recording did; nothing else may change that.
    if (!cl.replay.empty()) {
        // Seconds, frames and seed are tested for presence, not for value, so even "--frames 0"
        // conflicts with a replay.
        const bool others = cl.autopilot || !cl.script.empty() || !cl.dataDir.empty() ||
                            !cl.screenshot.empty() || !cl.scene.empty() || !cl.record.empty() || cl.seconds ||
                            cl.frames || cl.seed || !cl.settings.empty() ||
                            cl.device != hw::DevicePlatform::Desktop;
        if (others) return fail("--replay takes its run from the recording; only --content-dir goes with it");
    }
    return cl;
}

}  // namespace highwire
