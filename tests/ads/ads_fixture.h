/*
 * Builds a running ad scene for the tests without real networks. AdsFixture installs the services
 * and four test networks, loads a scene with the loader and the reward dispatcher, and runs one
 * frame so that a test starts with live components. Options choose the platform, remote values and
 * readiness beforehand; results are read back from the loader's log lines or the captured platform
 * log.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_loader.h"
#include "ads/on_rewarded_complete.h"
#include "ads/u_analytical.h"
#include "engine/data_folder.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/remote_config.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/test_ad_network.h"
#include "tests/scratch_folder.h"

namespace ads_test {

inline highwire::AdNetworkIds TestIds() {
    return {"app-0", "banner-0", "interstitial-0", "rewarded-0", "game-2", "key-3"};
}

// A scratch folder removed again at the end of the test.
struct TempFolder : testpaths::ScratchFolder {
    TempFolder() : ScratchFolder("ads") {}
};

// Platform log lines while the test runs.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        id = hw::PlatformLog::AddSink([this](hw::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { hw::PlatformLog::RemoveSink(id); }
    // Counts lines equal to the whole text, whereas Contains accepts a part of a line.
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines) n += l == text;
        return n;
    }
    bool Contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// The defaults describe an Android phone on which no network has an ad. The helpers below each
// change one field and leave the others.
struct Options {
    hw::DevicePlatform platform = hw::DevicePlatform::Android;
    // When unset, the key is not written at all, so the loader meets a configuration without it.
    std::optional<std::string> sequence;  // "AdsSequence" in the remote configuration
    int adsAmount = 1;
    highwire::AdReadiness readiness = highwire::AdReadiness::NoFill;
};
inline Options OnPlatform(hw::DevicePlatform platform) {
    Options o;
    o.platform = platform;
    return o;
}
inline Options WithSequence(std::string sequence) {
    Options o;
    o.sequence = std::move(sequence);
    return o;
}
inline Options AllNetworks(highwire::AdReadiness readiness) {
    Options o;
    o.readiness = readiness;
    return o;
}

// The scheduler on the phone identity with the four test networks, loading at once, and a
// dispatcher, in a scene "Ads" that has been started.
struct AdsFixture {
    // Members are destroyed in reverse order, so the folder and the log capture outlast the
    // engine. Lines written while the engine is built or torn down are therefore captured too.
    TempFolder folder;
    LogCapture log;
    hw::Engine engine;
    std::shared_ptr<hw::PrefStore> prefs = std::make_shared<hw::PrefStore>("");
    std::shared_ptr<hw::RemoteConfig> remote = std::make_shared<hw::RemoteConfig>();
    std::shared_ptr<hw::Device> device;
    highwire::AdNetworks* networks = nullptr;

    explicit AdsFixture(Options o = {}) {
        device = std::make_shared<hw::Device>(o.platform, true);
        // Fixes the device as online, so results do not depend on the connection of the machine
        // running the tests.
        device->SetReachableOverride(true);
        engine.SetService(prefs);
        engine.SetService(remote);
        engine.SetService(device);
        engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{folder.string()}));
        engine.SetService(std::make_shared<hw::UiScreen>());
        engine.SetService(std::make_shared<hw::EventSystem>(engine));
        // Remote values and readiness are set before the scene loads, so the loader finds them
        // from its first moment.
        if (o.sequence) remote->SetValue("AdsSequence", *o.sequence);
        remote->SetValue("AdsAmount", o.adsAmount);
        networks = &highwire::AdNetworks::Install(engine, TestIds());
        networks->SetLoadingTime(0);
        for (int n = 0; n < 4; ++n) networks->network(n)->SetReadiness(o.readiness);
        engine.RegisterScene("Ads", [](hw::Scene& s) {
            // This o is the new scene object, not the options; the lambda captures nothing, so the
            // options cannot be used inside it.
            auto& o = s.CreateRoot("AdsLoader");
            auto& loader = o.AddComponent<highwire::AdsLoader>();
            loader.Analyticals = &o.AddComponent<highwire::UAnalytical>();
            s.CreateRoot("Rewards").AddComponent<highwire::OnRewardedComplete>();
        });
        engine.LoadSceneNow("Ads");
        // Loading creates the objects; the frame after it lets them start before the test body
        // runs.
        engine.Frame();
    }

    // Looks the loader up at each call and dereferences it unchecked, so the scene has to be
    // loaded.
    highwire::AdsLoader& ads() { return *engine.GetInstance<highwire::AdsLoader>(); }

    // The networks asked for an ad since the last call, in order, read from the adapters' lines.
    std::vector<int> Asked() {
        std::vector<int> out;
        // Taking the lines empties the loader's buffer. Asked and Lines share it, so whichever is
        // called first leaves nothing for the other.
        for (const auto& line : ads().TakeLogLines()) {
            const bool request = line.ends_with(": no ad ready") || line.ends_with(": showing");
            // The prefix is 11 characters long, so the digit follows at index 11: "Ad network 2:
            // showing" gives 2. One digit is enough for networks 0 to 3.
            if (request && line.starts_with("Ad network ")) out.push_back(line[11] - '0');
        }
        return out;
    }
    std::vector<std::string> Lines() { return ads().TakeLogLines(); }
};

}  // namespace ads_test
