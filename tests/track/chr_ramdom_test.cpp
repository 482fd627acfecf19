#include "track/chr_ramdom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "race/level_handler.h"

namespace highwire {
namespace {

// The race set-up as the spectators read it: only its drawn figure indices.
_LevelHandler& DrawnFigures(hw::Engine& engine, int first) {
    auto& holder = engine.CreateObject("LevelHandler");
    holder.SetActive(false);  // its own set-up does not run here
    auto& setup = holder.AddComponent<_LevelHandler>();
    setup.Chr1index = first;
    setup.Chr2index = first + 1;
    setup.Chr3index = first + 2;
    engine.SetInstance(&setup);
    return setup;
}

// Returns which figures of a spot with nine figures are shown after its start.
std::vector<int> Shown(int first, int charIndex, int figures = 9) {
    hw::Engine engine;
    DrawnFigures(engine, first);
    auto& spot = engine.CreateObject("Spot");
    auto& chr = spot.AddComponent<ChrRamdom>();
    chr.Charindex = charIndex;
    for (int i = 0; i < figures; ++i) {
        auto& figure = spot.AddChild("Figure" + std::to_string(i));
        figure.SetActive(false);
        chr.Char.push_back(&figure);
    }
    engine.Frame();
    std::vector<int> shown;
    for (int i = 0; i < figures; ++i)
        if (chr.Char[i]->activeSelf()) shown.push_back(i);
    return shown;
}

TEST(ChrRamdom, EachSpotShowsTheFigureItsIndexNames) {
    struct Case {
        int first, charIndex;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{6, 2, {8}}, Case{6, 0, {6}}, Case{0, 1, {1}}, Case{3, 2, {5}}, Case{2, 3, {}},
                          Case{2, -1, {}}}) {
        EXPECT_EQ(Shown(c.first, c.charIndex), c.shown)
            << "Chr1index " << c.first << ", Charindex " << c.charIndex;
    }
}

TEST(ChrRamdom, AFigureMissingFromAShortListShowsNothing) {
    EXPECT_EQ(Shown(6, 2, /*figures=*/8), std::vector<int>{});
}

}  // namespace
}  // namespace highwire
