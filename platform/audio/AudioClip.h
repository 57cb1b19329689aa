// AudioClip: an asset of sample data (interleaved float samples in -1..1), read from a WAV
// file or made by a small synthesiser described as data, so the game's sounds are text in
// data/ rather than binaries. Sample data is made on request (LoadAudioData); the length and
// sample count are known as soon as the asset is loaded. A synthesised clip's samples are
// made once per description (SoundCache): at load (or at the first request, where the cache
// says so) the clip takes them from the process or from the samples made at build time, so
// a request costs a copy, not a synthesis.
//
//   {"type": "AudioClip", "wav": "audio/step.wav"}
//   {"type": "AudioClip", "frequency": 22050, "length": 0.4,
//    "voices": [{"wave": "Noise", "start": 0, "duration": 0.4, "attack": 0.005,
//                "decay": 0.1, "sustain": 0.3, "release": 0.2, "gain": 0.8,
//                "pitch": 120, "pitchEnd": 40}]}
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

template <class S>
class StructBuilder;

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

// One voice of a synthesised clip: a tone or noise with an ADSR envelope and a pitch sweep.
struct SynthVoice {
  SynthWave wave = SynthWave::Sine;
  float start = 0;        // seconds into the clip
  float duration = 0.1f;  // seconds from start to the beginning of the release
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;  // seconds; sustain 0..1
  float gain = 0.5f;
  float pitch = 440;      // Hz at the start (for noise: the low-pass corner, 0 = white)
  float pitchEnd = 0;     // Hz at the end of the duration; 0 keeps `pitch`
  float tremoloRate = 0;  // Hz of an amplitude wobble; 0 = none
  float tremoloDepth = 0;
  static void Reflect(StructBuilder<SynthVoice>& b);
};

enum class AudioDataLoadState { Unloaded, Loaded, Failed };

class AudioClip : public Asset {
 public:
  // Stored fields (level data).
  std::string wav;          // data-relative WAV file; empty for a synthesised clip
  int frequency = 44100;    // sample rate of a synthesised clip
  float lengthSeconds = 0;  // seconds of a synthesised clip ("length" in data)
  std::vector<SynthVoice> voices;
  int seed = 1;  // noise seed: the same data makes the same samples

  int channels() const { return channels_; }
  int samples() const { return samples_; }  // sample frames per channel
  float length() const { return frequency > 0 ? static_cast<float>(samples_) / frequency : 0; }
  const std::vector<float>& data() const { return data_; }  // interleaved; empty until loaded
  AudioDataLoadState loadState() const { return loadState_; }

  // Makes the sample data (reads the WAV or runs the synthesiser); true when it is ready.
  // Logs and returns false when the file is missing or malformed.
  bool LoadAudioData();
  void UnloadAudioData();

  // Clips made in code (tests, tools): interleaved samples at a rate.
  static std::shared_ptr<AudioClip> Create(const std::string& name, std::vector<float> data, int channels,
                                           int frequency);

  void OnLoaded(AssetLoad& ctx) override;
  static void Reflect(TypeBuilder<AudioClip>& r);

 private:
  bool ReadWav();
  void Synthesise();
  std::string wavPath_;  // resolved on disk when loaded
  std::vector<float> data_;
  std::shared_ptr<const std::vector<float>> cached_;  // the samples made before, if any
  int channels_ = 1;
  int samples_ = 0;
  AudioDataLoadState loadState_ = AudioDataLoadState::Unloaded;
};

}  // namespace stomp
