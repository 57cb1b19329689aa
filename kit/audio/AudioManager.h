// AudioManager: the audio service. A service object (made on first use from the named
// resource "SYS Audio Manager", kept across scene loads) that plays sound definitions on
// pooled players, routes them to the mixer's five output groups, writes the volume settings
// to the mixer's exposed parameters in decibels, and spaces out bursts through a play queue.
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
#include "platform/data/ReflectFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Content.h"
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

  // The output group of a definition's mixer group; empty for a value outside 0..4.
  const AssetRef<AudioMixerGroup>* GroupFor(AudioData::MixerGroup g) const;

  void Awake() override;
  void Update() override;
  static void Reflect(TypeBuilder<AudioManager>& r);

 private:
  AudioUnit* GetIdleAudioUnit();
  int32_t NextAudioID() { return ++audioID; }
  void WriteLevel(const char* parameter, float value);

  static Ref<AudioManager> instance;
  float musicVolume = 1;
  float sfxVolume = 1;
  float envVolume = 1;
  float playQueueTimer = 0;
  int32_t audioID = 0;
};

}  // namespace stomp
