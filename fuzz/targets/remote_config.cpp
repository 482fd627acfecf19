#include <memory>
#include <string>

#include "ads/ads_loader.h"
#include "content/content_files.h"
#include "engine/engine.h"
#include "engine/pref_store.h"
#include "engine/remote_config.h"
#include "engine/settings.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"

namespace highwire::fuzz {

namespace {

// The ad scheduler that reads the remote values, in a scene of its own, with the shipped defaults.
struct AdsUnderTest {
    ScratchFolder data{"remote_config"};
    nlohmann::json defaults;
    hw::Engine engine;

    AdsUnderTest() {
        std::string error;
        const auto settings = hw::Settings::Load(DefaultContentFolder() + "/settings.json", &error);
        if (!error.empty()) Broken(error);
        if (const nlohmann::json* shipped = settings.Find("remoteConfig")) defaults = *shipped;
        engine.SetService(std::make_shared<hw::PrefStore>(""));
        engine.SetService(std::make_shared<hw::RemoteConfig>());
        engine.RegisterScene("Ads",
                             [](hw::Scene& s) { s.CreateRoot("AdsLoader").AddComponent<AdsLoader>(); });
        engine.LoadSceneNow("Ads");
        engine.Frame();
    }
};

}  // namespace

// remote_config.json in the data folder, read at start over the settings' defaults; then the values
// the game takes from it: the ad sequences and the banner switch.
void FuzzRemoteConfig(std::string_view input) {
    static AdsUnderTest game;
    game.data.Write("remote_config.json", input);
    auto remote = std::make_shared<hw::RemoteConfig>();
    remote->Load(game.defaults, game.data.path());
    game.engine.SetService(remote);
    remote->GetInt("AdsAmount", 0);
    auto* ads = game.engine.GetInstance<AdsLoader>();
    if (!ads) Broken("the ad scheduler is gone");
    if (!ads->ParseSequences() && remote->GetString("AdsSequence", "") == ads->DefaultAdsSequenceTemplete)
        Broken("the default ad sequence does not parse");
}

}  // namespace highwire::fuzz
