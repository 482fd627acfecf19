/*
 * Opens SDL audio on a worker thread and falls back to the dummy driver when no device opens. The
 * worker fills in the device, driver name and warnings, then sets done_; other threads may read
 * them only after Wait, or after ready returns true.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

namespace hw {

namespace {

SDL_AudioDeviceID OpenDefault(int rate, AudioDevice::MixCallback mix, void* userdata) {
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = mix;
    want.userdata = userdata;
    // Allowing no changes makes SDL convert for the hardware, so the callback gets stereo floats
    // at the requested rate.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

AudioDevice::AudioDevice(int rate, MixCallback mix, void* userdata)
    : rate_(rate), mix_(mix), userdata_(userdata) {
    // Started in the body, when every member has its initial value, because Open writes them from
    // the other thread.
    thread_ = SDL_CreateThread(
        [](void* self) {
            static_cast<AudioDevice*>(self)->Open();
            return 0;
        },
        "HighwireAudioOpen", this);
    if (!thread_) Open();  // no thread to be had: open it here
}

AudioDevice::~AudioDevice() {
    Wait();
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else if (driverOnly_)
        SDL_AudioQuit();
}

void AudioDevice::Open() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) device_ = OpenDefault(rate_, mix_, userdata_);
    if (!device_) {
        warnings_.push_back(std::string("No sound device (") + SDL_GetError() +
                            "); going on with the dummy driver");
        // By name, not through SDL_AUDIODRIVER: the main thread may read the environment meanwhile.
        // Within the subsystem's count this replaces the driver that found no card.
        const bool dummy = SDL_AudioInit("dummy") == 0;
        // Records a driver that no subsystem count covers, so the destructor knows to call
        // SDL_AudioQuit instead.
        driverOnly_ = dummy && !subsystem_;
        if (dummy) device_ = OpenDefault(rate_, mix_, userdata_);
        if (!device_)
            warnings_.push_back(std::string("The dummy audio driver fails too (") + SDL_GetError() +
                                "); silent");
    }
    if (device_) {
        driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown";
        // SDL opens a device paused; this starts the callback.
        SDL_PauseAudioDevice(device_, 0);
    }
    // Pairs with the acquire in ready, making everything written above visible there.
    done_.store(true, std::memory_order_release);
}

bool AudioDevice::ready() {
    if (!done_.load(std::memory_order_acquire)) return false;
    Wait();
    return true;
}

void AudioDevice::Wait() {
    if (thread_) SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
}

void AudioDevice::SetPaused(bool paused) {
    // A request made before the opening ends is dropped, not remembered, so the caller must repeat
    // it.
    if (ready() && device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace hw
