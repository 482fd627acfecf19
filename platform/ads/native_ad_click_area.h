#pragma once
#include <memory>

#include "engine/tap_surface.h"

namespace highwire {

class NativeAd;

// Put on the objects a native ad registers as its image objects: a tap on the object is a click on
// the ad (and still raises the surface's own onClick for whatever the scene binds there).
class NativeAdClickArea : public hw::TapSurface {
  public:
    std::weak_ptr<NativeAd> ad;

    void Inspect(hw::Inspector& in) const override;

  protected:
    void OnTap() override;
};

}  // namespace highwire
