// TweenColor: moves the colour (alpha included) of its object's interface text, 3D text and
// interface image, all that are present (each fetched on first use and again while absent).
#pragma once

#include "kit/tween/TweenComponent.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Text;
class WorldText;
class Image;

class TweenColor : public InOutTween<Color> {
 public:
  TweenColor();
  using TweenComponent::Switch;
  void SetValue(Color c) { Apply(c); }
  void SetValueIn() { Apply(valueIn); }
  void SetValueOut() { Apply(valueOut); }
  static void Reflect(TypeBuilder<TweenColor>& r);

 protected:
  void Apply(Color c) override;

 private:
  Ref<Text> textUI;
  Ref<WorldText> text;
  Ref<Image> image;
};

}  // namespace stomp
