#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/handle.h"

namespace hw {
class Engine;
}

namespace highwire {

class Network0Ads;
class Network1Ads;
class Network2Ads;
class Network3Ads;
class TestAdNetwork;
class TestAdScreen;

// The account settings the adapters start with (network 1 needs none).
struct AdNetworkIds {
    std::string Network0AppId;
    std::string Network0BannerId;
    std::string Network0InterstitialId;
    std::string Network0RewardedVideoId;
    std::string Network2GameId;
    std::string Network3AppKey;
};

// The four ad network adapters as one engine service. What comes back from them goes through two
// hooks that the game sets: `log` for their diagnostic lines and `reward` for an earned reward.
class AdNetworks {
  public:
    /// Starts the four adapters; each begins loading its ads at once.
    AdNetworks(hw::Engine& engine, const AdNetworkIds& ids);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    /// Starts the adapters and registers them as the engine's service (replacing any before).
    static AdNetworks& Install(hw::Engine& engine, const AdNetworkIds& ids);

    Network0Ads& network0() { return *network0_; }
    Network1Ads& network1() { return *network1_; }
    Network2Ads& network2() { return *network2_; }
    Network3Ads& network3() { return *network3_; }
    /// The test side of network 0..3, or nullptr.
    TestAdNetwork* network(int digit);
    /// The full-screen test ad, built on first use.
    TestAdScreen& screen();
    /// Sets the loading time of all four networks.
    void SetLoadingTime(float seconds);

    /// Swaps in another adapter (a test double); it replaces the one of its network.
    void Replace(std::unique_ptr<Network0Ads> adapter);
    void Replace(std::unique_ptr<Network1Ads> adapter);
    void Replace(std::unique_ptr<Network2Ads> adapter);
    void Replace(std::unique_ptr<Network3Ads> adapter);

    std::function<void(const std::string&)> log;  // unset: the platform log
    std::function<void()> reward;
    void Log(const std::string& line) const;
    void GiveReward() const;

    hw::Engine& engine() const { return engine_; }
    const AdNetworkIds& ids() const { return ids_; }

  private:
    void AbandonShowOf(int digit);

    hw::Engine& engine_;
    AdNetworkIds ids_;
    int system_ = 0;
    hw::Handle<TestAdScreen> screen_;
    std::unique_ptr<Network0Ads> network0_;
    std::unique_ptr<Network1Ads> network1_;
    std::unique_ptr<Network2Ads> network2_;
    std::unique_ptr<Network3Ads> network3_;
};

}  // namespace highwire
