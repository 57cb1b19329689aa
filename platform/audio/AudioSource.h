// AudioSource: a component that plays one clip at a time at its transform's position,
// through an output group of a mixer. The playing state and position are game-side state
// that advances with frames (by real frame time, like a sound card's clock, so a time scale
// does not slow sounds); the audio module mirrors every playing source onto OpenAL.
// The listener follows the camera tagged "MainCamera".
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioSource : public Component {
 public:
  // Stored fields (level data).
  AssetRef<AudioClip> clip;
  AssetRef<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed factor; negative plays backwards
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0;   // 0 = plain stereo, 1 = fully positioned in 3D
  float minDistance = 1;    // full volume up to here (3D)
  float maxDistance = 500;  // attenuation stops here (3D)

  ~AudioSource() override;

  // Starts the clip from the current position (from the start when it was stopped).
  void Play();
  // Playing state starts now; the sound is heard after `seconds` of frame time.
  void PlayDelayed(float seconds);
  void Stop();  // also rewinds to the start
  void Pause();
  void UnPause();
  // Playing, or waiting out a delay; false while paused, stopped or disabled.
  bool isPlaying() const { return playing_ && !paused_ && isActiveAndEnabled(); }
  bool isPaused() const { return paused_; }

  float time() const;  // playback position in seconds of the clip
  void SetTime(float seconds);
  int timeSamples() const;  // playback position in sample frames
  void SetTimeSamples(int samples);
  float delayRemaining() const { return static_cast<float>(delay_); }

  // What reaches the output: volume x the groups' gains (0 when muted).
  float EffectiveGain() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<AudioSource>& r);

  // Audio module side: advances by `seconds` of frame time; false once it stopped.
  bool Advance(double seconds);
  double position() const { return position_; }

 private:
  void Begin(double delay);
  double position_ = 0;  // sample frames (fractional)
  double delay_ = 0;     // seconds still to wait before the sound is heard
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace stomp
