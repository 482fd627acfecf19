/*
 * Runs the cross promotion component through its start-up against a test server and a cache
 * directory, then compares requests, cached files, log lines and the two panels. The usual path is
 * Serve to publish a descriptor and its media, Open to start the component, and Settle to let the
 * downloads finish. The cache lasts from one Open to the next within a test, which is how the
 * tests for new versions, failures and damaged files get their starting state. TakeRequests and
 * log.clear() drop what an earlier run left, so later checks see only the new run. The final tests
 * call the panel methods directly to reach single branches.
 */
#include <algorithm>
#include <set>

#include "tests/promo/promo_fixture.h"

namespace highwire::testing {
namespace {

using Requests = std::vector<std::string>;

// Finds the widgets by their path in the scene, so the tests read what is shown and not what the
// component believes. A renamed or moved scene object breaks these lookups.
class CrossPromotionTest : public PromoFixture {
  protected:
    hw::Text& HomeTitle() {
        return *engine.FindByPath("Canvas/HomePanel/HomeCrossPromotion/GameName")->GetComponent<hw::Text>();
    }
    hw::RawImage& HomePicture() {
        return *engine.FindByPath("Canvas/HomePanel/HomeCrossPromotion/PictureFrame/Picture")
                    ->GetComponent<hw::RawImage>();
    }
    hw::Text& LoadingTitle() {
        return *engine.FindByPath("Canvas/LoadingWindow/Slot/LoadingCrossPromotion/GameName")
                    ->GetComponent<hw::Text>();
    }
    // Picks requests by the letter after the slash, keeping their order: 'v' takes "/v0.mp4" and
    // leaves "/p0.png". The size check covers a bare "/".
    static Requests Only(const Requests& all, char kind) {
        Requests out;
        for (const auto& r : all)
            if (r.size() > 1 && r[1] == kind) out.push_back(r);
        return out;
    }
};

TEST_F(CrossPromotionTest, FirstStartCachesTheDescriptorAndFetchesEveryMediumInOrder) {
    const std::string text =
        Serve(1, {App(0, "com.maker.zero"), App(1, "com.maker.one"), App(2, "com.maker.two")});
    auto& promo = Open();
    Settle();

    const auto requests = server.TakeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "/desc.json");
    // Videos and images are compared as separate lists, so the test fixes the order within each
    // but not how the two interleave.
    EXPECT_EQ(Only(requests, 'v'), (Requests{"/v0.mp4", "/v1.mp4", "/v2.mp4"}));
    // Images: each app's promotional image, then its icon.
    Requests images;
    for (const auto& r : requests)
        if (r[1] == 'p' || r[1] == 'i') images.push_back(r);
    EXPECT_EQ(images, (Requests{"/p0.png", "/i0.png", "/p1.png", "/i1.png", "/p2.png", "/i2.png"}));
    // One descriptor, three videos and six images, so nothing was requested twice.
    EXPECT_EQ(requests.size(), 10u);

    EXPECT_TRUE(Logged("SelfCrossPromo: First time file load"));
    EXPECT_TRUE(Logged("SelfCrossPromo: Descriptor downloaded " + dir));
    // The cache must hold the served text unchanged, not a rewritten form of it.
    EXPECT_EQ(Cached(cache().DescriptorPath()), text);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cached(cache().VideoPath(i)), videos[i]);
        EXPECT_FALSE(Cached(cache().IconPath(i)).empty());
        EXPECT_FALSE(Cached(cache().PromoPath(i)).empty());
    }
    EXPECT_TRUE(promo.isVideoAvailable && promo.isIconAvailable && promo.isPromoAvailable);
    // No temporary file is left beside the cache.
    for (const auto& f : CacheFiles()) EXPECT_EQ(f.find(".download"), std::string::npos) << f;
}

