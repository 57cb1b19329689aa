// AudioData: a sound definition: alternative clips, base volume and pitch with random
// spreads, the mixer group, looping, random start, a random start delay, fade times and the
// spatial blend, and how far it ducks the music. Every read of Clip, Volume, Pitch and Delay draws anew from the shared
// generator. Play() hands the definition to the audio service.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioUnit;

class AudioData : public Asset, public std::enable_shared_from_this<AudioData> {
 public:
  // Stored as a 32-bit integer; values outside 0..4 may appear in stored data.
  enum class MixerGroup : int32_t { SoundFX = 0, Music = 1, UI = 2, Env = 3, OverlayMusic = 4 };

  std::vector<AssetRef<AudioClip>> clips;
  float volume = 1;
  float volumeVariant = 0;
  float pitch = 1;
  float pitchVariant = 0;
  MixerGroup mixerGroup = MixerGroup::SoundFX;
  bool loop = false;
  bool randomStartPos = false;
  Vector2 delay{0, 0};  // seconds: x shortest, y longest
  Vector2 fade{0, 0};   // seconds: x fade-in, y fade-out; 0 = none
  float spatialBlend = 1;
  // The music's volume factor as this sound starts (1: the music is left alone); it comes
  // back within half a second, so that the sounds that matter stand out of the mix.
  float duckMusic = 1;

  AssetRef<AudioClip> Clip() const;  // empty when there are no clips
  float Volume() const;              // clamped to 0..1
  float Pitch() const;               // not clamped
  float Delay() const;
  // False when a play could not take a clip (no clips, or an empty entry).
  bool Playable() const;

  // Through AudioManager::Instance(); empty when nothing plays.
  AudioUnit* Play();
  AudioUnit* Play(Vector3 position);

  static void Reflect(TypeBuilder<AudioData>& r);
};

}  // namespace stomp
