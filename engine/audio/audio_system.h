#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace hw {

class Engine;
class SoundBank;

enum class AudioOutput {
    Device,  // SDL audio, opened off the main thread; SDL's dummy driver when there is no sound card
    None,    // headless: sources keep their state and timing, nothing is played
};

// Plays the engine's AudioSources: every frame it advances each playing source's playhead (by the
// frame's unscaled time and the source's pitch), ends one-shot sources at the end of their clip and
// hands the mix to the sound card. The master volume and pause are the AudioMaster service's.
/// Starts the audio system (a second call does nothing). False only when no output at all can be opened.
bool StartAudio(Engine& engine, AudioOutput output);
void StopAudio(Engine& engine);
/// The SDL driver in use ("pulseaudio", "alsa", "dummy"), or "none"; waits for the device to open.
std::string AudioDriverName(Engine& engine);
/// Peak of the samples mixed so far since the last call (tests and tools).
float TakeAudioPeak(Engine& engine);
/// Mixes `frames` stereo frames as the device would (tests; with AudioOutput::None), making the
/// playing sounds' samples first.
void MixAudioForTest(Engine& engine, float* stereo, int frames);
/// The bank the audio system plays from (to add sounds of one's own), or null before StartAudio.
SoundBank* SoundBankOf(Engine& engine);
/// How many sounds have had their samples made (a headless run makes none).
int MadeSoundClips(Engine& engine);

}  // namespace hw