TEST_F(CrossPromotionTest, HomePanelFillsAsSoonAsAnIconArrivesAndAppsWithoutVideoFetchNone) {
    // The game's own app second: the first icon that arrives is the only one that can be shown.
    Serve(1, {App(0, "com.maker.zero", false), App(1, OwnId, false)});
    auto& promo = Open();
    EXPECT_EQ(HomeTitle().text, "Highwire Games");  // the account until something is cached
    bool filled = false;
    for (int frame = 0; frame < 60 && !filled; ++frame) {
        // Looking at the file before and after the frame pins down the very frame in which the
        // icon landed.
        const bool iconCached = CrossPromoUtils::Exists(cache().IconPath(0));
        engine.Frame();
        if (!iconCached && CrossPromoUtils::Exists(cache().IconPath(0))) {
            // The frame that brought the first icon filled the panel with it.
            filled = true;
            EXPECT_TRUE(promo.isIconAvailable);
            EXPECT_EQ(HomeTitle().text, "Game 0");
            ASSERT_TRUE(HomePicture().texture);
            EXPECT_EQ(HomePicture().texture->width, 8);
        } else if (!filled) {
            // Until the icon is there, each frame must leave the account's name in place.
            EXPECT_EQ(HomeTitle().text, "Highwire Games");
        }
    }
    EXPECT_TRUE(filled);
    Settle();
    // The false passed to App leaves out the video, so neither a request nor a file may appear for
    // it.
    EXPECT_TRUE(Only(server.TakeRequests(), 'v').empty());
    EXPECT_FALSE(CrossPromoUtils::Exists(cache().VideoPath(0)));
    EXPECT_FALSE(promo.isVideoAvailable);
}

TEST_F(CrossPromotionTest, SameOrLowerVersionFetchesNothingWhenEverythingIsCached) {
    Serve(3, {App(0, "com.maker.zero"), App(1, "com.maker.one")});
    Open();
    Settle();
    // Discards the first run's downloads so the loop below counts only its own.
    server.TakeRequests();
    // The cache holds version 3, so this tries an equal version and then a lower one.
    for (int version : {3, 2}) {
        SCOPED_TRACE(version);
        Serve(version, {App(0, "com.maker.zero"), App(1, "com.maker.one")});
        log.clear();
        auto& promo = Open();
        Settle();
        // The descriptor is fetched on each start, since its version is what decides whether
        // anything else is needed.
        EXPECT_EQ(server.TakeRequests(), Requests{"/desc.json"});
        EXPECT_TRUE(Logged("SelfCrossPromo: Downloaded version is not new."));
        // Stays 3 even when the server offers 2, because the cached descriptor remains in use.
        EXPECT_EQ(promo._currentDesc->Version, 3);
        EXPECT_TRUE(promo.isVideoAvailable && promo.isIconAvailable && promo.isPromoAvailable);
        // Either app may be picked, so both titles count as right.
        EXPECT_TRUE(HomeTitle().text == "Game 0" || HomeTitle().text == "Game 1") << HomeTitle().text;
    }
}

TEST_F(CrossPromotionTest, HigherVersionDeletesTheOldMediaAndFetchesThemAgain) {
    Serve(1, {App(0, "com.maker.zero"), App(1, "com.maker.one"), App(2, "com.maker.two")});
    Open();
    Settle();
    server.TakeRequests();
    const std::string oldIcon = Cached(cache().IconPath(0));

    // The 7 makes Serve give other pictures, so the icon comparison below can tell a fresh
    // download from a kept file.
    const std::string text = Serve(2, {App(0, "com.maker.zero"), App(1, "com.maker.one")}, 7);
    auto& promo = Open();
    Settle();
    const auto requests = server.TakeRequests();
    EXPECT_EQ(Only(requests, 'v'), (Requests{"/v0.mp4", "/v1.mp4"}));
    EXPECT_EQ(Only(requests, 'i'), (Requests{"/i0.png", "/i1.png"}));
    EXPECT_EQ(Cached(cache().DescriptorPath()), text);
    EXPECT_EQ(promo._currentDesc->Version, 2);
    EXPECT_NE(Cached(cache().IconPath(0)), oldIcon);
    // The third app's media went with the old list.
    for (const auto& path : {cache().VideoPath(2), cache().IconPath(2), cache().PromoPath(2)})
        EXPECT_FALSE(CrossPromoUtils::Exists(path)) << path;
}

