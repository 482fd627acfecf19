/*
 * Checks the connection, records what the reward is for, then asks AdsLoader for the video.
 */
#include "ads/rewarded_video.h"

#include "ads/ads_loader.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/toast/toast.h"

namespace highwire {

void RequestRewardedVideo(hw::Engine& engine, RewardPurpose purpose) {
    auto* device = engine.GetService<hw::Device>();
    if (!device || !device->IsReachable()) {
        Toast::Of(engine).ShowShort("No Internet Connction");
        return;
    }
    // Stored before the video is requested, because OnRewardedComplete reads it when the reward is
    // earned.
    SavedState::Of(engine).SetPendingReward(purpose);
    if (AdsLoader* ads = AdsLoader::instance())
        ads->FreeCash();
    else
        hw::LogWarning("rewarded video: no ad scheduler is running");
}

}  // namespace highwire
