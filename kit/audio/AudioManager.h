// AudioManager: the audio service. A service object (made on first use from the named
// resource "SYS Audio Manager", kept across scene loads) that plays sound definitions on
// pooled players, routes them to the mixer's five output groups, writes the volume settings
// to the mixer's exposed parameters in decibels, and spaces out bursts through a play queue.
//
// Two rules keep long sessions sound: the music is one player that lives across scene loads
// (PlayMusic continues the track that already plays, or cross-fades to another), and at
// most `maxLoops` other loops play at once: a loop past that makes the oldest one stop
// (with a warning), so loops that nobody stops cannot take every voice.
//
// A definition with duckMusic below 1 lowers the music to that factor as it starts; the
// music holds there for kDuckHold seconds of real time and comes back over kDuckRelease.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "kit/audio/AudioCategory.h"
#include "kit/audio/AudioData.h"
#include "kit/audio/RingQueue.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace stomp {

class AudioUnit;

class AudioManager : public Component {
 public:
  static constexpr float AUDIO_RANGE_MAX = 40;
  static constexpr float AUDIO_RANGE_MAX_SQUARE = 1600;

  struct PlayQueueInfo {
    Vector2 pos;  // x and y of the requested position; z is not kept
    AssetRef<AudioData> audioData;
    float volume = 1;
    static void Reflect(StructBuilder<PlayQueueInfo>& b);
  };

  AssetRef<AudioCategory> category;
  bool enableRecycle = true;
  Ref<Transform> playingArea;
  Ref<Transform> idleArea;
  AssetRef<AudioMixer> audioMixer;
  AssetRef<AudioMixerGroup> soundFxMixerGroup;
  AssetRef<AudioMixerGroup> uiMixerGroup;
  AssetRef<AudioMixerGroup> bgmMixerGroup;
  AssetRef<AudioMixerGroup> overlayBgmMixerGroup;
  AssetRef<AudioMixerGroup> envMixerGroup;
  Prefab audioUnitTemplate;
  std::vector<Ref<AudioUnit>> audioUnits;
  RingQueue<Ref<AudioUnit>> idleAudioUnits;  // first in, first out
  float playQueueGap = 0.1f;
  int32_t playQueueMaxLength = 8;
  std::deque<PlayQueueInfo> playQueue;
  int32_t maxLoops = 6;  // loops besides the music that may play at once
  static constexpr float kDuckHold = 0.15f;
  static constexpr float kDuckRelease = 0.35f;

  // The resource the service's object is made from.
  static constexpr const char* kResource = "SYS Audio Manager";
  static AudioManager* Instance();

  float MusicVolume() const { return musicVolume; }
  void MusicVolume(float v);
  float SfxVolume() const { return sfxVolume; }
  void SfxVolume(float v);
  float EnvVolume() const { return envVolume; }
  void EnvVolume(float v);

  AudioUnit* Play(const AssetRef<AudioData>& audioData, Vector3 position, float volume);
  AudioUnit* Play(const AssetRef<AudioData>& audioData, float volume);
  AudioUnit* Play(const AssetRef<AudioData>& audioData);
  AudioUnit* Play(const std::string& name);
  void PlayQueued(Vector3 position, const AssetRef<AudioData>& audioData, float volume);

  // The one music player: a definition that already plays there goes on undisturbed;
  // another one fades the current track out (its fade-out time) while it fades in.
  AudioUnit* PlayMusic(const AssetRef<AudioData>& audioData);
  void StopMusic();
  AudioUnit* Music() const;                 // the player of the current track; null when none plays
  float musicDuck() const { return duck; }  // the music's current ducking factor (1: none)
  // Loops other than the music that are playing (not fading out), oldest first.
  std::vector<AudioUnit*> PlayingLoops() const;

  // The output group of a definition's mixer group; empty for a value outside 0..4.
  const AssetRef<AudioMixerGroup>* GroupFor(AudioData::MixerGroup g) const;

  void Awake() override;
  void Update() override;
  static void Reflect(TypeBuilder<AudioManager>& r);

 private:
  struct LoopPlay {
    Ref<AudioUnit> unit;
    int32_t play = 0;  // the unit's play count when it started this loop
  };
  AudioUnit* StartUnit(const AssetRef<AudioData>& audioData, Vector3 position, float volume);
  void LimitLoops();
  bool StillPlays(const LoopPlay& l) const;
  AudioUnit* GetIdleAudioUnit();
  int32_t NextAudioID() { return ++audioID; }
  void WriteLevel(const char* parameter, float value);
  void Duck(float factor);
  void UpdateDuck();

  static thread_local Ref<AudioManager> instance;
  float musicVolume = 1;
  float sfxVolume = 1;
  float envVolume = 1;
  float playQueueTimer = 0;
  int32_t audioID = 0;
  LoopPlay music;
  float duck = 1;
  float duckHold = 0;
  std::vector<LoopPlay> loops;
};

}  // namespace stomp
