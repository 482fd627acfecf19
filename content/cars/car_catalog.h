#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/vehicle/vehicle_controller.h"

namespace hw {
class Engine;
}

namespace highwire {

enum class CarStyle { Hatch, Pickup, Coupe, Suv, Racer, Muscle, Roadster, Wedge, Van };

// How a car looks: its silhouette, its size and its colours.
struct CarLooks {
    CarStyle style = CarStyle::Hatch;
    glm::vec4 body{0.2f, 0.5f, 0.9f, 1.0f};
    glm::vec4 cabin{0.85f, 0.9f, 0.95f, 1.0f};
    glm::vec4 accent{1.0f};
    glm::vec4 wheel{0.13f, 0.13f, 0.13f, 1.0f};
    glm::vec4 rim{0.8f, 0.8f, 0.82f, 1.0f};
    float length = 4.0f;  // m
    float width = 1.8f;
    float height = 0.55f;  // of the lower body, without the cabin
    bool spoiler = false;
};

// One car of the garage: its price, its driving stats and its looks. Cars are numbered from 0 in
// garage order.
struct CarData {
    std::string name;
    int price = 0;
    CarStats stats;
    float wheelBase = 2.6f;
    float trackWidth = 1.6f;
    float wheelRadius = 0.35f;
    CarLooks looks;
};

// The ten cars of the game, read once from "cars.json" and checked: every value out of its range,
// missing or of the wrong kind is reported with the car and the field and replaced by a safe value,
// so a damaged file still gives ten drivable cars.
class CarCatalog {
  public:
    static constexpr int CarCount = 10;

    /// Reads a catalogue document; every problem found is added to `problems` (when given).
    static CarCatalog FromJson(const nlohmann::json& doc, std::vector<std::string>* problems);
    /// The engine's catalogue, read from the content folder on first use; problems are logged as errors.
    static const CarCatalog& Of(hw::Engine& engine);

    const std::vector<CarData>& cars() const { return cars_; }
    int size() const { return static_cast<int>(cars_.size()); }
    /// Car `index`; a number without a car gives the nearest one, with a log line.
    const CarData& car(int index) const;

  private:
    std::vector<CarData> cars_;
};

const char* CarStyleName(CarStyle style);

}  // namespace highwire
