/*
 * Synthesises sounds from short wave functions and keeps the finished samples. The constructor
 * only stores recipes; both forms of Find go through Make, which looks for a finished clip, copies
 * the recipe, computes the samples outside the lock and then stores the result. Recipes and clips
 * share one mutex, held just for map lookups and changes, so a long synthesis does not block
 * Length, Has or Made. A clip handed in through Add has no recipe and is found the same way as a
 * made one.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace hw {

namespace {

constexpr float TwoPi = glm::two_pi<float>();

// Deterministic white noise.
struct Noise {
    std::uint32_t state = 22222;
    float operator()() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits, 0 to 16777215, fit a float exactly; dividing by 2 to the 23rd and
        // taking off 1 gives -1 up to just under 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

std::optional<AudioClip> Synthesise(const std::string& name, int rate, float seconds,
                                    const std::function<float(float)>& wave, bool loops,
                                    const std::atomic<bool>* cancel) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    c.loops = loops;
    const auto n = static_cast<size_t>(seconds * static_cast<float>(rate));
    // A loop is made a little longer and its tail faded into its head, so the seam does not click.
    const size_t fade = loops ? static_cast<size_t>(rate / 20) : 0;
    c.samples.resize(n + fade);
    for (size_t i = 0; i < n + fade; ++i) {
        // Tested once in 4096 samples, about 93 ms of sound at 44100 Hz, so giving up is quick and
        // the test costs next to nothing.
        if (cancel && i % 4096 == 0 && cancel->load(std::memory_order_relaxed)) return std::nullopt;
        c.samples[i] = std::clamp(wave(static_cast<float>(i) / rate), -1.0f, 1.0f);
    }
    for (size_t i = 0; i < fade; ++i) {
        // The head fades in as the tail fades out. At i = 0 the sample is wholly the one at n,
        // which follows n - 1 in the wave, so the jump from the last sample back to the first is
        // an ordinary step.
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        c.samples[i] = c.samples[i] * k + c.samples[n + i] * (1 - k);
    }
    c.samples.resize(n);
    return c;
}

// Attack-decay envelope: a short rise, then an exponential fall.
float Env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Tone(float t, float freq, float start, float length, float decay = 0.12f) {
    const float u = t - start;
    if (u < 0 || u > length) return 0;
    // The last 10 ms run down to zero, as the envelope alone may still be audible when the note is
    // cut; 5 ms before the end the factor is 0.5.
    const float fade = std::min(1.0f, (length - u) / 0.01f);
    return std::sin(TwoPi * freq * u) * Env(u, 0.005f, decay) * fade;
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

}  // namespace

SoundBank::SoundBank(int rate) : sampleRate_(rate) {
    // Recipes only: a clip's samples are made the first time it is asked for.
    // Engine: whole-number frequencies over one second, so the loop has no seam.
    Define(
        "engine", 1.0f,
        [](float t) {
            const float f = 55.0f;
            float s = 0;
            for (int h = 1; h <= 6; ++h) s += std::sin(TwoPi * f * h * t + h * 0.7f) / static_cast<float>(h);
            const float firing = 0.75f + 0.25f * std::sin(TwoPi * 27.0f * t);
            return 0.32f * s * firing;
        },
        true);
    Define("click", 0.05f,
           [](float t) { return 0.6f * std::sin(TwoPi * 1800.0f * t) * Env(t, 0.001f, 0.012f); });
    Define("countdown", 0.25f, [](float t) { return 0.5f * Tone(t, 660.0f, 0, 0.25f, 0.15f); });
    Define("go", 0.6f, [](float t) {
        return 0.5f * (Tone(t, 990.0f, 0, 0.6f, 0.35f) + 0.4f * Tone(t, 1980.0f, 0, 0.6f, 0.2f));
    });
    Define("checkpoint", 0.45f, [](float t) {
        return 0.45f * (Tone(t, Note(3), 0, 0.2f) + Tone(t, Note(10), 0.12f, 0.33f, 0.15f));
    });
    Define("gift", 0.5f, [](float t) {
        float s = 0;
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) s += Tone(t, Note(12 + steps[i]), i * 0.08f, 0.2f, 0.08f);
        return 0.4f * s;
    });
    Define("coin", 0.3f, [](float t) {
        return 0.4f * (Tone(t, Note(14), 0, 0.08f, 0.05f) + Tone(t, Note(19), 0.07f, 0.23f, 0.1f));
    });
    Define("nitro", 1.2f, [n = Noise(), lp = 0.0f](float t) mutable {
        // Filtered noise rising in brightness: a whoosh.
        const float k = 0.05f + 0.4f * std::min(1.0f, t / 0.5f);
        // A low-pass filter: lp moves the fraction k of the way to each new noise value, so k
        // going from 0.05 to 0.45 in half a second lets more treble through.
        lp += k * (n() - lp);
        return 0.7f * lp * Env(t, 0.08f, 0.6f);
    });
    Define("explosion", 1.6f, [n = Noise(), lp = 0.0f](float t) mutable {
        lp += 0.08f * (n() - lp);
        // The phase 60t - 25t*t gives a pitch of 60 - 50t Hz: 60 Hz at the start, 35 Hz after half
        // a second. It would reach zero at 1.2 s, where the envelope is already below 1 percent.
        const float boom = std::sin(TwoPi * (60.0f - 25.0f * t) * t) * Env(t, 0.005f, 0.25f);
        return 0.9f * (1.5f * lp * Env(t, 0.003f, 0.45f) + 0.6f * boom);
    });
    Define("crash", 0.6f, [n = Noise(), lp = 0.0f](float t) mutable {
        lp += 0.3f * (n() - lp);
        return 0.8f * lp * Env(t, 0.002f, 0.12f);
    });
    Define("finish", 1.8f, [](float t) {
        // A short fanfare: up the major triad, then a held chord.
        float s =
            Tone(t, Note(3), 0.0f, 0.18f) + Tone(t, Note(7), 0.16f, 0.18f) + Tone(t, Note(10), 0.32f, 0.18f);
        for (int k : {3, 7, 10, 15}) s += 0.6f * Tone(t, Note(k), 0.5f, 1.3f, 0.6f);
        return 0.3f * s;
    });
    // Music: a bright eight-bar loop of bass, chords and a lead, 120 beats a minute.
    Define(
        "music", 16.0f,
        [](float t) {
            const float beat = 0.5f;
            // The remainder matters for the fade tail, which runs past 16 s: at 16.02 s the bar is
            // 8, wrapped to 0, so the index stays inside chords and the tail matches the head.
            const int bar = static_cast<int>(t / (beat * 4)) % 8;
            const int chords[8] = {0, -4, 3, -2, 0, -4, 5, 7};  // semitones from C
            const int root = chords[bar] - 9;                   // C4 is 9 below A4
            const float inBeat = std::fmod(t, beat);
            const int beatIndex = static_cast<int>(t / beat);
            float s = 0.5f * std::sin(TwoPi * Note(root - 24) * t) * Env(inBeat, 0.01f, 0.25f);
            for (int k : {0, 4, 7})
                s += 0.12f * std::sin(TwoPi * Note(root + k) * t) * (0.6f + 0.4f * Env(inBeat, 0.01f, 0.3f));
            const int melody[8] = {12, 16, 19, 16, 14, 12, 7, 9};
            const float eighth = std::fmod(t, beat * 0.5f);
            // Steps through the melody in eighths of 0.25 s, once per bar: at t = 5.3, beatIndex
            // is 10 and inBeat 0.3, giving (20 + 1) % 8 = 5, so 12 semitones above the root.
            const int m = melody[(beatIndex * 2 + static_cast<int>(inBeat / (beat * 0.5f))) % 8];
            s += 0.18f * std::sin(TwoPi * Note(root + m) * t) * Env(eighth, 0.005f, 0.12f);
            return 0.55f * s;
        },
        true);
}

void SoundBank::Define(const std::string& name, float seconds, std::function<float(float)> wave, bool loops) {
    std::lock_guard<std::mutex> lock(mutex_);
    recipes_[name] = Recipe{seconds, loops, std::move(wave)};
    clips_.erase(name);
}

const AudioClip* SoundBank::Find(const std::string& name) const {
    return Make(name, nullptr);
}

const AudioClip* SoundBank::Find(const std::string& name, const std::atomic<bool>& cancel) const {
    return Make(name, &cancel);
}

const AudioClip* SoundBank::Make(const std::string& name, const std::atomic<bool>* cancel) const {
    Recipe recipe;  // a copy: any state the recipe keeps starts fresh
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
        auto r = recipes_.find(name);
        if (r == recipes_.end()) return nullptr;
        recipe = r->second;
    }
    // Made without the lock, so lengths and made clips stay readable meanwhile; when two threads
    // make the same clip, the first one kept wins.
    std::optional<AudioClip> made =
        Synthesise(name, sampleRate_, recipe.seconds, recipe.wave, recipe.loops, cancel);
    // Empty only when cancelled; nothing is stored, so a later Find starts over.
    if (!made) return nullptr;
    auto clip = std::make_shared<const AudioClip>(std::move(*made));
    std::lock_guard<std::mutex> lock(mutex_);
    return clips_.emplace(name, std::move(clip)).first->second.get();
}

const AudioClip* SoundBank::Made(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    return it != clips_.end() ? it->second.get() : nullptr;
}

double SoundBank::Length(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second->length();
    auto recipe = recipes_.find(name);
    if (recipe == recipes_.end()) return -1.0;
    // Cut to whole samples just as Synthesise does, so the length is the same before and after the
    // clip is made; a loop's extra tail is left out.
    return static_cast<double>(
               static_cast<size_t>(recipe->second.seconds * static_cast<float>(sampleRate_))) /
           sampleRate_;
}

bool SoundBank::Has(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recipes_.count(name) != 0 || clips_.count(name) != 0;
}

void SoundBank::Add(AudioClip clip) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string name = clip.name;
    recipes_.erase(name);
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

std::vector<std::string> SoundBank::Names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, recipe] : recipes_) names.push_back(name);
    // A made clip still has its recipe, so its name is in the list already; this adds only clips
    // given through Add.
    for (const auto& [name, clip] : clips_)
        if (!recipes_.count(name)) names.push_back(name);
    return names;
}

int SoundBank::madeClips() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(clips_.size());
}

}  // namespace hw
