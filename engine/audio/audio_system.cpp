#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_maker.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace hw {

namespace {

constexpr int DeviceRate = 44100;
// A clip this short is made on the spot when first played (well under a millisecond); a longer one
// is made by the clip maker and heard from where its source has got to once it is ready.
constexpr double MakeNowSeconds = 2.0;

struct Voice {
    const void* key;  // the source's identity; never dereferenced on the audio thread
    int generation;   // the source's play count when this voice started
    std::string name;
    const AudioClip* clip;  // null until samples are needed: headless runs never make them
    double position;        // in clip samples
    float volume, gain, pitch;
    bool loop;
    bool seen;
};

struct AudioService {
    SoundBank bank{DeviceRate};
    bool hearing = false;              // a device plays the mix, so clips need their samples
    std::unique_ptr<ClipMaker> maker;  // makes every clip once, off the main thread, for a device
    std::unique_ptr<AudioDevice> device;
    bool deviceSeen = false;  // the device's opening has ended and been reported
    int systemId = 0;
    bool devicePaused = false;

    std::mutex mutex;  // guards everything below; the audio thread holds it while mixing
    std::vector<Voice> voices;
    float master = 1;
    float peak = 0;
    std::set<std::string> warned;

    ~AudioService() {
        maker.reset();
        device.reset();  // before the voices and bank it mixes from
    }

    void Mix(float* out, int frames) {
        std::fill(out, out + frames * 2, 0.0f);
        std::lock_guard<std::mutex> lock(mutex);
        for (Voice& v : voices) {
            if (!v.clip || v.clip->samples.empty()) continue;
            const auto size = static_cast<double>(v.clip->samples.size());
            const double step = v.pitch * v.clip->sampleRate / DeviceRate;
            for (int i = 0; i < frames; ++i) {
                if (v.position >= size) {
                    if (!v.loop) break;
                    v.position = std::fmod(v.position, size);
                }
                // Gain glides to the volume over a few milliseconds: no clicks when it jumps.
                v.gain += (v.volume - v.gain) * 0.005f;
                const auto i0 = static_cast<size_t>(v.position);
                const size_t i1 = i0 + 1 < v.clip->samples.size() ? i0 + 1 : (v.loop ? 0 : i0);
                const float frac = static_cast<float>(v.position - static_cast<double>(i0));
                const float s = v.clip->samples[i0] * (1 - frac) + v.clip->samples[i1] * frac;
                out[i * 2] += s * v.gain;
                out[i * 2 + 1] += s * v.gain;
                v.position += step;
            }
        }
        for (int i = 0; i < frames * 2; ++i) {
            // A soft limiter: many sounds at once saturate gently instead of wrapping.
            const float x = out[i] * master;
            out[i] = x / (1.0f + std::abs(x) * 0.25f);
            peak = std::max(peak, std::abs(out[i]));
        }
    }

    static void Callback(void* self, unsigned char* stream, int bytes) {
        static_cast<AudioService*>(self)->Mix(reinterpret_cast<float*>(stream),
                                              bytes / static_cast<int>(2 * sizeof(float)));
    }

    // The clip's samples if a device hears them and they are ready, or cheap to make now.
    const AudioClip* HeardClip(const std::string& name) {
        if (!hearing) return nullptr;
        if (const AudioClip* made = bank.Made(name)) return made;
        const double length = bank.Length(name);
        if (length < 0) return nullptr;
        if (length <= MakeNowSeconds || !maker) return bank.Find(name);
        maker->Want(name, true);
        return nullptr;
    }

