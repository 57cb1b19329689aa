// AudioModule: the audio device behind every AudioSource. At the start of each frame it
// advances the playing sources by the frame's real time (but those started since the last
// frame's end, which have not been heard yet: a button pressed in the input phase is heard
// from its first sample); at the end of the frame it mirrors them onto OpenAL voices (gain
// through the mixer groups, pitch, position relative to the listener on the "MainCamera"
// object) and, headless, renders that much sound on OpenAL's loopback device, so playback
// really runs without a sound card and in step with frames.
// It also records the sounds started (the dump section "sounds").
//
// Voices are few (kVoices). Looping sounds never take the last kVoicesKeptForOneShots of
// them: a loop that finds no more free is refused a voice (it keeps its state and plays
// unheard, with one warning), so footfalls and clicks are always heard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Module.h"

namespace stomp {

class AudioSource;
class AudioClip;
class AudioMixerGroup;

// One sound started. Held without strings so that starting a sound allocates nothing; the
// dump spells the names out.
struct SoundStarted {
  long long frame = 0;
  int64_t object = 0;  // instance id of the source's object
  std::weak_ptr<AudioClip> clip;
  std::weak_ptr<AudioMixerGroup> group;
};

class AudioModule : public EngineModule {
 public:
  // Loopback renders the sound in step with frames, Device plays it on the sound card, None
  // makes no OpenAL context at all: sources, voices, mixer groups and the dump behave as
  // with the others, only nothing is mixed (a run that writes no sound starts without it).
  enum class Backend { Loopback, Device, None };
  // Chosen before the module is made (the window runner picks Device); Loopback by default.
  static void SetDefaultBackend(Backend b);

  explicit AudioModule(Engine& engine);
  ~AudioModule() override;

  int order() const override { return 50; }
  void BeginFrame() override;
  void EndFrame() override;

  Backend backend() const;
  bool deviceRunning() const;  // an OpenAL context exists
  // The OpenAL state of a source's voice (AL_PLAYING etc.), 0 when it has no voice.
  int VoiceState(const AudioSource& s) const;
  int VoiceSampleOffset(const AudioSource& s) const;
  // Where the voice sits in OpenAL's listener frame (x right, y up, -z ahead).
  Vector3 VoicePosition(const AudioSource& s) const;
  static constexpr int kVoices = 32;
  static constexpr int kVoicesKeptForOneShots = 8;
  int freeVoices() const;
  int playingCount() const;          // sources playing, paused or waiting out a delay
  size_t bufferCount() const;        // device buffers made for clips and not yet freed
  long long renderedFrames() const;  // loopback sample frames rendered so far
  // Keeps every loopback frame rendered from now on (interleaved stereo, 16 bit) until
  // capture is switched off; switching it on clears what was kept.
  void CaptureOutput(bool on);
  const std::vector<int16_t>& capturedOutput() const;
  // Hands every loopback frame rendered from now on to `sink` (interleaved stereo, 16 bit,
  // at outputRate()) as it is rendered; an empty function stops it.
  using OutputSink = std::function<void(const int16_t* samples, size_t count)>;
  void StreamOutput(OutputSink sink);
  static constexpr int kOutputChannels = 2;
  int outputRate() const;  // sample frames a second of the loopback device

  // Source side.
  void SourceStarted(AudioSource& s);
  void SourceStopped(AudioSource& s);
  // The first kStartedKept sounds of the run; startedCount() counts them all.
  static constexpr size_t kStartedKept = 4096;
  const std::vector<SoundStarted>& started() const { return started_; }
  long long startedCount() const { return startedCount_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<SoundStarted> started_;
  long long startedCount_ = 0;
};

}  // namespace stomp
