#pragma once
#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

class WaypointPath;

// The player's place in the race as it stands, from the cars' progress: a car across the finish line
// is ahead of every car still racing; the others are ordered by how far along the course's centre
// line ("PlayerWayPoint") they are. Once the player crosses the line the place stays as it was then.
// 0 while there is no race (the solo mode, or no player car yet).
class LivePlace : public hw::Component {
  public:
    int place() const { return place_; }
    int cars() const { return cars_; }

    /// The place of a player still racing: 1 + the other cars already across the line + those still
    /// racing that are further along.
    static int PlaceAmong(float playerProgress, const std::vector<float>& progress,
                          const std::vector<bool>& finished);

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    struct Tracked {
        hw::Handle<hw::GameObject> car;
        std::size_t segment = 0;
        bool located = false;
        float progress = 0.0f;
    };
    float Progress(Tracked& t, const WaypointPath& path);

    hw::Handle<WaypointPath> path_;
    Tracked player_, left_, right_;
    int place_ = 0;
    int cars_ = 0;
    bool frozen_ = false;
};

}  // namespace highwire
