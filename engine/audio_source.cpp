#include "engine/audio_source.h"

#include "engine/inspector.h"

namespace hw {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { playing_ = false; }

void AudioSource::Play() {
    playing_ = true;
    playhead = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    playhead = 0;
}

void AudioSource::Pause() { playing_ = false; }
void AudioSource::UnPause() { playing_ = true; }

void AudioSource::Inspect(Inspector& in) const {
    in("clip", clip);
    in("volume", volume);
    in("loop", loop);
    in("isPlaying", playing_);
    in("playCount", playCount_);
}

}  // namespace hw
