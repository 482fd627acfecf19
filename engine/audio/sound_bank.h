#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hw {

// A sound: mono samples in -1..1.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    bool loops = false;  // made to repeat without a seam
    double length() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// The game's sounds, made in code from recipes the first time each is asked for (a headless run that
// only needs lengths makes none): "engine" (a loop that sounds right from pitch 0.5
// to 2.5), "click", "countdown", "go", "checkpoint", "gift", "coin", "nitro", "explosion", "crash",
// "finish" and "music" (a loop).
class SoundBank {
  public:
    explicit SoundBank(int sampleRate = 44100);
    /// The clip, made now if it never was; nullptr for a name that has none. The pointer stays valid
    /// for the bank's life. Safe from any thread.
    const AudioClip* Find(const std::string& name) const;
    /// Find, given up (nullptr, nothing kept) as soon as `cancel` turns true while the clip is made.
    const AudioClip* Find(const std::string& name, const std::atomic<bool>& cancel) const;
    /// The clip if it has been made, else nullptr; never makes it.
    const AudioClip* Made(const std::string& name) const;
    /// The clip's length in seconds without making it; negative for a name that has none.
    double Length(const std::string& name) const;
    bool Has(const std::string& name) const;
    /// A recipe: `wave` gives the sample at t seconds; it runs once, in order of t.
    void Define(const std::string& name, float seconds, std::function<float(float)> wave, bool loops = false);
    void Add(AudioClip clip);
    std::vector<std::string> Names() const;
    /// How many clips have samples so far.
    int madeClips() const;
    int sampleRate() const { return sampleRate_; }

  private:
    const AudioClip* Make(const std::string& name, const std::atomic<bool>* cancel) const;
    struct Recipe {
        float seconds;
        bool loops;
        std::function<float(float)> wave;
    };
    int sampleRate_;
    mutable std::mutex mutex_;
    std::map<std::string, Recipe> recipes_;
    mutable std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace hw
