/*
 * Provides reachability, address opening, vibration, screen and quit services, and remembers what
 * was requested. An address must pass a character, scheme and host check before it is recorded or
 * handed to SDL. A reachability question goes first to the replay source, then to the override,
 * and last to the system's interface list. Headless runs keep the same records but open no address
 * and leave the screen saver alone.
 */
#include "engine/device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/log.h"

namespace hw {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 0x7f can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Characters a URI may carry unescaped; anything else (spaces, quotes, backticks, angle brackets,
// backslashes, control bytes, raw non-ASCII) has to arrive percent-encoded.
bool IsUriChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also matches the string's terminating zero, so a zero byte has to be excluded
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool IsHex(unsigned char c) {
    return std::isxdigit(c) != 0;
}

// A log-safe copy of a refused address: control bytes and non-ASCII are shown as \xNN.
std::string Printable(std::string_view text) {
    std::string out;
    // The limit counts input bytes; an escaped byte takes four characters, so 200 of them can
    // print as 800.
    for (unsigned char c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

Device::Device(DevicePlatform platform, bool headless) : platform_(platform), headless_(headless) {}

std::optional<DevicePlatform> Device::ParsePlatform(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "desktop") return DevicePlatform::Desktop;
    if (n == "android") return DevicePlatform::Android;
    if (n == "ios") return DevicePlatform::Ios;
    return std::nullopt;
}

const char* Device::PlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Desktop:
            return "desktop";
        case DevicePlatform::Android:
            return "android";
        case DevicePlatform::Ios:
            return "ios";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "desktop";
}

bool Device::IsReachable() const {
    if (reachableSource)
        if (std::optional<bool> recorded = reachableSource()) return *recorded;
    const bool reachable = CheckReachable();
    if (reachableObserver) reachableObserver(reachable);
    return reachable;
}

bool Device::CheckReachable() const {
    // The override sits below the observer, so an overridden answer is still reported.
    if (reachableOverride_) return *reachableOverride_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        LogWarning(std::string("Network interfaces cannot be listed: ") + std::strerror(errno));
        return false;
    }
    bool reachable = false;
    for (ifaddrs* ifa = list; ifa != nullptr && !reachable; ifa = ifa->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would
        // dereference null.
        if (ifa->ifa_addr == nullptr) continue;
        int family = ifa->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = ifa->ifa_flags;
        // One interface that is up, running and not loopback is enough and ends the loop. This
        // shows a usable link, not that a particular host answers.
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable;
}

bool Device::IsAllowedUrl(const std::string& url) {
    for (size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (!IsUriChar(c)) return false;
        // A percent sign needs two hex digits after it: "%2F" passes, while "%2" at the end fails
        // the length test before anything past the end is read.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
    }
    static constexpr std::array<std::string_view, 4> Schemes = {"http", "https", "market", "itms-apps"};
    size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    // Comparing in lower case lets "HTTPS" match "https".
    const std::string scheme = Lower(std::string_view(url).substr(0, colon));
    if (std::find(Schemes.begin(), Schemes.end(), scheme) == Schemes.end()) return false;
    // Every allowed scheme names a host (or the store's "details" target) after "//".
    std::string_view rest = std::string_view(url).substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    // An empty host is refused: after "//" there must be a character that does not already begin a
    // path, query or fragment.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool Device::OpenURL(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        LogWarning("Refused to open the address \"" + Printable(url) +
                   "\": only http, https, market and itms-apps addresses are opened");
        return false;
    }
    // Recorded before the attempt, so openedUrls() also holds headless addresses and those SDL
    // failed to open, but no refused ones.
    openedUrls_.push_back(url);
    if (headless_) {
        LogInfo("Opening address " + url + " (headless: not shown)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogWarning("Opening the address " + url + " failed: " + SDL_GetError());
        return false;
    }
    return true;
}

void Device::Vibrate() {
    ++vibrations_;
    if (vibrateHook) {
        vibrateHook();
    } else {
        LogInfo("Vibrate");
    }
}

void Device::SetKeepScreenOn(bool on) {
    // Stored before the early return, so keepScreenOn() reports the request even when SDL's video
    // is not running.
    keepScreenOn_ = on;
    if (headless_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Device::Quit() {
    // Set before the hook runs, so code called from it already sees quitRequested() as true.
    quitRequested_ = true;
    if (quitHook) quitHook();
}

}  // namespace hw