TEST_F(CrossPromotionTest, TheGameItselfIsNeverShown) {
    // The game's own entries stand first and last, so skipping just one end of the list would not
    // be enough.
    Serve(1, {App(0, OwnId), App(1, "com.maker.one"), App(2, OwnId)});
    auto& promo = Open();
    Settle();
    std::set<std::string> shown;
    // The app picked may differ from call to call, so many rounds are collected. A single showing
    // of the game itself would add a second title to the set.
    for (int i = 0; i < 40; ++i) {
        promo.UpdateHomePanel();
        promo.ShowLoadingCrossPromotion();
        shown.insert(HomeTitle().text);
        shown.insert(LoadingTitle().text);
    }
    EXPECT_EQ(shown, std::set<std::string>{"Game 1"});
}

TEST_F(CrossPromotionTest, WithNoOtherAppBothPanelsShowTheAccount) {
    // Two ways to have nothing to show: a list holding just the game itself, and an empty list.
    for (const auto& apps : {std::vector<nlohmann::json>{App(0, OwnId)}, std::vector<nlohmann::json>{}}) {
        SCOPED_TRACE(apps.size());
        // Both rounds serve version 1. Without this wipe the second would count as not new and
        // keep the first list.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Serve(1, apps);
        auto& promo = Open();
        Settle();
        promo.UpdateHomePanel();
        promo.ShowLoadingCrossPromotion();
        EXPECT_EQ(HomeTitle().text, "Highwire Games");
        EXPECT_EQ(LoadingTitle().text, "Highwire Games");
        EXPECT_EQ(HomePicture().texture, promo.AccountIcon);
    }
}

TEST_F(CrossPromotionTest, TheIosIdentityReadsTheIosList) {
    const nlohmann::json doc = {{"Version", 1},
                                {"AppsList-Android", {App(0, "com.maker.android", false)}},
                                {"AppsList-iOS", {App(1, "id123", false), App(2, "id456", false)}}};
    server.Put("/desc.json", doc.dump());
    // Replaces the device service before Open, so the component sees an iOS device from its start.
    device = std::make_shared<hw::Device>(hw::DevicePlatform::Ios, true);
    device->SetReachableOverride(true);
    engine.SetService(device);
    auto& promo = Open();
    Settle();
    ASSERT_TRUE(promo._currentDesc);
    // The Android list has one app and the iOS list two, so the count alone shows which was read.
    EXPECT_EQ(promo._currentDesc->AppsCount, 2);
    EXPECT_EQ(promo._currentDesc->Items[0].Id, "id123");
}

TEST_F(CrossPromotionTest, EmptyAddressHidesTheHomePanelAndFetchesNothing) {
    // With no address to ask, the component must switch the home panel off and leave the server
    // alone.
    SetConfigUrl("");
    Open();
    Settle();
    EXPECT_FALSE(engine.FindByPath("Canvas/HomePanel/HomeCrossPromotion")->activeSelf());
    EXPECT_TRUE(Logged("No or invalid cross promotion link, disabling cross promotions."));
    EXPECT_TRUE(server.TakeRequests().empty());
}

TEST_F(CrossPromotionTest, FailedDownloadsLeaveTheCacheAsItWas) {
    Serve(1, {App(0, "com.maker.zero"), App(1, "com.maker.one")});
    Open();
    Settle();
    // Names and descriptor content as they stand after a good run; each failure below must leave
    // both the same.
    const auto before = CacheFiles();
    const std::string descriptor = Cached(cache().DescriptorPath());

    // serve changes what the server or the configuration offers just before the component opens
    // again, and line is the log text that must follow.
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"descriptor 404", [this] { server.Remove("/desc.json"); },
         "SelfCrossPromo - DownloadJsonDescriptor: WWW error: HTTP 404"},
        {"descriptor dropped",
         [this] {
             // Version 9 is higher than the cached 1, so accepting this broken-off answer would
             // show up as a replaced cache. The expected line stops before the reason, leaving its
             // wording open.
             SetConfigUrl(server.Url("/drop/desc.json"));
             server.Put("/drop/desc.json",
                        nlohmann::json{{"Version", 9}, {"AppsList-Android", nlohmann::json::array()}}.dump());
         },
         "SelfCrossPromo - DownloadJsonDescriptor: WWW error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        log.clear();
        Open();
        Settle();
        EXPECT_TRUE(Logged(c.line));
        // The old media must survive too: they may not be deleted before a new descriptor has
        // arrived whole.
        EXPECT_EQ(CacheFiles(), before);
        EXPECT_EQ(Cached(cache().DescriptorPath()), descriptor);
    }
}

