#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {

// A sound played from an object. Clips are names of sounds the audio system makes in code
// ("click", "checkpoint", "engine", "music" ...). Without an audio device the state still runs.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Awake() override;
    void OnDisable() override;
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_; }
    /// How many times Play was called (tests and tools).
    int playCount() const { return playCount_; }
    /// Seconds since the last Play (the audio system advances it).
    double playhead = 0;
    void Inspect(Inspector& in) const override;

private:
    void Enlist();
    bool playing_ = false;
    bool listed_ = false;
    int playCount_ = 0;
    friend struct PlayingSources;
};

// The sources set playing since the audio system last looked, so it visits them instead of the scene.
struct PlayingSources {
    /// Those still playing, in the order they started; the rest leave the list.
    std::vector<AudioSource*> Take();

    std::vector<Handle<AudioSource>> sources;
};

// The master volume of every source (the audio listener's volume).
struct AudioMaster {
    float volume = 1.0f;
    bool paused = false;
};

}  // namespace hw
