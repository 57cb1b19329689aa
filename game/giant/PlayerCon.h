// PlayerCon: the giant's hold-to-walk control. While the primary pointer is held the walk
// animation runs at speed 1 (its root motion carries the giant along +z); released, it stops
// at speed 0 and the giant freezes mid-stride. The walk clip's footfall events call
// ZhenDongCharacater, which records the forward foot and raises the step event.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Animator;

class PlayerCon : public Component {
 public:
  Prefab fx_Bloom;  // footprint effect cloned at every footfall

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Footfall: called by the walk animation's events only.
  void ZhenDongCharacater();

  static void Reflect(TypeBuilder<PlayerCon>& r);

 private:
  void GameOverShow();

  Ref<Animator> ani;
  bool pressOnInterface = false;  // the press began on a button (the pause button): no walk
  Ref<Transform> leftPoint;
  Ref<Transform> rightPoint;
};

}  // namespace stomp
