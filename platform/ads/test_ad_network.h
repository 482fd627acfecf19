#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/test_ad_screen.h"

namespace highwire {

class AdNetworks;

// Whether a test network fills its ad requests, like the test modes of ad SDKs.
enum class AdReadiness {
    Ready,   // every load fills
    NoFill,  // no load fills
    After,   // loads fill once the network has been asked for an ad N times
};
std::optional<AdReadiness> ParseAdReadiness(std::string_view name);
const char* AdReadinessName(AdReadiness readiness);

// The desktop side of one ad network: its ad formats load in the background (a loading time of
// real seconds, filled or not by the readiness), a show covers the screen with a test ad, and the
// next ad starts loading once a show ends. Every line goes through the networks' diagnostic log.
class TestAdNetwork {
  public:
    TestAdNetwork(AdNetworks& owner, int network);
    virtual ~TestAdNetwork() = default;
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    int network() const { return network_; }
    /// Changes the readiness; loaded ads are dropped and every format starts loading again.
    void SetReadiness(AdReadiness readiness, int after = 0);
    AdReadiness readiness() const { return readiness_; }
    int readyAfter() const { return after_; }
    /// Show requests made to this network since its readiness was last set.
    int requests() const { return requests_; }
    void SetLoadingTime(float seconds);
    float loadingTime() const { return loadingTime_; }
    /// Length of a shown test ad, real seconds.
    float adSeconds = 5.0f;

    /// Whether the format has an ad ready.
    bool IsLoaded(const std::string& format) const;
    /// Advances the loads in progress.
    virtual void Tick(float realDelta);
    /// What a load that does not fill reports (the native ads' failed event carries it).
    std::string failureMessage = "No fill";
    nlohmann::json Describe() const;

  protected:
    using Settings = std::vector<std::pair<std::string, std::string>>;  // name, value
    /// A format the network serves; `required` lists the id settings a load needs.
    void AddFormat(std::string format, Settings required);
    void Load(const std::string& format);
    /// Shows the format's ad. With none ready it starts a load and answers false.
    bool Show(const std::string& format, bool rewarded, std::function<void()> onCompleted,
              std::function<void(TestAdEnd)> onClosed);
    void Log(const std::string& line) const;
    AdNetworks& owner() const { return owner_; }
    /// Whether a load that finishes now fills, by the readiness.
    bool FillsNow() const;
    /// Counts an ad request that is not a show (a native load) towards "ready after N".
    void CountRequest() { ++requests_; }

  private:
    enum class State { Empty, Loading, Loaded };
    struct Format {
        std::string name;
        Settings required;
        State state = State::Empty;
        float loadLeft = 0;
    };
    Format* Find(const std::string& format);
    const Format* Find(const std::string& format) const;
    void FinishLoad(Format& format);

    AdNetworks& owner_;  // owns this network
    int network_;
    AdReadiness readiness_ = AdReadiness::Ready;
    int after_ = 0;
    int requests_ = 0;
    float loadingTime_ = 1.0f;
    std::vector<Format> formats_;
};

}  // namespace highwire
