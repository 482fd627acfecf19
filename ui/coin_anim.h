#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/sequence.h"

namespace highwire {

// On every activation the child coins burst out around the object, then fly one by one to
// `upperCoinPos` (the coin total on screen), where they vanish.
class CoinAnim : public hw::Component {
  public:
    hw::Handle<hw::GameObject> upperCoinPos;

    void OnEnable() override;
    /// The collect sequence.
    hw::Sequence CoinAddUp();
    /// Deactivates one coin.
    void HideCoin(hw::GameObject& child);

    void Inspect(hw::Inspector& in) const override;

  private:
    std::vector<hw::Handle<hw::GameObject>> Coins() const;
};

}  // namespace highwire
