#pragma once
// The race frame's fair anchor: the level's collision world rebuilt in raw Bullet, with Bullet's own
// btRaycastVehicle driving the same cars from the same places, each steered along the course's path by
// a plain pursuit controller. It is what a user would build who took Bullet's vehicle instead of ours.
#include <memory>

namespace hw {
class Engine;
}

namespace highwire {

struct BulletReferenceWorld;

class BulletVehicleReference {
  public:
    /// Copies the race scene as it stands: static and trigger colliders, kinematic hazards, loose bodies
    /// and every car with a VehicleController (chassis, mass, centre of mass, wheels, suspension, grip).
    explicit BulletVehicleReference(hw::Engine& race);
    ~BulletVehicleReference();
    BulletVehicleReference(const BulletVehicleReference&) = delete;
    BulletVehicleReference& operator=(const BulletVehicleReference&) = delete;

    /// One fixed step: the hazards take their poses from the race, the controllers steer, Bullet steps
    /// (the vehicles' wheel rays and forces run inside it), and a car off the course is put back.
    void Step(float dt);

    struct Figures {
        int staticColliders = 0, triggers = 0, kinematicBodies = 0, looseBodies = 0, cars = 0;
        double seconds = 0;     // driven
        double meanSpeed = 0;   // m/s over every car and step
        double pathMetres = 0;  // covered along the path, all cars, respawns not counted
        int respawns = 0;       // put back after a fall, a roll or getting stuck
        int laps = 0;           // courses driven to their end and started again
    };
    Figures figures() const;

  private:
    std::unique_ptr<BulletReferenceWorld> world_;
};

}  // namespace highwire
