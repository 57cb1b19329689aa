// UIPopTip: a list of short messages shown one after another at one place. Callers queue
// tips; at most one is released per `addTime` (scaled game time), entering at step 0 of the
// step table and pushing every tip on screen one step on. Items are pooled children.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "kit/ui/PopTipPayload.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"

namespace stomp {

class UIPopTipItem;

class UIPopTip : public Component {
 public:
  struct Info {
    PopTipType type = PopTipType::None;
    PopTipPayload value;
  };
  // One pose of the table; step 0 is the entry pose, the last the one a leaving tip moves to.
  struct StepInfo {
    float alpha = 1;
    float scale = 1;
    Vector2 offset;
    float stayTime = 1;
    static void Reflect(StructBuilder<StepInfo>& b);
  };

  float addTime = 0.5f;
  float timeStep = 0.3f;
  std::vector<StepInfo> stepInfos;  // at least two
  Prefab popTipItemTemplate;

  void Add(PopTipType type, PopTipPayload value);
  void AddPureText(const std::string& text);
  // Destroys the items on screen and drops the waiting tips; the pool is kept.
  void Clear();
  void MoveAll();

  void Update() override;

  int StepCount() const { return static_cast<int>(stepInfos.size()); }
  // The pose of step i, clamped into the table (a default pose when it is empty).
  StepInfo StepAt(int i) const;

  float addTimer = 0;
  std::deque<Info> infos;
  std::deque<Ref<UIPopTipItem>> activeItems;
  std::deque<Ref<UIPopTipItem>> idleItems;

  static void Reflect(TypeBuilder<UIPopTip>& r);

 private:
  UIPopTipItem* TakeItem();
  void Release(const Info& info);
};

}  // namespace stomp
