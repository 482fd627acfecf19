/*
 * Checks how a native ad reaches the panel's surfaces, texts, stars and click areas, and what
 * stays untouched when it does not. Ads come in by two routes: through test network 0, by running
 * frames after the fixture has loaded its scene, or through Deliver, which calls the panel's load
 * handler directly with an ad from MakeAd. Tests on the second route set the network to NoFill, so
 * that no other ad overwrites the one under test. Colours, textures and request counts are then
 * read from the scene and the network.
 */
#include <gtest/gtest.h>

#include "engine/render/texture_library.h"
#include "native_ad_fixture.h"
#include "platform/ads/native_ad_click_area.h"

namespace {

using ads_test::NativeFixture;
using highwire::NativeAd;
using Options = NativeFixture::Options;

// Fixed texts and icon, so a test varies just the rating and the picture list. A panel showing
// "Headline" or "icon-tex" can have got it from here alone.
std::shared_ptr<NativeAd> MakeAd(hw::Engine& engine, double rating, std::vector<std::string> images) {
    NativeAd::Parts parts;
    parts.headline = "Headline";
    parts.iconTexture = "icon-tex";
    parts.callToAction = "GET";
    parts.starRating = rating;
    parts.store = "Store name";
    parts.imageTextures = std::move(images);
    parts.clickUrl = "https://www.example.com/ad";
    return std::make_shared<NativeAd>(engine, parts);
}

// Skips the network and its loading. The loader lives for the length of this call and serves as
// the handler's sender argument.
void Deliver(NativeFixture& f, std::shared_ptr<NativeAd> ad) {
    highwire::NativeAdLoader loader(f.engine, "native-0");
    f.panel().HandleNativeAdLoaded(loader, highwire::NativeAdEventArgs{std::move(ad)});
}

TEST(NativeAdPanel, StarsFollowTheRatingRule) {
    struct Case {
        double rating;
        const char* lit;  // per star: 'A' active colour, 'I' inactive colour, '-' hidden
    };
    // Star i is lit when i <= rating, counting from 0, so a rating lights one star more than its
    // whole part: 3.0 lights stars 0 to 3, and 0.5 lights star 0. At 4.0 the row is already full.
    // Zero and negative ratings hide the whole row.
    const Case cases[] = {
        {3.0, "AAAAI"}, {4.0, "AAAAA"},  {4.5, "AAAAA"}, {0.5, "AIIII"},
        {0.0, "-----"}, {-1.0, "-----"}, {1.0, "AAIII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        // Each case needs its own scene, since stars hidden by one rating would not come back for
        // the next.
        NativeFixture f(Options{});
        auto& panel = f.panel();
        panel.SetStars(c.rating);
        for (int i = 0; i < 5; ++i) {
            hw::MeshRenderer& star = *panel.Stars[i].get();
            if (c.lit[i] == '-') {
                // A hidden star's colour does not matter, so it is not compared.
                EXPECT_FALSE(star.gameObject().activeSelf()) << "star " << i;
                continue;
            }
            EXPECT_TRUE(star.gameObject().activeSelf()) << "star " << i;
            const glm::vec4 want = c.lit[i] == 'A' ? panel.StarActiveColor : panel.StarInactiveColor;
            EXPECT_EQ(star.material->color, want) << "star " << i;
        }
    }
}

// SetStars switches stars off at zero but does not switch them on again, so a later 4.0 changes
// nothing visible. The frames also give the network's own ad time to arrive, and that does not
// bring them back either.
TEST(NativeAdPanel, StarsHiddenByAZeroRatingStayHidden) {
    NativeFixture f(Options{});
    f.panel().SetStars(0);
    f.panel().SetStars(4.0);
    f.engine.Frames(3);
    for (auto& star : f.panel().Stars) EXPECT_FALSE(star->gameObject().activeSelf());
}

TEST(NativeAdPanel, OneLoadPerStartFillsEverySurfaceFromTheNetwork) {
    NativeFixture f(Options{});
    // The request and its answer both happen in these two frames; nothing calls the panel by hand.
    f.engine.Frames(2);
    auto& panel = f.panel();
    ASSERT_TRUE(panel.adLoader);
    ASSERT_TRUE(panel.nativeAdLoaded);
    const NativeAd& ad = *panel.nativeAd;
    EXPECT_EQ(f.networks->network0().nativeAppId(), "app-0");
    EXPECT_EQ(panel.adLoader->adUnitId(), "native-0");

    EXPECT_EQ(f.text("Title").text, ad.GetHeadlineText());
    EXPECT_EQ(f.text("ButtonTitle").text, ad.GetCallToActionText());
    EXPECT_EQ(f.text("Store").text, ad.GetStore());
    EXPECT_FALSE(ad.GetHeadlineText().empty());
    // Icon and first image on their own surfaces, as main texture and emission map each.
    EXPECT_EQ(f.material("Icon").GetTexture("_MainTex"), ad.GetIconTexture());
    EXPECT_EQ(f.material("Icon").GetTexture("_EmissionMap"), ad.GetIconTexture());
    ASSERT_FALSE(ad.GetImageTextures().empty());
    EXPECT_EQ(panel.LTextureImages, ad.GetImageTextures());
    EXPECT_EQ(f.material("Image").GetTexture("_MainTex"), ad.GetImageTextures()[0]);
    EXPECT_EQ(f.material("Image").GetTexture("_EmissionMap"), ad.GetImageTextures()[0]);
    // The second image object is a click area but keeps its own look.
    EXPECT_EQ(f.material("Button").GetTexture("_MainTex"), "white");
    EXPECT_EQ(f.material("Button").GetTexture("_EmissionMap"), "");
    // Both image objects are registered with the ad, although just the first one shows a picture.
    EXPECT_EQ(ad.registeredObjects(), 2);
    EXPECT_TRUE(f.engine.Find("Billboard")->FindChild("Image")->GetComponent<highwire::NativeAdClickArea>());
    EXPECT_TRUE(f.engine.Find("Billboard")->FindChild("Button")->GetComponent<highwire::NativeAdClickArea>());
    // The test creatives' textures are real pictures.
    auto icon = hw::TextureLibrary::Of(f.engine).Find(ad.GetIconTexture());
    ASSERT_TRUE(icon);
    EXPECT_GT(icon->width, 0);
    // Four bytes per pixel, one each for red, green, blue and alpha.
    EXPECT_EQ(icon->rgba.size(), static_cast<size_t>(icon->width * icon->height * 4));

    // Two seconds at 60 frames a second, enough for a repeated request to show up in the counts.
    f.engine.Frames(120);
    EXPECT_EQ(panel.adLoader->loadsStarted(), 1) << "the panel never reloads";
    EXPECT_EQ(f.networks->network0().requests(), 1);
}

TEST(NativeAdPanel, AnAdWithoutImagesEndsAfterTheStoreName) {
    NativeFixture f(Options{.readiness = highwire::AdReadiness::NoFill});
    // Lets the panel start up and its own request come to nothing before the ad is delivered by
    // hand.
    f.engine.Frame();
    auto ad = MakeAd(f.engine, 3.0, {});
    Deliver(f, ad);
    auto& panel = f.panel();
    EXPECT_TRUE(panel.nativeAdLoaded);
    EXPECT_EQ(f.text("Title").text, "Headline");
    EXPECT_EQ(f.material("Icon").GetTexture("_MainTex"), "icon-tex");
    EXPECT_EQ(f.text("ButtonTitle").text, "GET");
    EXPECT_EQ(f.text("Store").text, "Store name");
    // The stars are set even without pictures: a rating of 3.0 lights 0 to 3 and leaves star 4
    // inactive.
    EXPECT_EQ(panel.Stars[4]->material->color, panel.StarInactiveColor);
    EXPECT_EQ(f.material("Image").GetTexture("_MainTex"), "white");
    // The panel has two image objects here, but an ad with no pictures registers neither, so
    // neither becomes clickable.
    EXPECT_EQ(ad->registeredObjects(), 0);
    EXPECT_FALSE(f.engine.Find("Billboard")->FindChild("Image")->GetComponent<highwire::NativeAdClickArea>());
}

// The reverse of the previous case: the ad has a picture but the panel has no object for it. The
// picture's name is still stored in LTextureImages.
TEST(NativeAdPanel, AnEmptyImageListDrawsAndRegistersNothing) {
    NativeFixture f(Options{.imageObjects = 0, .readiness = highwire::AdReadiness::NoFill});
    f.engine.Frame();
    auto ad = MakeAd(f.engine, 4.0, {"picture"});
    Deliver(f, ad);
    EXPECT_EQ(f.text("Store").text, "Store name");
    EXPECT_EQ(f.panel().LTextureImages, std::vector<std::string>{"picture"});
    EXPECT_EQ(ad->registeredObjects(), 0);
}

TEST(NativeAdPanel, ALoadFailureIsReportedOnlyWithIsDebug) {
    for (bool isDebug : {true, false}) {
        SCOPED_TRACE(isDebug);
        NativeFixture f(Options{.isDebug = isDebug, .readiness = highwire::AdReadiness::NoFill});
        // Empties the collected lines, so that the check below sees just what the following frames
        // log.
        f.ads().TakeLogLines();
        const std::string before = f.pane();
        f.engine.Frames(3);
        const auto lines = f.ads().TakeLogLines();
        const std::string line = "Native ad failed to load: Request Error: No ad to show.";
        const bool logged = std::find(lines.begin(), lines.end(), line) != lines.end();
        EXPECT_EQ(logged, isDebug);
        // The leading line break shows that the message was added to the pane as a line of its
        // own.
        EXPECT_EQ(f.pane().find("\n" + line) != std::string::npos, isDebug);
        EXPECT_FALSE(f.panel().nativeAdLoaded);
        // The surfaces keep their scene-content look, the stars their place.
        EXPECT_EQ(f.material("Icon").GetTexture("_MainTex"), "white");
        EXPECT_EQ(f.text("Title").text, "");
        EXPECT_TRUE(f.panel().Stars[0]->gameObject().activeSelf());
        f.engine.Frames(120);
        EXPECT_EQ(f.networks->network0().requests(), 1) << "a failed load is not retried";
    }
}

TEST(NativeAdPanel, ReadyAfterNFillsOnceTheNetworkWasAskedOften) {
    NativeFixture f(Options{.readiness = highwire::AdReadiness::NoFill});
    // Replaces the fixture's NoFill before the first frame runs. The network then turns down
    // request one and fills request two, which the test has to make itself because the panel does
    // not retry.
    f.networks->network(0)->SetReadiness(highwire::AdReadiness::After, 2);
    f.engine.Frames(2);
    EXPECT_FALSE(f.panel().nativeAdLoaded) << "asked once, the network does not fill yet";
    f.panel().RequestNativeAd();
    f.engine.Frames(2);
    EXPECT_TRUE(f.panel().nativeAdLoaded);
}

TEST(NativeAdPanel, ATapOnAnImageObjectOpensTheAdsAddress) {
    NativeFixture f(Options{});
    f.engine.Frames(2);
    ASSERT_TRUE(f.panel().nativeAdLoaded);
    auto* events = f.engine.GetService<hw::EventSystem>();
    // Press and release fall in separate frames, so the event system handles each in its own
    // update.
    auto tap = [&](glm::vec2 at) {
        events->PointerDown(0, at);
        f.engine.Frame();
        events->PointerUp(0, at);
        f.engine.Frame();
    };
    // The miss comes first, while the list of opened addresses is still empty, to show that a tap
    // counts just when it hits a click area.
    tap({40, 40});  // the sky beside the billboard
    EXPECT_TRUE(f.device->openedUrls().empty());
    tap({640, 360});  // the middle of the image
    ASSERT_EQ(f.device->openedUrls().size(), 1u);
    EXPECT_EQ(f.device->openedUrls()[0], f.panel().nativeAd->clickUrl());
    // One press and release together count as a single click.
    EXPECT_EQ(f.panel().nativeAd->clicks(), 1);
}

// The panel has to print the text exactly as it is spelled here.
TEST(NativeAdPanel, OnClickPrintsItsLine) {
    NativeFixture f(Options{});
    f.panel().OnClick();
    EXPECT_EQ(f.log.Count("Bilboard Button Clicked"), 1);
}

}  // namespace
