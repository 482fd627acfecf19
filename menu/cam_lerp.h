#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
}

namespace highwire {

// Glides the menu camera to one of the stations under `parent`: each frame it covers a growing
// share of the way left, and lands exactly once `time2reach` seconds have passed.
class CamLerp : public hw::Component {
  public:
    static CamLerp* instance();

    hw::Handle<hw::GameObject> parent;
    int num = 0;
    float t = 0;
    float time2reach = 5.0f;

    void Start() override;
    void Update() override;
    void Inspect(hw::Inspector& in) const override;

    void OnNext();
    void OnPrevious();

  private:
    int StationCount() const;
};

}  // namespace highwire
