/*
 * Owns four ad adapters and drives them from one engine system, which ticks each with the unscaled
 * frame time. The adapters keep a reference to this object and use it for settings, log lines and
 * rewards, so it has to outlive them. They share one full-screen test ad, made when first asked
 * for. Before an adapter is replaced or the service goes away, a show that could still call into
 * it is abandoned.
 */
#include "platform/ads/ad_networks.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ads/network0_ads.h"
#include "platform/ads/network1_ads.h"
#include "platform/ads/network2_ads.h"
#include "platform/ads/network3_ads.h"
#include "platform/ads/test_ad_screen.h"

namespace highwire {

// The adapters read ids() while they are being constructed, so engine_ and ids_ are initialised
// before the body makes them. The log hook cannot be set yet at this point, so lines logged
// through it here go to the platform log.
AdNetworks::AdNetworks(hw::Engine& engine, const AdNetworkIds& ids) : engine_(engine), ids_(ids) {
    network0_ = std::make_unique<Network0Ads>(*this);
    network1_ = std::make_unique<Network1Ads>(*this);
    network2_ = std::make_unique<Network2Ads>(*this);
    network3_ = std::make_unique<Network3Ads>(*this);
    // Loads run on real time, so they go on while the game is paused.
    system_ = engine_.AddSystem(hw::Stage::Tweens, [this](float) {
        const float step = engine_.time.unscaledDeltaTime;
        for (int n = 0; n < 4; ++n) network(n)->Tick(step);
    });
}

// The system goes first because its lambda captures this. The screen is abandoned while the
// adapters still exist: they are members, destroyed only after this body has run.
AdNetworks::~AdNetworks() {
    engine_.RemoveSystem(system_);
    if (auto* screen = screen_.get()) {
        screen->Abandon();
        engine_.Destroy(&screen->gameObject());
    }
}

AdNetworks& AdNetworks::Install(hw::Engine& engine, const AdNetworkIds& ids) {
    auto networks = std::make_shared<AdNetworks>(engine, ids);
    engine.SetService(networks);
    return *networks;
}

TestAdNetwork* AdNetworks::network(int digit) {
    switch (digit) {
        case 0:
            return network0_.get();
        case 1:
            return network1_.get();
        case 2:
            return network2_.get();
        case 3:
            return network3_.get();
        default:
            return nullptr;
    }
}

TestAdScreen& AdNetworks::screen() {
    if (auto* screen = screen_.get()) return *screen;
    TestAdScreen& screen = TestAdScreen::Create(engine_);
    screen_ = &screen;
    return screen;
}

void AdNetworks::SetLoadingTime(float seconds) {
    for (int n = 0; n < 4; ++n) network(n)->SetLoadingTime(seconds);
}

// A show of another network is left running: with network 2 on screen, replacing network 1 does
// not disturb it.
void AdNetworks::AbandonShowOf(int digit) {
    // The showing ad calls back into its adapter, which is going away.
    if (auto* screen = screen_.get(); screen && screen->showing && screen->network == digit)
        screen->Abandon();
}

// The assignment destroys the old adapter, so its show must be abandoned before that. The new
// adapter must not be null, since the tick calls through all four pointers unchecked. A loading
// time set earlier is not passed on to it.
void AdNetworks::Replace(std::unique_ptr<Network0Ads> adapter) {
    AbandonShowOf(0);
    network0_ = std::move(adapter);
}
void AdNetworks::Replace(std::unique_ptr<Network1Ads> adapter) {
    AbandonShowOf(1);
    network1_ = std::move(adapter);
}
void AdNetworks::Replace(std::unique_ptr<Network2Ads> adapter) {
    AbandonShowOf(2);
    network2_ = std::move(adapter);
}
void AdNetworks::Replace(std::unique_ptr<Network3Ads> adapter) {
    AbandonShowOf(3);
    network3_ = std::move(adapter);
}

void AdNetworks::Log(const std::string& line) const {
    if (log)
        log(line);
    else
        hw::LogInfo(line);
}

void AdNetworks::GiveReward() const {
    if (reward)
        reward();
    else
        hw::LogWarning("an ad earned a reward but nothing receives rewards");
}

}  // namespace highwire
