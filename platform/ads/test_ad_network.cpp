/*
 * Simulates an ad network as a small state machine per format: Empty, Loading, Loaded, and back to
 * Empty once the ad is on screen. Tick drives the loads, the readiness decides whether a finished
 * one fills, and Show hands a loaded ad to the owner's shared screen. The screen's close callback
 * starts the next load, so a format refills itself after each ad that closes normally.
 */
#include "platform/ads/test_ad_network.h"

#include <algorithm>

#include "platform/ads/ad_networks.h"

namespace highwire {

std::optional<AdReadiness> ParseAdReadiness(std::string_view name) {
    if (name == "ready") return AdReadiness::Ready;
    if (name == "nofill") return AdReadiness::NoFill;
    if (name == "after") return AdReadiness::After;
    return std::nullopt;
}

const char* AdReadinessName(AdReadiness readiness) {
    switch (readiness) {
        case AdReadiness::Ready:
            return "ready";
        case AdReadiness::NoFill:
            return "nofill";
        case AdReadiness::After:
            return "after";
    }
    return "ready";
}

TestAdNetwork::TestAdNetwork(AdNetworks& owner, int network) : owner_(owner), network_(network) {}

void TestAdNetwork::Log(const std::string& line) const {
    owner_.Log("Ad network " + std::to_string(network_) + " " + line);
}

// The pointer goes into formats_, so it holds only until AddFormat grows the vector.
TestAdNetwork::Format* TestAdNetwork::Find(const std::string& format) {
    auto it =
        std::find_if(formats_.begin(), formats_.end(), [&](const Format& f) { return f.name == format; });
    return it == formats_.end() ? nullptr : &*it;
}

const TestAdNetwork::Format* TestAdNetwork::Find(const std::string& format) const {
    auto it =
        std::find_if(formats_.begin(), formats_.end(), [&](const Format& f) { return f.name == format; });
    return it == formats_.end() ? nullptr : &*it;
}

void TestAdNetwork::AddFormat(std::string format, Settings required) {
    formats_.push_back(Format{std::move(format), std::move(required)});
    Load(formats_.back().name);
}

// Formats go back to Empty before loading because Load ignores a format in another state; without
// that, a loaded ad would survive the change. The request count restarts too, so "after 2" means
// two new requests.
void TestAdNetwork::SetReadiness(AdReadiness readiness, int after) {
    readiness_ = readiness;
    after_ = std::max(0, after);
    requests_ = 0;
    for (auto& f : formats_) f.state = State::Empty;
    for (auto& f : formats_) Load(f.name);
}

void TestAdNetwork::SetLoadingTime(float seconds) {
    loadingTime_ = std::max(0.0f, seconds);
    // Loads in flight take no longer than the new time from now.
    for (auto& f : formats_) {
        if (f.state != State::Loading) continue;
        // With a new time of 0.3 s, a load with 0.8 s left drops to 0.3, while one with 0.2 s left
        // keeps its 0.2.
        f.loadLeft = std::min(f.loadLeft, loadingTime_);
        if (f.loadLeft <= 0) FinishLoad(f);
    }
}

bool TestAdNetwork::IsLoaded(const std::string& format) const {
    const Format* f = Find(format);
    return f && f->state == State::Loaded;
}

// Does nothing for an unknown format or one already loading or loaded, so repeated calls are
// harmless. A missing setting leaves the format Empty, and the next Show tries and logs again.
void TestAdNetwork::Load(const std::string& name) {
    Format* format = Find(name);
    if (!format || format->state != State::Empty) return;
    for (const auto& [setting, value] : format->required) {
        if (value.empty()) {
            Log(format->name + ": cannot load, " + setting + " is not set");
            return;
        }
    }
    format->state = State::Loading;
    format->loadLeft = loadingTime_;
    if (format->loadLeft <= 0) FinishLoad(*format);
}

// The count is read when a load finishes, not when it starts. With after_ at 2, the first load
// fails at 0 requests and the one begun by the first Show fails at 1; the second Show makes it 2,
// its load fills, and a third Show has an ad.
bool TestAdNetwork::FillsNow() const {
    return readiness_ == AdReadiness::Ready || (readiness_ == AdReadiness::After && requests_ >= after_);
}

void TestAdNetwork::FinishLoad(Format& format) {
    if (FillsNow()) {
        format.state = State::Loaded;
        Log(format.name + ": loaded");
    } else {
        // Nothing retries on a timer here: the format stays Empty until something calls Load
        // again, such as the next Show.
        format.state = State::Empty;
        Log(format.name + ": failed to load: no fill");
    }
}

void TestAdNetwork::Tick(float realDelta) {
    for (auto& f : formats_) {
        if (f.state != State::Loading) continue;
        f.loadLeft -= realDelta;
        if (f.loadLeft <= 0) FinishLoad(f);
    }
}

bool TestAdNetwork::Show(const std::string& name, bool rewarded, std::function<void()> onCompleted,
                         std::function<void(TestAdEnd)> onClosed) {
    // Counted before any check, so refused shows count as well and a load started below already
    // sees this request.
    ++requests_;
    Format* format = Find(name);
    if (!format) {
        Log(name + ": not served by this network");
        return false;
    }
    if (format->state != State::Loaded) {
        Log(name + ": no ad ready");
        Load(name);
        return false;
    }
    TestAdShow show;
    show.network = network_;
    show.format = name;
    show.rewarded = rewarded;
    show.seconds = adSeconds;
    show.onCompleted = std::move(onCompleted);
    // The next ad loads once this one has left the screen.
    show.onClosed = [this, name, onClosed = std::move(onClosed)](TestAdEnd end) {
        Log(name + ": closed, " + TestAdEndName(end));
        if (onClosed) onClosed(end);
        Load(name);
    };
    if (!owner_.screen().Begin(std::move(show))) {
        Log(name + ": another ad is on screen");
        return false;
    }
    // Emptied only after the screen has accepted the ad: a refused show keeps its loaded ad for
    // the next try, and the Load on closing needs the Empty state to start.
    format->state = State::Empty;
    Log(name + ": showing");
    return true;
}

nlohmann::json TestAdNetwork::Describe() const {
    nlohmann::json formats = nlohmann::json::object();
    for (const auto& f : formats_)
        formats[f.name] = f.state == State::Loaded    ? "loaded"
                          : f.state == State::Loading ? "loading"
                                                      : "empty";
    return {{"network", network_},     {"ready", AdReadinessName(readiness_)},
            {"after", after_},         {"requests", requests_},
            {"loading", loadingTime_}, {"adSeconds", adSeconds},
            {"formats", formats},      {"message", failureMessage}};
}

}  // namespace highwire
