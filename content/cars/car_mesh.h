#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/cars/car_catalog.h"
#include "engine/mesh.h"

namespace hw {
class Engine;
}

namespace highwire {

// A piece of a wrecked car, in car space: its mesh is centred on `center`.
struct CarPieceMesh {
    std::string name;
    hw::MeshPtr mesh;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // of its collision box
};

// The low-poly meshes of one car, in car space (+z forward, +y up, the origin between the wheels at
// the height of the car's root). The body holds everything but the brake lights, which draw with
// their own material, and the wheels, which turn and steer.
struct CarMeshSet {
    hw::MeshPtr body;
    hw::MeshPtr brakeLights;
    hw::MeshPtr wheel;  // one wheel, axle along x, centred
    std::vector<CarPieceMesh> wreckPieces;
    glm::vec3 bodyCenter{0.0f};  // of the car's collision box
    glm::vec3 bodySize{1.0f};
    float bodyBottom = 0.3f;  // height of the underside above the car's origin
};

/// Builds the meshes of a car from its data.
CarMeshSet BuildCarMeshes(const CarData& car);
/// The meshes of car `index` of the engine's catalogue, built once and shared by every copy of the car.
std::shared_ptr<const CarMeshSet> CarMeshes(hw::Engine& engine, int index);

}  // namespace highwire
