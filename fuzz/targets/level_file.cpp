#include <cmath>
#include <string>

#include "content/content_files.h"
#include "content/track/course_layout.h"
#include "content/track/course_paths.h"
#include "content/track/level_data.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"

namespace highwire::fuzz {

namespace {

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// A level file in the content folder, loaded as the race loads level 1; a level it accepts is laid
// out and given its drivers' lanes as the level builder does. The meshes, built from the layout
// checked here, are left out: they would take most of the time.
void FuzzLevelFile(std::string_view input) {
    static const ScratchFolder content("level_file");
    content.Write("levels/" + LevelFileName(1), input);
    ContentFiles files(content.path());
    const LevelData level = LoadLevel(files, 1);
    if (level.pieces.empty()) Broken("a level without pieces");
    const CourseLayout course = LayOutCourse(level);
    if (course.pieces.size() != level.pieces.size()) Broken("the layout lost pieces");
    for (const TrackFrame& frame : course.samples)
        if (!Finite(frame.position) || !Finite(frame.forward)) Broken("the course leaves finite space");
    const auto zones = JumpZones(course, level);
    for (const float lane : {-0.25f, 0.25f}) LanePoints(course, level, lane, zones);
}

}  // namespace highwire::fuzz
