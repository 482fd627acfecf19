#pragma once
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class Engine;
class GameObject;
class Text;
}  // namespace hw

namespace highwire {

// How a shown test ad left the screen.
enum class TestAdEnd { Finished, Skipped, Closed };
const char* TestAdEndName(TestAdEnd end);

// One full-screen test ad to show.
struct TestAdShow {
    int network = 0;
    std::string format;  // the label of the ad ("interstitial", "rewarded video", ...)
    bool rewarded = false;
    float seconds = 5.0f;                     // length of the countdown, real time
    std::function<void()> onCompleted;        // the countdown ran out: watched to the end
    std::function<void(TestAdEnd)> onClosed;  // the ad left the screen
};

// The screen a test network shows an ad on: covers everything with a countdown that can be
// watched to the end, skipped or closed. While it shows, the event system sends every pointer
// event to it and game time stands still, as a phone pauses the game behind a full-screen ad. It
// lives on its own canvas that survives scene changes; one ad at a time.
class TestAdScreen : public hw::Component {
  public:
    static constexpr int SortingOrder = 30000;

    bool showing = false;
    int network = -1;
    std::string format;
    bool rewarded = false;
    float remaining = 0;     // seconds of the countdown left
    bool completed = false;  // the countdown ran out

    /// Builds the screen (hidden) on a canvas of its own.
    static TestAdScreen& Create(hw::Engine& engine);

    /// Covers the screen with the ad; false when another ad is showing.
    bool Begin(TestAdShow show);
    /// Ends the showing ad: Finished watches it to the end first; Skipped and Closed end it early
    /// (after the end of the countdown every way out is Finished). False when none shows.
    bool End(TestAdEnd how);
    /// Takes the ad off the screen without telling anyone (its network is going away).
    void Abandon();

    void Update() override;
    void Inspect(hw::Inspector& in) const override;

  private:
    void Build();
    void Complete();
    void Close(TestAdEnd result);
    void Refresh();

    TestAdShow show_;
    hw::Handle<hw::Text> label_;
    hw::Handle<hw::Text> countdown_;
    hw::Handle<hw::GameObject> skipButton_;
    hw::Handle<hw::Text> closeLabel_;
    hw::Handle<hw::GameObject> previousExclusive_;
    float timeScaleBefore_ = 1.0f;
};

}  // namespace highwire