TEST_F(CrossPromotionTest, MediaThatFailsLeavesNoFile) {
    // An empty video or icon is not put on the server, so its path answers 404.
    struct Case {
        const char* name;
        std::string videoPath, video, iconPath, icon;
        const char* line;
    };
    const std::string bigPng(10000, 'p');  // over the 4096-byte cap of the fixture
    const std::vector<Case> cases = {
        {"404", "/nowhere.mp4", "", "/nowhere.png", "", "HTTP 404"},
        {"dropped", "/drop/v.mp4", std::string(50000, 'v'), "/drop/i.png", Png(8, 8, 1, 2, 3),
         "SelfCrossPromo - DownloadVideo: WWW error: "},
        {"over the cap", "/big.mp4", std::string(300000, 'v'), "/big.png", bigPng, "answer larger than"},
    };
    ASSERT_GT(bigPng.size(), 4096u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with an empty cache, so no file or version from the previous case can
        // affect it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (!c.video.empty()) server.Put(c.videoPath, c.video);
        if (!c.icon.empty()) server.Put(c.iconPath, c.icon);
        // Built by hand instead of with App, so that the video and the icon can point at the paths
        // that fail.
        nlohmann::json app = {{"AppTitle", "Broken"},
                              {"VideoURL", server.Url(c.videoPath)},
                              {"IconURL", server.Url(c.iconPath)},
                              {"LoadingImageURL", "-"},
                              {"Id", "com.maker.broken"},
                              {"AccountName", "Maker"}};
        server.Put("/desc.json", nlohmann::json{{"Version", 1}, {"AppsList-Android", {app}}}.dump());
        log.clear();
        auto& promo = Open();
        Settle();
        EXPECT_TRUE(Logged(c.line));
        EXPECT_TRUE(Logged("SelfCrossPromo: Failded to load videos"));
        EXPECT_TRUE(Logged("SelfCrossPromo - DownloadIcons: WWW error: "));
        EXPECT_TRUE(Logged("SelfCrossPromo: Failded to load image"));
        // The descriptor is kept although its media failed. The exact list also rules out partial
        // and temporary files.
        EXPECT_EQ(CacheFiles(), std::vector<std::string>{"GeneralCrossPromotion.json"});
        EXPECT_FALSE(promo.isVideoAvailable);
        EXPECT_FALSE(promo.isIconAvailable);
        // With no icon in the cache the home panel has to stay on the account.
        EXPECT_EQ(HomeTitle().text, "Highwire Games");
    }
}

TEST_F(CrossPromotionTest, MalformedDescriptorsAreLoggedAndNotCached) {
    // One text is not JSON at all; the others parse but have a version given as a string, no app
    // list, or a number as title. The rounds share one cache without a wipe, so each relies on the
    // one before having stored nothing.
    for (const std::string text :
         {"{not json", R"({"Version":"1","AppsList-Android":[]})", R"({"Version":1})",
          R"({"Version":1,"AppsList-Android":[{"AppTitle":5}]})"}) {
        SCOPED_TRACE(text);
        server.Put("/desc.json", text);
        log.clear();
        auto& promo = Open();
        Settle();
        EXPECT_TRUE(Logged("SelfCrossPromo: Json parse error"));
        EXPECT_TRUE(Logged("SelfCrossPromo: Error parsing downloaded descriptor file"));
        EXPECT_FALSE(CrossPromoUtils::Exists(cache().DescriptorPath()));
        EXPECT_FALSE(promo._currentDesc);
    }
}

