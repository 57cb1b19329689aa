// UIPopTipItem: one pooled tip of a UIPopTip. It moves by the alpha, scale and position
// tweens on its own object, whose from/to values it rewrites at every step, and fades out
// in place once it rests longer than its step's stay time.
#pragma once

#include "kit/ui/PopTipPayload.h"
#include "platform/core/Object.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioData;
class Text;
class TweenAlpha;
class TweenPosition;
class TweenScale;
class UIPopTip;

class UIPopTipItem : public Component {
 public:
  Ref<Text> text;
  AssetRef<AudioData> audioIn;

  virtual PopTipPayload Value() const { return value; }
  virtual void SetValue(const PopTipPayload& v);
  virtual PopTipType Type() const { return type; }
  virtual void SetType(PopTipType t);

  void UpdateContent();
  void Reset();
  void Step();
  void Out();

  void Awake() override;
  void Update() override;

  int step = 0;
  bool isActive = false;
  float stayTimer = 0;
  Ref<UIPopTip> popTip;

  static void Reflect(TypeBuilder<UIPopTipItem>& r);

 private:
  void SetText(const std::string& s);

  Ref<TweenAlpha> tweenAlpha;
  Ref<TweenScale> tweenScale;
  Ref<TweenPosition> tweenPosition;
  PopTipPayload value;
  PopTipType type = PopTipType::None;
};

}  // namespace stomp
