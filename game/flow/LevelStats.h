// LevelStats: the level's small scoreboard. It times the level from its first footfall
// and counts near misses: a footfall that comes down close beside a car or a person
// without touching it (within kNearMiss metres of the foot's box). A near miss shows a
// pop-up tip and plays a short sound; when the level is won, the succeeded page's result
// line shows the time and the near misses.
#pragma once

#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AudioData;
class Text;
class UIPopTip;

class LevelStats : public Component {
 public:
  static constexpr float kNearMiss = 0.6f;  // metres between the foot's box and the other's

  Ref<UIPopTip> popTip;
  Ref<Text> resultLine;
  AssetRef<AudioData> nearMissSound;

  int nearMisses() const { return nearMisses_; }
  float elapsed() const { return elapsed_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<LevelStats>& r);

 private:
  void OnFootfall();
  void OnGameOver();

  int nearMisses_ = 0;
  float elapsed_ = 0;
  bool started_ = false, ended_ = false;
  int carLayer_ = -1, personLayer_ = -1;
};

}  // namespace stomp
