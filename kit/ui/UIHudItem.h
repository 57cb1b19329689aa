// UIHudItem: a floating number that plays a designer-made table of alpha, scale and offset
// poses in real time (it goes on while the game is paused) and then destroys itself.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Routine.h"
#include "platform/tween/Ease.h"

namespace stomp {

class AudioData;
class Text;

class UIHudItem : public Component {
 public:
  // One key pose; `ease` and `time` shape the move from this pose to the next, so the last
  // entry's are never used.
  struct StepInfo {
    float alpha = 1;
    float scale = 1;
    Vector2 offset;
    Ease ease = Ease::OutCubic;
    float time = 0.5f;
    static void Reflect(StructBuilder<StepInfo>& b);
  };

  Ref<Text> text;
  AssetRef<AudioData> audio;
  std::vector<StepInfo> stepInfos;

  int Point() const { return point; }
  // Stores the points and shows "+ " followed by them (a negative keeps its minus sign).
  void SetPoint(int value);
  // Plays the sound, then the table; the item is destroyed at its end.
  void In();

  static void Reflect(TypeBuilder<UIHudItem>& r);

 private:
  Routine PlayAnimation();
  int point = 0;
};

}  // namespace stomp