    void Update(Engine& engine, float dt) {
        const AudioMaster* m = engine.GetService<AudioMaster>();
        const bool paused = m && m->paused;
        if (device && !deviceSeen && device->ready()) {
            deviceSeen = true;
            for (const std::string& warning : device->warnings()) LogWarning(warning);
            if (device->driver() != "none") LogInfo("Sound through " + device->driver());
            devicePaused = false;  // it opens playing
        }
        if (deviceSeen && paused != devicePaused) {
            device->SetPaused(paused);
            devicePaused = paused;
        }
        if (paused) return;  // sources hold still while the game is away

        std::lock_guard<std::mutex> lock(mutex);
        master = m ? std::clamp(m->volume, 0.0f, 1.0f) : 1.0f;
        for (Voice& v : voices) v.seen = false;
        PlayingSources* playing = engine.GetService<PlayingSources>();
        for (AudioSource* source : playing ? playing->Take() : std::vector<AudioSource*>{}) {
            const double known = bank.Length(source->clip);
            if (known < 0 && warned.insert(source->clip).second)
                LogWarning("No sound named \"" + source->clip + "\"; " + source->gameObject().name +
                           " stays silent");
            const double length = std::max(known, 0.0);
            const float pitch = std::clamp(source->pitch, 0.0f, 8.0f);
            const double start = source->playhead;
            source->playhead += static_cast<double>(dt) * pitch;
            if (!source->loop && source->playhead >= length) {
                source->Stop();  // one-shot finished
                continue;
            }
            if (source->loop && length > 0) source->playhead = std::fmod(source->playhead, length);

            auto it =
                std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.key == source; });
            const float volume = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f);
            if (it == voices.end() || it->generation != source->playCount() || it->name != source->clip) {
                if (it == voices.end()) it = voices.insert(voices.end(), Voice{});
                const AudioClip* clip = HeardClip(source->clip);
                *it = Voice{source,
                            source->playCount(),
                            source->clip,
                            clip,
                            start * bank.sampleRate(),
                            volume,
                            volume,
                            pitch,
                            source->loop,
                            true};
            }
            if (!it->clip && hearing) {
                it->clip = HeardClip(it->name);
                if (it->clip) it->position = start * bank.sampleRate();
            }
            it->volume = volume;
            it->pitch = pitch;
            it->loop = source->loop;
            it->seen = true;
        }
        std::erase_if(voices, [](const Voice& v) { return !v.seen; });
    }
};

AudioService* ServiceOf(Engine& engine) {
    return engine.GetService<AudioService>();
}

}  // namespace

bool StartAudio(Engine& engine, AudioOutput output) {
    if (ServiceOf(engine)) return true;
    auto service = std::make_shared<AudioService>();
    if (output == AudioOutput::Device)
        service->device = std::make_unique<AudioDevice>(DeviceRate, &AudioService::Callback, service.get());
    service->hearing = output == AudioOutput::Device;
    if (service->hearing) {
        service->maker = std::make_unique<ClipMaker>(service->bank);
        std::vector<std::string> names = service->bank.Names();
        // Short sounds first: they are ready within milliseconds, the music after them.
        std::stable_sort(names.begin(), names.end(), [&bank = service->bank](const auto& a, const auto& b) {
            return bank.Length(a) < bank.Length(b);
        });
        for (const std::string& name : names) service->maker->Want(name, false);
    }
    AudioService* raw = service.get();
    service->systemId = engine.AddSystem(
        Stage::Tweens, [raw, &engine](float) { raw->Update(engine, engine.time.unscaledDeltaTime); });
    engine.SetService(service);
    return true;
}

void StopAudio(Engine& engine) {
    AudioService* s = ServiceOf(engine);
    if (!s) return;
    engine.RemoveSystem(s->systemId);
    engine.SetService(std::shared_ptr<AudioService>());
}

std::string AudioDriverName(Engine& engine) {
    AudioService* s = ServiceOf(engine);
    if (!s || !s->device) return "none";
    s->device->Wait();
    return s->device->driver();
}

float TakeAudioPeak(Engine& engine) {
    AudioService* s = ServiceOf(engine);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    const float p = s->peak;
    s->peak = 0;
    return p;
}

void MixAudioForTest(Engine& engine, float* stereo, int frames) {
    AudioService* s = ServiceOf(engine);
    if (!s) return;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        for (Voice& v : s->voices)
            if (!v.clip) v.clip = s->bank.Find(v.name);
    }
    s->Mix(stereo, frames);
}

SoundBank* SoundBankOf(Engine& engine) {
    AudioService* s = ServiceOf(engine);
    return s ? &s->bank : nullptr;
}

int MadeSoundClips(Engine& engine) {
    AudioService* s = ServiceOf(engine);
    return s ? s->bank.madeClips() : 0;
}

}  // namespace hw
