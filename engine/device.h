#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hw {

enum class DevicePlatform { Desktop, Android, Ios };

// Device services the rules use: reachability, opening an address, vibration, keeping the screen
// awake, quitting. Opening never goes through a shell: only http, https and the store schemes.
class Device {
  public:
    explicit Device(DevicePlatform platform = DevicePlatform::Desktop, bool headless = true);

    DevicePlatform platform() const { return platform_; }
    bool IsPhone() const { return platform_ != DevicePlatform::Desktop; }
    static std::optional<DevicePlatform> ParsePlatform(const std::string& name);
    static const char* PlatformName(DevicePlatform platform);

    /// Whether the device can reach a network (an interface that is up, not loopback), unless overridden.
    bool IsReachable() const;
    void SetReachableOverride(std::optional<bool> reachable) { reachableOverride_ = reachable; }
    /// Hears every reachability answer (a replay recording).
    std::function<void(bool)> reachableObserver;
    /// Answers instead of the check while it has answers (a replay).
    std::function<std::optional<bool>()> reachableSource;

    /// Opens an address in the browser or store; refuses other schemes with a log line.
    bool OpenURL(const std::string& url);
    static bool IsAllowedUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    void Vibrate();
    int vibrations() const { return vibrations_; }
    /// Set by the input layer (gamepad rumble).
    std::function<void()> vibrateHook;

    void SetKeepScreenOn(bool on);
    bool keepScreenOn() const { return keepScreenOn_; }

    /// Quitting: the engine stops after this frame.
    std::function<void()> quitHook;
    void Quit();
    bool quitRequested() const { return quitRequested_; }

  private:
    bool CheckReachable() const;
    DevicePlatform platform_;
    bool headless_;
    std::optional<bool> reachableOverride_;
    std::vector<std::string> openedUrls_;
    int vibrations_ = 0;
    bool keepScreenOn_ = false;
    bool quitRequested_ = false;
};

}  // namespace hw
