#pragma once
#include <map>
#include <memory>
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

// The game's sounds, made in code at start-up: "engine" (a loop that sounds right from pitch 0.5
// to 2.5), "click", "countdown", "go", "checkpoint", "gift", "coin", "nitro", "explosion", "crash",
// "finish" and "music" (a loop).
class SoundBank {
  public:
    explicit SoundBank(int sampleRate = 44100);
    /// The clip, or nullptr for a name that has none.
    const AudioClip* Find(const std::string& name) const;
    void Add(AudioClip clip);
    int sampleRate() const { return sampleRate_; }

  private:
    int sampleRate_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace hw
