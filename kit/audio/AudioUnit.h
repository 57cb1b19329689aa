// AudioUnit: a pooled sound player on an object that also carries an AudioSource. For each
// play it configures the source from a sound definition with fresh draws, composes the
// volume (fade x drawn x caller), follows an optional target, fades in and out, schedules its
// end ("OnAudioFinishPlaying") and returns itself to the service's pool.
#pragma once

#include <cstdint>

#include "kit/audio/AudioData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class AudioUnit : public Component {
 public:
  int32_t id = -1;

  // Properties as get/set overloads. The definition's type is spelt stomp::AudioData in
  // this class because the property of that name hides it.
  const AssetRef<stomp::AudioData>& AudioData() const { return audioData; }
  void AudioData(const AssetRef<stomp::AudioData>& data);  // the set-data step
  AudioSource* Source();
  Transform* Target() const { return target.get(); }
  void Target(Transform* t) { target = t; }
  float Volume() const;  // the source's composed volume, not the caller's factor
  void Volume(float v);
  float Pitch() const { return pitch; }  // the caller's factor
  void Pitch(float p);
  Vector3 Position() const;
  void Position(Vector3 p);
  bool IsPlaying();
  void IsPlaying(bool on);  // true: the start step; false: the stop step
  void Play() { IsPlaying(true); }
  void Stop() { IsPlaying(false); }
  // Ties the current play to an object: once that object is gone (its scene unloaded, say)
  // the player stops as Stop() would. Null unties it. A finished play is untied.
  void Owner(GameObject* owner);
  // Counts the starts of this player, so a caller can tell its play from a later one.
  int32_t playCount() const { return plays; }

  // Run-time state, read by tests and the dump.
  float fadeFactor() const { return fadeVolumeMultiplier; }
  bool fadingOut() const { return isFadingOut; }
  float currentDelay() const { return curDelay; }

  void Update() override;
  static void Reflect(TypeBuilder<AudioUnit>& r);

 private:
  void StartStep();
  void StopStep();
  void OnAudioFinishPlaying();
  void ApplyVolume();
  void ApplyPitch();

  AssetRef<stomp::AudioData> audioData;
  Ref<AudioSource> audioSource;
  Ref<Transform> target;
  float volume = 1;
  float dataVolume = 1;
  float fadeVolumeMultiplier = 1;
  float pitch = 1;
  float dataPitch = 1;
  float playingTimer = 0;
  float fadingOutTimer = 0;
  bool isFadingOut = false;
  float curDelay = 0;
  Ref<GameObject> owner;
  bool owned = false;
  int32_t plays = 0;
};

}  // namespace stomp
