// TweenAudioVolume: moves the volume of its object's audio source (taken at wake), optionally
// relative to or multiplying the source's value at the first apply.
#pragma once

#include "kit/tween/ScalarTween.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioSource;

class TweenAudioVolume : public ScalarTween {
 public:
  TweenAudioVolume();
  static void Reflect(TypeBuilder<TweenAudioVolume>& r);

 protected:
  void FetchTargets() override;
  bool HasTarget() const override { return static_cast<bool>(audioSource); }
  float ReadTarget() const override;
  void WriteTarget(float v) override;

 private:
  Ref<AudioSource> audioSource;
};

}  // namespace stomp
