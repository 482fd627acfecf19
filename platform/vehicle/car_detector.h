#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace highwire {

class VehicleController;

// On an AI car's "Detector" trigger: the cars inside it, i.e. just ahead of the AI car.
class CarDetector final : public hw::Component {
  public:
    const std::vector<hw::Handle<VehicleController>>& cars() const { return cars_; }
    /// The nearest car inside, or nullptr.
    VehicleController* Nearest() const;

    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;
    void OnDisable() override { cars_.clear(); }
    void Inspect(hw::Inspector& in) const override;

  private:
    std::vector<hw::Handle<VehicleController>> cars_;
};

}  // namespace highwire
