#pragma once
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace highwire {

class NativeAd;

// Put on the objects a native ad registers as its image objects: a tap that goes down and up on
// the object (and on no widget in front of it) is a click on the ad.
class NativeAdClickArea : public hw::Component {
  public:
    std::weak_ptr<NativeAd> ad;

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    bool Hits(glm::vec2 screen) const;
    std::map<int, bool> pressed_;  // finger -> went down on this object
};

}  // namespace highwire
