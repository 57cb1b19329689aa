// AudioMixerGroup: one output group of a mixer: a name, a volume in decibels and child
// groups. A source routed to a group is attenuated by every group from it up to the root.
// In level data a group is named through its mixer:
//   "outputAudioMixerGroup": {"asset": "audio/Main.mixer.json", "group": "SoundFX"}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/Kind.h"
#include "platform/scene/ReflectFwd.h"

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

// Written {"asset": "mixer.json", "group": "Name"}: a group of a mixer asset.
template <>
struct KindOf<std::shared_ptr<AudioMixerGroup>, void> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<std::shared_ptr<AudioMixerGroup>>([] {
      DataKind k = DataKind::Of(DataKind::Tag::Asset);
      k.target = typeid(AudioMixerGroup);
      k.With("group", DataKind::Of(DataKind::Tag::String));
      return k;
    }());
    return k;
  }
};

}  // namespace stomp