TEST_F(CrossPromotionTest, AnUnreadableCachedDescriptorCountsAsNoneAndItsMediaAreFetchedAgain) {
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // Open reads it.
    std::ofstream(cache().DescriptorPath()) << "{damaged";
    // A file already at the icon's path must not pass for a finished download when the descriptor
    // beside it can't be read.
    std::ofstream(cache().IconPath(0)) << "stale";
    const std::string text = Serve(1, {App(0, "com.maker.zero")});
    auto& promo = Open();
    Settle();
    EXPECT_TRUE(Logged("SelfCrossPromo: First time file load"));
    EXPECT_EQ(Cached(cache().DescriptorPath()), text);
    EXPECT_NE(Cached(cache().IconPath(0)), "stale");
    EXPECT_EQ(promo._currentDesc->Version, 1);
}

TEST_F(CrossPromotionTest, HomeVideoLoopsAndADamagedVideoFallsBackToTheIcon) {
    Serve(1, {App(0, "com.maker.zero")});
    auto& promo = Open();
    Settle();
    auto& player = *promo.HomeVideoPlayer.get();
    ASSERT_EQ(player.url, cache().VideoPath(0));
    // The picture shows the player's own texture, so new video frames appear without the panel
    // being updated again.
    ASSERT_EQ(HomePicture().texture, player.texture);
    std::vector<std::int64_t> frames;
    std::set<std::uint64_t> versions;
    for (int i = 0; i < 150; ++i) {
        engine.Frame();
        // Several engine frames pass for each video frame, so only changes are recorded, giving a
        // run such as 4, 5, 0, 1.
        if (frames.empty() || frames.back() != player.frame()) frames.push_back(player.frame());
        versions.insert(player.texture->version);
    }
    // Six frames at ten a second, 2.5 s: the counter climbs to 5, wraps and climbs again.
    const auto five = std::find(frames.begin(), frames.end(), 5);
    ASSERT_NE(five, frames.end());
    // Reads from the inside out: from the first 5 find a later 0, and from there another 5. That
    // proves a wrap and a second full climb.
    EXPECT_NE(std::find(std::find(five, frames.end(), 0), frames.end(), 5), frames.end());
    // The counter could move while the picture stood still. About 25 video frames fall within 2.5
    // s, so more than ten texture versions shows that the pixels are refreshed too.
    EXPECT_GT(versions.size(), 10u);

    // A damaged video in the cache: an error, and the panel shows the app's icon instead.
    std::ofstream(cache().VideoPath(0), std::ios::trunc) << std::string(2000, 'x');
    log.clear();
    // The server still offers version 1, so the damaged file is not downloaded again and reaches
    // the player.
    auto& again = Open();
    Settle();
    engine.Frames(5);
    EXPECT_TRUE(Logged("Video player: "));
    EXPECT_FALSE(again.HomeVideoPlayer->isPlaying());
    ASSERT_TRUE(HomePicture().texture);
    EXPECT_EQ(HomePicture().texture->width, 8);  // the 8x8 icon of app 0
    EXPECT_EQ(HomeTitle().text, "Game 0");
}

TEST_F(CrossPromotionTest, ButtonsOpenTheStorePageAndGatherActions) {
    Serve(1, {App(0, "com.maker.zero", false)});
    auto& promo = Open();
    Settle();
    auto* home = promo.HomeButton.get();
    const size_t before = home->onClick.listenerCount();
    promo.UpdateHomePanel();
    // An update adds its action and leaves the earlier ones attached, so the count grows by one
    // with each call.
    EXPECT_EQ(home->onClick.listenerCount(), before + 1);
    home->Press();
    // Several actions may run on one press, so the check reads the last address opened.
    EXPECT_EQ(device->openedUrls().back(), std::string(StorePrefix) + "com.maker.zero");

    // getBtnAction returns a callable, and the second pair of brackets runs it. The id is
    // percent-encoded: "&" becomes %26, "=" %3D and "/" %2F, while dots stay. It therefore remains
    // one value in the store address and can't add parameters or path steps.
    promo.getBtnAction("com.maker.zero&x=1/../evil")();
    EXPECT_EQ(device->openedUrls().back(), std::string(StorePrefix) + "com.maker.zero%26x%3D1%2F..%2Fevil");
    promo.AccountLink()();
    EXPECT_EQ(device->openedUrls().back(), "https://play.google.com/store/apps/dev?id=42");
}

