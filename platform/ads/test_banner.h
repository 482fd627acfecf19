#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Engine;
class RectTransform;
}  // namespace hw

namespace highwire {

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* BannerPositionName(BannerPosition position);

// A test network's banner: a strip on a canvas of its own, at one of seven screen positions.
class TestBanner : public hw::Component {
  public:
    static constexpr int SortingOrder = 29000;

    int network = 0;
    BannerPosition position = BannerPosition::Bottom;
    bool visible = false;
    std::function<void()> onClick;

    /// Builds the banner, hidden, at a position.
    static TestBanner& Create(hw::Engine& engine, int network, BannerPosition position);

    void MoveTo(BannerPosition where);
    void SetVisible(bool show);
    void Inspect(hw::Inspector& in) const override;

  private:
    hw::Handle<hw::RectTransform> strip_;
};

}  // namespace highwire
