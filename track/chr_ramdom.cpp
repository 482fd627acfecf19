/*
 * Activates the figure from `Char` whose index the race set-up holds for this spot; the set-up's
 * instance and indices must be ready before Start runs.
 */
#include "track/chr_ramdom.h"

#include <string>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "race/level_handler.h"

namespace highwire {

void ChrRamdom::Start() {
    auto* setup = _LevelHandler::instance();
    if (!setup) {
        hw::LogWarning("ChrRamdom on " + gameObject().Path() + ": no race set-up, no figure shown");
        return;
    }
    int figure = -1;
    switch (Charindex) {
        case 0:
            figure = setup->Chr1index;
            break;
        case 1:
            figure = setup->Chr2index;
            break;
        case 2:
            figure = setup->Chr3index;
            break;
        default:
            return;  // any other spot shows nothing
    }
    // Also catches a negative index; with nine figures, 0 to 8 pass.
    if (figure < 0 || figure >= static_cast<int>(Char.size())) {
        hw::LogWarning("ChrRamdom on " + gameObject().Path() + ": no figure " + std::to_string(figure) +
                       " among " + std::to_string(Char.size()));
        return;
    }
    // An empty handle in the list shows nothing, without a warning. The other figures are not
    // touched, so they must already be inactive.
    if (auto* o = Char[figure].get()) o->SetActive(true);
}

void ChrRamdom::Inspect(hw::Inspector& in) const {
    in("Char", Char);
    in("Charindex", Charindex);
}

}  // namespace highwire
