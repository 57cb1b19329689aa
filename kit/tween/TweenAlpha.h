// TweenAlpha: moves the opacity of its object: a canvas group's alpha when the object has
// one (the image and sprite renderer are then left alone), else the alpha of the interface
// image and of the sprite renderer, each when present. Targets are taken at wake.
#pragma once

#include "kit/tween/TweenComponent.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class CanvasGroup;
class Image;
class SpriteRenderer;

class TweenAlpha : public InOutTween<float> {
 public:
  TweenAlpha();
  using TweenComponent::Switch;
  void SetValue(float v) { Apply(v); }
  static void Reflect(TypeBuilder<TweenAlpha>& r);

 protected:
  void FetchTargets() override;
  void Apply(float v) override;

 private:
  Ref<CanvasGroup> canvasGroup;
  Ref<Image> image;
  Ref<SpriteRenderer> spriteRenderer;
};

}  // namespace stomp
