#include <string>
#include <vector>

#include "content/replay/run_setup.h"
#include "engine/replay/replay_tape.h"
#include "fuzz/fuzz_targets.h"

namespace highwire::fuzz {

// A replay file, as `--replay` reads it. The checksum turns away nearly every changed file at its
// prefix, so an input starting with "B" is taken as a tape's body and wrapped as a whole file first:
// the fuzzer reaches the body's reader too. A tape that reads must write back to the same tape.
void FuzzReplayTape(std::string_view input) {
    std::vector<unsigned char> bytes(input.begin(), input.end());
    if (!input.empty() && input.front() == 'B') bytes = hw::PackTapeBody({input.begin() + 1, input.end()});
    std::string error;
    const std::optional<hw::ReplayTape> tape = hw::DecodeTape(bytes, &error);
    if (!tape) {
        if (error.empty()) Broken("a refused tape gave no reason");
        return;
    }
    std::string again;
    const std::optional<hw::ReplayTape> back = hw::DecodeTape(hw::EncodeTape(*tape), &again);
    if (!back) Broken("a tape that read does not read back: " + again);
    if (back->header != tape->header || back->frames != tape->frames || back->trailing != tape->trailing ||
        back->web != tape->web || back->reachable != tape->reachable || back->syncs != tape->syncs ||
        back->result != tape->result || back->clock.size() != tape->clock.size())
        Broken("a tape that read writes back to another");
    std::string why;
    SetupOfHeader(tape->header, &why);
}

}  // namespace highwire::fuzz
