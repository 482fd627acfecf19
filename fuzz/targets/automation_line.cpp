#include <string>

#include "content/game_setup.h"
#include "engine/automation.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"

namespace highwire::fuzz {

namespace {

// The game as the program sets it up: headless, on a data folder of its own, every address it would
// fetch on a closed port of this machine, in the main menu. One game takes every input of the process.
struct GameUnderTest {
    ScratchFolder data{"automation_line"};
    hw::Engine engine{hw::EngineConfig{.seed = 1}};
    hw::Automation* automation = nullptr;

    GameUnderTest() {
        GameOptions options;
        options.dataDir = data.path();
        options.settingOverrides = LoopbackAddresses();
        std::string error;
        if (!SetUpGame(engine, options, &error)) Broken(error);
        automation = engine.GetService<hw::Automation>();
        // The back key twice or the quit dialog ends a player's game; this one has more lines to take.
        engine.GetService<hw::Device>()->quitHook = [] {};
        engine.LoadSceneNow("MainMenu");
    }
};

double NumberField(const nlohmann::json& request, const char* key, double absent) {
    auto it = request.find(key);
    return it != request.end() && it->is_number() ? it->get<double>() : absent;
}

// Millions of lines go to one game: a line that would end it, or run it or wait for long, is left
// out. Its checks are still reached: by every malformed form of it and by the cheap values.
bool Affordable(const std::string& line) {
    const auto parsed = hw::ParseJson(line, hw::JsonLimits{}, nullptr);
    if (!parsed) return true;
    const nlohmann::json& request = *parsed;
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) return true;
    const std::string cmd = request["cmd"].get<std::string>();
    if (cmd == "quit") return false;
    if (cmd == "frames") return NumberField(request, "n", 0) <= 3;
    if (cmd == "seconds") return NumberField(request, "s", 0) <= 0.05;
    if (cmd == "webwait") return NumberField(request, "timeout", 60) <= 0.05;
    return true;
}

void CheckAnswer(const std::string& line, const std::string& answer) {
    std::string error;
    const auto parsed = hw::ParseJson(answer, hw::JsonLimits{}, &error);
    if (answer.find('\n') != std::string::npos || !parsed || !parsed->is_object() ||
        !parsed->contains("ok") || !(*parsed)["ok"].is_boolean())
        Broken("the answer to " + hw::PrintableText(line) +
               " is not one JSON line with \"ok\": " + hw::PrintableText(answer));
}

}  // namespace

// Protocol lines as the program reads them from a script or stdin: each non-blank line is a request,
// and each answer must be one line of JSON with "ok".
void FuzzAutomationLine(std::string_view input) {
    static GameUnderTest game;
    size_t from = 0;
    while (from <= input.size()) {
        size_t end = input.find('\n', from);
        if (end == std::string_view::npos) end = input.size();
        const std::string line(input.substr(from, end - from));
        from = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos || !Affordable(line)) continue;
        CheckAnswer(line, game.automation->HandleLine(line));
    }
    if (game.engine.quitRequested()) Broken("the game was ended by a line other than quit");
}

}  // namespace highwire::fuzz
