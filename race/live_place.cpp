/*
 * Works out the player's place among three cars by how far each has come along one shared path.
 * Update refreshes the tracked cars from _LevelHandler, turns each position into a distance
 * through Progress and lets PlaceAmong count who is ahead. Once the player has finished, the place
 * is frozen.
 */
#include "race/live_place.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/level_handler.h"
#include "race/oponents.h"
#include "race/player.h"

namespace highwire {

// A finished opponent counts as ahead whatever its distance, and a tie goes to the player. With
// the player at 120 and opponents at 150 and 90, the place is 2; if the one at 90 has finished, it
// is 3.
int LivePlace::PlaceAmong(float playerProgress, const std::vector<float>& progress,
                          const std::vector<bool>& finished) {
    int place = 1;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const bool done = i < finished.size() && finished[i];
        if (done || progress[i] > playerProgress) ++place;
    }
    return place;
}

float LivePlace::Progress(Tracked& t, const WaypointPath& path) {
    hw::GameObject* car = t.car.get();
    // A car that is gone or switched off keeps its last distance instead of dropping to the start.
    if (!car || !car->activeInHierarchy()) return t.progress;
    const glm::vec3 pos = car->transform().position();
    // Starting from the last segment keeps a car from being matched to another stretch of the
    // course that passes close by.
    PathLocation loc = t.located ? path.Closest(pos, t.segment, 4) : path.Closest(pos);
    if (loc.offset > 25.0f) loc = path.Closest(pos);  // put back at a checkpoint
    t.located = true;
    t.segment = loc.segment;
    t.progress = loc.distance;
    return t.progress;
}

void LivePlace::Update() {
    _LevelHandler* setup = _LevelHandler::instance();
    if (!setup || !setup->LeftSideOponet || !setup->RightSideOponent) {
        place_ = cars_ = 0;
        return;
    }
    if (frozen_) return;
    if (!path_)
        if (hw::GameObject* p = engine().FindWithTag("PlayerWayPoint"))
            path_ = p->GetComponent<WaypointPath>();
    const WaypointPath* path = path_.get();
    hw::GameObject* car = engine().FindWithTag("Player");
    if (!path || path->count() < 2 || !car) return;
    // A respawn creates a new object, so a changed pointer means the remembered segment no longer
    // applies.
    if (player_.car.get() != car) {
        player_.car = car;
        player_.located = false;  // a respawned car starts anew at its checkpoint
    }
    left_.car = setup->LeftSideOponet;
    right_.car = setup->RightSideOponent;
    const float mine = Progress(player_, *path);
    std::vector<float> progress;
    std::vector<bool> finished;
    for (Tracked* t : {&left_, &right_}) {
        progress.push_back(Progress(*t, *path));
        const hw::GameObject* o = t->car.get();
        const _Oponents* rules = o ? o->GetComponent<_Oponents>() : nullptr;
        finished.push_back(rules && rules->ClearCheck);
    }
    cars_ = 3;
    const _Player* rules = car->GetComponent<_Player>();
    place_ = PlaceAmong(mine, progress, finished);
    // Set after the place is computed, so the finishing frame still counts and opponents arriving
    // later cannot change it.
    if (rules && rules->ClearCheck) frozen_ = true;
}

void LivePlace::Inspect(hw::Inspector& in) const {
    in("place", place_);
    in("cars", cars_);
}

}  // namespace highwire
