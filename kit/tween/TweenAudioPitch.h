// TweenAudioPitch: moves the pitch of its object's audio source (taken at wake), optionally
// relative to or multiplying the source's value at the first apply.
#pragma once

#include "kit/tween/ScalarTween.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioSource;

class TweenAudioPitch : public ScalarTween {
 public:
  TweenAudioPitch();
  static void Reflect(TypeBuilder<TweenAudioPitch>& r);

 protected:
  void FetchTargets() override;
  bool HasTarget() const override { return static_cast<bool>(audioSource); }
  float ReadTarget() const override;
  void WriteTarget(float v) override;

 private:
  Ref<AudioSource> audioSource;
};

}  // namespace stomp
