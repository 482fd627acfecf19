#pragma once
#include <map>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ui/ui_event.h"

namespace hw {

// A 3D object that takes taps as a button does: a finger (or the mouse) that goes down and comes up
// over the object's mesh, with no widget in front of it at either end, is a click.
class TapSurface : public Component {
  public:
    UiEvent<> onClick;

    void Update() override;
    void Inspect(Inspector& in) const override;

  protected:
    /// A click; raises onClick.
    virtual void OnTap() { onClick.Invoke(); }

  private:
    bool Hits(glm::vec2 screen) const;
    std::map<int, bool> pressed_;  // finger -> went down on this object
};

}  // namespace hw
