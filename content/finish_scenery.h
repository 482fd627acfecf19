#pragma once

namespace hw {
class GameObject;
}

namespace highwire {

// The finish scenery of a level, built at the level's finish anchor (the end of the course, +z ahead):
//   "Stage"     a run-out slab the cars roll onto after the line
//   "Baloons"   balloon arches over the run-out, taken away when the podium shows
//   "Confetti"  the confetti that falls from the line to the podium
//   "EndScene"  the scenery of the finish sequence, addressed by child number:
//     0, 1   weights that drop on the two finish cars (race mode, 3 s into the sequence)
//     2..4   the podium places 1, 2 and 3, each with a model of every car (CarPositions)
//     5      the podium, shown from the line on
//     6      the podium camera, orbiting the winner
//     7, 8   the two finish cars that the weights smash (race mode)
//     9      the runner-up's spotlight (race mode)
//     10     the crowd: spots of nine spectators each, one shown per race
//     11     the third place's spotlight (race mode)
//     12     fireworks (race mode)
// Returns the scenery's root.
hw::GameObject& BuildFinishScenery(hw::GameObject& anchor, int levelNumber);

}  // namespace highwire