TEST_F(CrossPromotionTest, LoadingPanelFallsBackToTheAccountAndNamesWhatIsMissing) {
    // change alters the component's account fields for one round. A set line is the message
    // expected when that field is missing.
    struct Case {
        const char* name;
        std::function<void(CrossPromotion&)> change;
        const char* line;  // nullptr: the account fills the panel
    };
    const std::vector<Case> cases = {
        {"complete", [](CrossPromotion&) {}, nullptr},
        {"no icon", [](CrossPromotion& p) { p.AccountIcon.reset(); },
         "Null Reference: Account icon is not assigned, assign a account icon in CrossPromotion component. "
         "loading cross "
         "Promotion will not load now."},
        {"no name", [](CrossPromotion& p) { p.AccountName.clear(); },
         "Account name is not provided, provide a account name in CrossPromotion component. Loading cross "
         "Promotion will "
         "not load now."},
        {"no address", [](CrossPromotion& p) { p.PlayAccountUrl.clear(); },
         "Play account URL is not provided, provide a play account URL in CrossPromotion component. Loading "
         "cross "
         "Promotion will not load now."},
        {"no picture", [](CrossPromotion& p) { p.AccountPromoImage.reset(); },
         "Null Reference: Account promo image is not assigned, assign a account promo image in "
         "CrossPromotion "
         "component. Loading cross Promotion will not load now."},
    };
    // Nothing is served at this address, so there is no descriptor and the loading panel has only
    // the account to show.
    SetConfigUrl(server.Url("/nothing.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Open, so the altered fields belong to the component opened in this round.
        configure = c.change;
        auto& promo = Open();
        Settle();
        // Cleared after start-up, so the expected line can come only from the call below.
        log.clear();
        promo.ShowLoadingCrossPromotion();
        auto* panel = promo.LoadingCrossPromotionGameObject.get();
        if (!c.line) {
            EXPECT_TRUE(panel->activeSelf());
            EXPECT_EQ(LoadingTitle().text, "Highwire Games");
            EXPECT_EQ(promo.LoadingImage->texture, promo.AccountPromoImage);
            EXPECT_EQ(promo.LoadingScreenIcon->texture, promo.AccountIcon);
            // The title already carries the account's name, so the separate account line is
            // switched off.
            EXPECT_FALSE(promo.LoadingAccountText->gameObject().activeSelf());
            promo.LoadingButton->Press();
            EXPECT_EQ(device->openedUrls().back(), promo.PlayAccountUrl);
        } else {
            EXPECT_TRUE(Logged(c.line));
            // One missing account field is enough to hide the panel; it is not shown half filled.
            EXPECT_FALSE(panel->activeSelf());
        }
    }
}

TEST_F(CrossPromotionTest, LoadingPanelShowsAnAppWithItsVideoOrPicture) {
    // With a single foreign app the pick is certain, so exact titles can be expected.
    Serve(1, {App(0, "com.maker.zero")});
    auto& promo = Open();
    Settle();
    promo.ShowLoadingCrossPromotion();
    EXPECT_EQ(LoadingTitle().text, "Game 0");
    EXPECT_EQ(promo.LoadingAccountText->text, "Maker 0");
    // The video takes precedence over the promotional picture while both are in the cache.
    EXPECT_EQ(promo.LoadingImage->texture, promo.LoadingVideoPlayer->texture);
    EXPECT_EQ(promo.LoadingScreenIcon->texture->width, 8);

    // Without video the promotional picture shows; with an icon but no picture nothing changes.
    promo.isVideoAvailable = false;
    promo.ShowLoadingCrossPromotion();
    EXPECT_EQ(promo.LoadingImage->texture->width, 8);
    promo.isPromoAvailable = false;
    // A marker text: if it survives, the call ended before it touched the panel, although the icon
    // is still available.
    promo.LoadingGameNameText->text = "unchanged";
    promo.ShowLoadingCrossPromotion();
    EXPECT_EQ(LoadingTitle().text, "unchanged");
}

}  // namespace
}  // namespace highwire::testing
