/*
 * Opens the services the game runs on and registers its scenes. Content and settings come first,
 * because a bad setting ends the set-up before anything is stored. Saved data, remote
 * configuration, device, input and the other services follow, then the automation commands. Each
 * service is handed to the engine, where later code looks it up.
 */
#include "content/game_setup.h"

#include <memory>

#include "ads/ad_commands.h"
#include "content/content_files.h"
#include "content/save_watch.h"
#include "content/scenes.h"
#include "content/ui_icons.h"
#include "engine/audio/audio_system.h"
#include "engine/audio_source.h"
#include "engine/automation.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/remote_config.h"
#include "engine/render/sprite_library.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/wall_clock.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/notifications/notification_commands.h"
#include "platform/web/web_client.h"
#include "platform/web/web_commands.h"
#include "race/race_commands.h"

namespace highwire {

bool SetUpGame(hw::Engine& engine, const GameOptions& options, std::string* error) {
    const std::string content = options.contentDir.empty() ? DefaultContentFolder() : options.contentDir;
    engine.SetService(std::make_shared<ContentFiles>(content));

    std::string settingsError;
    // Failure shows only in the error text, so that text is tested rather than the returned
    // settings.
    auto settings = hw::Settings::Load(content + "/settings.json", &settingsError);
    if (!settingsError.empty()) {
        if (error) *error = settingsError;
        return false;
    }
    if (!options.settingOverrides.empty()) {
        // The overrides work on a copy of the JSON, from which the settings are rebuilt once every
        // value is in.
        nlohmann::json values = settings.json();
        for (const auto& [key, text] : options.settingOverrides) {
            // Parsed without exceptions: "5" becomes a number, while a bare address is not JSON
            // and is kept as text.
            auto value = nlohmann::json::parse(text, nullptr, false);
            try {
                // The key becomes a JSON pointer, so "worldClock/url" sets `url` inside
                // `worldClock`. Missing objects on the way are created; a path that runs through a
                // plain value throws, which ends the set-up with false.
                values[nlohmann::json::json_pointer("/" + key)] =
                    value.is_discarded() ? nlohmann::json(text) : value;
            } catch (const nlohmann::json::exception& e) {
                if (error) *error = "the setting \"" + key + "\" cannot be set: " + e.what();
                return false;
            }
            hw::LogInfo("setting \"" + key + "\" set from the command line");
        }
        settings = hw::Settings::FromJson(std::move(values));
    }
    engine.SetService(std::make_shared<hw::Settings>(settings));

    const std::string data = options.dataDir.empty() ? hw::DefaultDataFolder() : options.dataDir;
    // A missing folder does not stop the game. The result only decides whether the notifications
    // get a file path or an empty one.
    const bool haveFolder = hw::EnsureFolder(data);
    engine.SetService(std::make_shared<hw::DataFolder>(hw::DataFolder{data}));
    // Without a data folder (or with one that cannot be written) the store keeps changes in memory
    // and the watcher tells the player and retries.
    engine.SetService(std::make_shared<hw::PrefStore>(data + "/prefs.db"));
    WatchSaving(engine);

    // The phone's notification service; on this build its records live in the data folder.
    engine.SetService<NotificationService>(std::make_shared<DesktopNotifications>(
        haveFolder ? data + "/" + DesktopNotifications::FileName : std::string()));

    auto remote = std::make_shared<hw::RemoteConfig>();
    // Read from the settings after the overrides, so an override can also change a remote default.
    // Without the section the defaults are an empty object.
    const nlohmann::json* defaults = settings.Find("remoteConfig");
    remote->Load(defaults ? *defaults : nlohmann::json::object(), data);
    engine.SetService(remote);

    auto device = std::make_shared<hw::Device>(options.device, options.headless);
    // Holds the engine by reference, so the engine must outlive every use of the hook.
    device->quitHook = [&engine] { engine.Quit(); };
    engine.SetService(device);

    auto input = std::make_shared<hw::Input>();
    // The system keeps a plain pointer; the service registered on the next line keeps the Input
    // alive, so it must stay registered while the system runs.
    engine.AddSystem(hw::Stage::Input, [raw = input.get()](float) { raw->BeginFrame(); });
    engine.SetService(input);
    engine.SetService(std::make_shared<hw::EventSystem>(engine));
    engine.SetService(std::make_shared<hw::UiScreen>());
    engine.SetService(std::make_shared<hw::AudioMaster>());
    engine.SetService(std::make_shared<hw::WebClient>(engine));
    engine.SetService(std::make_shared<hw::WallClock>());

    // Every command group is added before the automation is published, so whoever looks it up
    // finds the full set.
    auto automation = std::make_shared<hw::Automation>();
    hw::RegisterEngineCommands(*automation, engine);
    RegisterAdCommands(*automation, engine);
    RegisterRaceCommands(*automation, engine);
    hw::RegisterWebCommands(*automation, engine);
    RegisterNotificationCommands(*automation, engine);
    engine.SetService(automation);

    // Headless runs keep every sound's state and timing without a device; the window opens one.
    if (options.headless) hw::StartAudio(engine, hw::AudioOutput::None);

    AddGameIcons(hw::SpriteLibrary::Of(engine));
    // Comes last because scene builders look up services such as the content files.
    RegisterScenes(engine);
    return true;
}

}  // namespace highwire
