/*
 * Tracks which audio sources are playing. Play and UnPause put a source on the engine's
 * PlayingSources list, made on first need; Stop, Pause and OnDisable only clear playing_, and the
 * next Take drops the source from the list.
 */
#include "engine/audio_source.h"

#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"

namespace hw {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { playing_ = false; }

void AudioSource::Enlist() {
    if (listed_ || (!gameObject().scene() && !Engine::HasCurrent())) return;  // a template, not in a game
    PlayingSources* list = engine().GetService<PlayingSources>();
    if (!list) {
        engine().SetService(std::make_shared<PlayingSources>());
        list = engine().GetService<PlayingSources>();
    }
    list->sources.emplace_back(this);
    // Keeps a source that is stopped and played again before the next Take from being listed
    // twice.
    listed_ = true;
}

void AudioSource::Play() {
    Enlist();
    playing_ = true;
    playhead = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    playhead = 0;
}

void AudioSource::Pause() { playing_ = false; }
void AudioSource::UnPause() {
    Enlist();
    playing_ = true;
}

std::vector<AudioSource*> PlayingSources::Take() {
    std::vector<AudioSource*> out;
    std::erase_if(sources, [&](const Handle<AudioSource>& h) {
        AudioSource* s = h.get();
        if (!s) return true;
        if (!s->playing_) {
            s->listed_ = false;
            return true;
        }
        // A source that plays but is disabled or inactive is left out of the result yet stays
        // listed, so a later Take can return it.
        if (s->enabled() && s->gameObject().activeInHierarchy()) out.push_back(s);
        return false;
    });
    return out;
}

void AudioSource::Inspect(Inspector& in) const {
    in("clip", clip);
    in("volume", volume);
    in("loop", loop);
    in("isPlaying", playing_);
    in("playCount", playCount_);
    in("pitch", pitch);
    in("playOnAwake", playOnAwake);
    in("mute", mute);
    in("playhead", playhead);
}

}  // namespace hw
