/*
 * Builds the stage for the native ad panel tests: an engine with its services and test ad
 * networks, and one scene whose objects are wired into a NativeAdPanel. The constructor sets the
 * services first, then the networks and how they will answer, and then registers and loads the
 * scene, so tests start with a complete panel. They choose variations through Options, run engine
 * frames to let the panel ask network 0 for an ad, and read the result back through accessors that
 * look scene objects up by name.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_ids.h"
#include "ads/ads_debug_pane.h"
#include "ads/native_ad_panel.h"
#include "ads_fixture.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "platform/ads/native_ad.h"
#include "platform/ads/network0_ads.h"

namespace ads_test {

// A small panel: an icon, two image objects, five stars, three texts and a pane for the
// diagnostic lines, in a scene "Native" with the ad ids and the scheduler, on the phone identity.
// The image surface faces a camera on -z, filling the middle of the screen.
struct NativeFixture {
    // Declared before the engine and so destroyed after it: the folder still exists while the
    // engine shuts down.
    TempFolder folder;
    LogCapture log;
    hw::Engine engine;
    std::shared_ptr<hw::Device> device = std::make_shared<hw::Device>(hw::DevicePlatform::Android, true);
    highwire::AdNetworks* networks = nullptr;

    struct Options {
        bool isDebug = true;
        bool debugPackage = true;
        int imageObjects = 2;
        highwire::AdReadiness readiness = highwire::AdReadiness::Ready;
    };

    explicit NativeFixture(Options o) {
        device->SetReachableOverride(true);
        engine.SetService(std::make_shared<hw::PrefStore>(""));
        engine.SetService(std::make_shared<hw::RemoteConfig>());
        engine.SetService(device);
        engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{folder.string()}));
        engine.SetService(std::make_shared<hw::UiScreen>());
        engine.SetService(std::make_shared<hw::EventSystem>(engine));
        auto input = std::make_shared<hw::Input>();
        // The system keeps a bare pointer; the shared pointer handed to the engine on the next
        // line is what keeps the input object alive for it.
        engine.AddSystem(hw::Stage::Input, [raw = input.get()](float) { raw->BeginFrame(); });
        engine.SetService(input);
        networks = &highwire::AdNetworks::Install(engine, TestIds());
        // With no loading delay, tests can expect the network's answer within two frames.
        networks->SetLoadingTime(0);
        networks->network(0)->SetReadiness(o.readiness);
        // The failure test looks for this text behind the panel's own prefix, so the two must
        // change together.
        networks->network(0)->failureMessage = "Request Error: No ad to show.";
        // Options are captured by value because the engine stores this builder and runs it later,
        // at the load.
        engine.RegisterScene("Native", [o](hw::Scene& s) {
            auto& adsObject = s.CreateRoot("AdsLoader");
            auto& ids = adsObject.AddComponent<highwire::AdIds>();
            ids.Network0AppId = "app-0";
            ids.Network0NativeId = "native-0";
            auto& loader = adsObject.AddComponent<highwire::AdsLoader>();
            loader.DebugPackage = o.debugPackage;
            auto& pane = s.CreateRoot("Pane");
            auto& text = pane.AddComponent<hw::Text>();
            s.engine().SetService(std::make_shared<highwire::AdsDebugPane>(highwire::AdsDebugPane{&text}));

            auto& cam = s.CreateRoot("Camera");
            cam.AddComponent<hw::Camera>();
            cam.transform().localPosition = {0, 0, -10};

            auto& root = s.CreateRoot("Billboard");
            auto& panel = root.AddComponent<highwire::NativeAdPanel>();
            panel.isDebug = o.isDebug;
            auto surface = [&](const std::string& name, glm::vec3 at, glm::vec2 size) -> hw::GameObject& {
                // Each surface is a quad centred on its object: size {4, 2} at the origin spans x
                // from -2 to 2 and y from 2 / 2 = 1 down to -1.
                auto& obj = root.AddChild(name);
                obj.transform().localPosition = at;
                obj.AddComponent<hw::MeshFilter>(
                    hw::MeshBuilder()
                        .Quad({-size.x / 2, size.y / 2, 0}, {size.x / 2, size.y / 2, 0},
                              {size.x / 2, -size.y / 2, 0}, {-size.x / 2, -size.y / 2, 0}, glm::vec4(1))
                        .Build(name));
                obj.AddComponent<hw::MeshRenderer>(hw::MakeMaterial({1, 1, 1, 1}, name));
                return obj;
            };
            panel.IconRenderer = surface("Icon", {-4, 3, 0}, {1, 1}).GetComponent<hw::MeshRenderer>();
            // The order matters: the first entry receives the ad's picture, the second is just a
            // click area. With imageObjects at 0 the list stays empty, and values above 2 add
            // nothing more.
            if (o.imageObjects > 0) panel.ArrayTexture.push_back(&surface("Image", {0, 0, 0}, {4, 2}));
            if (o.imageObjects > 1) panel.ArrayTexture.push_back(&surface("Button", {0, -3, 0}, {2, 0.5f}));
            for (int i = 0; i < 5; ++i)
                panel.Stars.push_back(surface("Star" + std::to_string(i), {-4.0f + i, -3, 0}, {0.5f, 0.5f})
                                          .GetComponent<hw::MeshRenderer>());
            panel.StarActiveColor = {1, 0.8f, 0, 1};
            panel.StarInactiveColor = {0.3f, 0.3f, 0.3f, 1};
            auto text3 = [&](const char* name) {
                auto& obj = root.AddChild(name);
                return &obj.AddComponent<hw::Text>();
            };
            panel.Title = text3("Title");
            panel.ButtonTitle = text3("ButtonTitle");
            panel.Store = text3("Store");
            // What the surfaces showed before any ad came.
            std::vector<hw::MeshRenderer*> renderers;
            root.GetComponentsInChildren(renderers);
            // A marker value that lets tests tell an untouched surface from one an ad has drawn
            // on. It runs after the surfaces are created, because the search finds just those that
            // exist by then.
            for (auto* r : renderers) r->material->mainTexture = "white";
        });
        engine.LoadSceneNow("Native");
    }

    // Looked up afresh on each call and dereferenced unchecked, so "Billboard" must still be in
    // the loaded scene.
    highwire::NativeAdPanel& panel() {
        return *engine.Find("Billboard")->GetComponent<highwire::NativeAdPanel>();
    }
    hw::Material& material(const char* child) {
        return *engine.Find("Billboard")->FindChild(child)->GetComponent<hw::MeshRenderer>()->material;
    }
    hw::Text& text(const char* child) {
        return *engine.Find("Billboard")->FindChild(child)->GetComponent<hw::Text>();
    }
    std::string pane() { return engine.Find("Pane")->GetComponent<hw::Text>()->text; }
    highwire::AdsLoader& ads() { return *engine.GetInstance<highwire::AdsLoader>(); }
};

}  // namespace ads_test
