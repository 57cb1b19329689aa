/*
 * Looks up sound definitions by key or position, and walks the list, not the dictionary, to
 * preload clips.
 */
#include "kit/audio/AudioCategory.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(AudioCategory);
void AudioCategory::Reflect(TypeBuilder<AudioCategory>& r) {
  r.Field("hitMarker", &AudioCategory::hitMarker);
  r.Field("killMarker", &AudioCategory::killMarker);
  r.Field("audioDataList", &AudioCategory::audioDataList);
  r.Field("audioDataDictionary", &AudioCategory::audioDataDictionary);
  r.State("isAudioClipsLoaded", &AudioCategory::isAudioClipsLoaded);
}

AssetRef<AudioData> AudioCategory::operator[](const std::string& key) const {
  // find leaves the map untouched, where the map's own operator[] would insert an empty entry for
  // an unknown key.
  auto it = audioDataDictionary.find(key);
  return it == audioDataDictionary.end() ? nullptr : it->second;
}

AssetRef<AudioData> AudioCategory::operator[](int id) const {
  if (id < 0 || static_cast<size_t>(id) >= audioDataList.size()) return nullptr;
  return audioDataList[static_cast<size_t>(id)];
}

void AudioCategory::Load() {
  if (isAudioClipsLoaded) return;
  for (const auto& data : audioDataList)
    if (data)
      for (const auto& clip : data->clips)
        if (clip) clip->LoadAudioData();
  // Set after the walk whatever it found, so definitions added to the list later are not preloaded
  // by another call.
  isAudioClipsLoaded = true;
}

}  // namespace stomp
