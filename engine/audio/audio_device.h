#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Thread;

namespace hw {

// The sound card, opened on a thread of its own: when there is no card, SDL gives ALSA up only after
// its hotplug thread ends (about a tenth of a second), and the first frame need not wait for that.
// The mix callback runs on SDL's audio thread from the moment the device opens.
class AudioDevice {
  public:
    using MixCallback = void (*)(void* userdata, unsigned char* stream, int bytes);
    /// Starts opening a stereo float device at `rate`, the machine's default or else SDL's dummy driver.
    AudioDevice(int rate, MixCallback mix, void* userdata);
    /// Waits for the opening to end, closes the device and lets SDL's audio go.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True once the opening has ended (well or not); main thread only.
    bool ready();
    /// Waits until the opening has ended.
    void Wait();
    /// The driver in use ("pulseaudio", "alsa", "dummy"), or "none"; after ready().
    const std::string& driver() const { return driver_; }
    /// What the opening has to say (a missing card, a failing dummy driver); after ready().
    const std::vector<std::string>& warnings() const { return warnings_; }
    /// Pauses or resumes the device; nothing before ready() or without a device.
    void SetPaused(bool paused);

  private:
    void Open();

    int rate_;
    MixCallback mix_;
    void* userdata_;

    std::uint32_t device_ = 0;
    bool subsystem_ = false;   // holds a count of SDL's audio subsystem
    bool driverOnly_ = false;  // the dummy driver, started by name outside that count
    std::string driver_ = "none";
    std::vector<std::string> warnings_;
    std::atomic<bool> done_{false};
    // An SDL thread, not a std::thread: SDL frees the per-thread state it keeps (its error text) only
    // for threads of its own.
    SDL_Thread* thread_ = nullptr;
};

}  // namespace hw
