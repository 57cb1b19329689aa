// AudioMixerGroup: one output group of a mixer: a name, a volume in decibels and child
// groups. A source routed to a group is attenuated by every group from it up to the root.
// In level data a group is named through its mixer:
//   "outputAudioMixerGroup": {"asset": "audio/Main.mixer.json", "group": "SoundFX"}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/Codec.h"
#include "platform/data/ReflectFwd.h"

namespace stomp {

class AudioMixer;

class AudioMixerGroup : public Asset {
 public:
  float volume = 0;  // decibels; 0 = unchanged
  std::vector<AssetRef<AudioMixerGroup>> children;

  AudioMixerGroup* parent() const { return parent_.lock().get(); }
  AudioMixer* audioMixer() const { return mixer_; }
  // Product of the linear gains of this group and its ancestors.
  float ChainGain() const;
  // Names from the root joined by '/' ("Master/SoundFX").
  std::string Path() const;

  static void Reflect(TypeBuilder<AudioMixerGroup>& r);

 private:
  friend class AudioMixer;
  std::weak_ptr<AudioMixerGroup> parent_;
  AudioMixer* mixer_ = nullptr;  // the mixer owns its groups; cleared when it goes
};

// Decibels to a linear gain factor (-80 dB and below count as silence).
float DecibelToLinear(float dB);

template <>
struct Codec<std::shared_ptr<AudioMixerGroup>, void> {
  static void Read(std::shared_ptr<AudioMixerGroup>& out, const Json& j, ReadContext& ctx, const std::string& ptr);
  static Json Write(const std::shared_ptr<AudioMixerGroup>& g, WriteContext& ctx);
};
// Written {"asset": "mixer.json", "group": "Name"}: a group of a mixer asset.
template <>
struct KindOf<std::shared_ptr<AudioMixerGroup>, void> {
  static DataKind Get() {
    DataKind k = DataKind::Of(DataKind::Tag::Asset);
    k.target = typeid(AudioMixerGroup);
    k.With("group", DataKind::Of(DataKind::Tag::String));
    return k;
  }
};

}  // namespace stomp
