/*
 * Draws the values of one play from a sound definition's base values and spreads. The Play
 * overloads draw nothing themselves: they pass the definition to the audio manager, which checks
 * Playable before it takes a player. Without a manager they return null.
 */
#include "kit/audio/AudioData.h"

#include <algorithm>

#include "kit/audio/AudioManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Reflect.h"

namespace stomp {

template <>
struct EnumNames<AudioData::MixerGroup> {
  using G = AudioData::MixerGroup;
  // A new mixer group needs a name here and a case in AudioManager::GroupFor, which otherwise
  // returns null for it.
  static constexpr std::pair<const char*, G> values[] = {
      {"SoundFX", G::SoundFX}, {"Music", G::Music}, {"UI", G::UI}, {"Env", G::Env}, {"OverlayMusic", G::OverlayMusic}};
};

// Stored definitions may hold any 32-bit value; one outside the names is kept, not refused.
template <>
struct KindOf<AudioData::MixerGroup> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      DataKind d = EnumKind<AudioData::MixerGroup>();
      d.open = true;
      d.expected = "a mixer group name or number";
      return d;
    }();
    return k;
  }
};

STOMP_REGISTER(AudioData);
void AudioData::Reflect(TypeBuilder<AudioData>& r) {
  r.Field("clips", &AudioData::clips);
  r.Field("volume", &AudioData::volume);
  r.Field("volumeVariant", &AudioData::volumeVariant);
  r.Field("pitch", &AudioData::pitch);
  r.Field("pitchVariant", &AudioData::pitchVariant);
  r.Field("mixerGroup", &AudioData::mixerGroup);
  r.Field("loop", &AudioData::loop);
  r.Field("duckMusic", &AudioData::duckMusic);
  r.Field("randomStartPos", &AudioData::randomStartPos);
  r.Field("delay", &AudioData::delay);
  r.Field("fade", &AudioData::fade);
  r.Field("spatialBlend", &AudioData::spatialBlend);
}

AssetRef<AudioClip> AudioData::Clip() const {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

// The clamp comes after the spread: volume 0.9 with a variant of 0.2 draws from 0.7 to 1.1, and
// draws above 1 come out as 1.
float AudioData::Volume() const {
  return std::clamp(volume + Random::Range(-volumeVariant, volumeVariant), 0.0f, 1.0f);
}

float AudioData::Pitch() const { return pitch + Random::Range(-pitchVariant, pitchVariant); }

float AudioData::Delay() const { return Random::Range(delay.x, delay.y); }

// One empty entry refuses the whole definition, because Clip may draw it. The separate empty test
// is needed since all_of is true for an empty list.
bool AudioData::Playable() const {
  return !clips.empty() && std::all_of(clips.begin(), clips.end(), [](const auto& c) { return c != nullptr; });
}

// lock() gives null when no shared pointer owns the definition, and StartUnit then returns null.
AudioUnit* AudioData::Play() {
  AudioManager* m = AudioManager::Instance();
  return m ? m->Play(weak_from_this().lock()) : nullptr;
}

AudioUnit* AudioData::Play(Vector3 position) {
  AudioManager* m = AudioManager::Instance();
  return m ? m->Play(weak_from_this().lock(), position, 1) : nullptr;
}

}  // namespace stomp
