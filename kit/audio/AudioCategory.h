// AudioCategory: a catalogue of sound definitions by name (exact, case-sensitive) and by
// position; Load() preloads the clips of the listed definitions once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/audio/AudioData.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioCategory : public Asset {
 public:
  AssetRef<AudioData> hitMarker;
  AssetRef<AudioData> killMarker;
  std::vector<AssetRef<AudioData>> audioDataList;
  std::map<std::string, AssetRef<AudioData>> audioDataDictionary;

  // Empty for an unknown name or an index outside the list; never fails.
  AssetRef<AudioData> operator[](const std::string& name) const;
  AssetRef<AudioData> operator[](int id) const;
  void Load();
  bool isLoaded() const { return isAudioClipsLoaded; }

  static void Reflect(TypeBuilder<AudioCategory>& r);

 private:
  bool isAudioClipsLoaded = false;
};

}  // namespace stomp
