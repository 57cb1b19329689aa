// AudioMixer: an asset holding a tree of output groups (volumes in decibels) and exposed
// parameters: names that drive one group's volume each, set and read by name.
//
//   {"type": "AudioMixer", "name": "Main",
//    "master": {"name": "Master", "volume": 0, "children": [{"name": "SoundFX"}, ...]},
//    "exposedParameters": [{"name": "Sound FX Volume", "group": "SoundFX"}]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioMixer : public Asset {
 public:
  struct ExposedParameter {
    std::string name;
    std::string group;  // name of the group whose volume it drives
    static void Reflect(StructBuilder<ExposedParameter>& b);
  };

  AssetRef<AudioMixerGroup> master;
  std::vector<ExposedParameter> exposedParameters;

  ~AudioMixer() override;

  // Sets the driven group's volume in dB; false (and a logged warning) for an unknown name.
  bool SetFloat(const std::string& name, float value);
  // The driven group's current volume in dB; false when the name is unknown.
  bool GetFloat(const std::string& name, float& value) const;
  // Groups whose path contains `subPath` ("" gives all), in tree order ("Master" first).
  std::vector<AssetRef<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;
  // The group of exactly that name, or empty.
  AssetRef<AudioMixerGroup> FindGroup(const std::string& name) const;

  // Links the groups to their parents and this mixer; run after the fields are read
  // (and by code that builds a mixer by hand).
  void Link();
  void OnLoaded(AssetLoad& ctx) override;
  static void Reflect(TypeBuilder<AudioMixer>& r);
};

}  // namespace stomp
