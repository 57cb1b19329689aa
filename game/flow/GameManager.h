// GameManager: the level controller, one per level scene, standing at the finish line.
// It owns the step event `zhenDong` and the game-over event `GameOverAction`, keeps the
// foot bookkeeping (`currentPoint`, `otherPoint`), writes the walk progress into `slider`,
// wins the level at the finish and loses it when a foot trigger asks (`GameOver`).
// Everything else reaches it through the static `instance`.
#pragma once

#include "platform/core/CallbackList.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Slider;

class GameManager : public Component {
 public:
  // Set on wake; replaced by the next level's controller; never cleared (a destroyed
  // controller simply tests false through the handle).
  static inline thread_local Ref<GameManager> instance;

  CallbackList zhenDong;        // step event: every footfall and every crush
  CallbackList GameOverAction;  // game-over event: the win, and the start of a losing pause
  Ref<Slider> slider;           // progress bar, range 0..1 (designer-set)
  Ref<Transform> currentPoint;  // foot that landed last
  Ref<Transform> otherPoint;    // the other foot, the one that lifts next
  bool isGameOver = false;
  Ref<Transform> currentDeathCha;  // person crushed last

  void Awake() override;
  void Start() override;
  void Update() override;

  // Loses the level: failed page and fail event. Does not raise GameOverAction.
  void GameOver();
  // Wins the level: raises GameOverAction, succeeded page, "执行", complete event.
  void Successful();
  // Loads the scene with build index 0.
  void ReturnScene();

  static void Reflect(TypeBuilder<GameManager>& r);

 private:
  void FirstDown();
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void UpdateFeet();
  void UpdateProgress();

  Ref<Transform> player;
  Vector3 startPlayer;  // origin of the progress, world space
  Ref<Transform> leftPoint;
  Ref<Transform> rightPoint;
  bool isFirstDown = false;
  bool needCheck = false;  // the win has been triggered
  bool warnedFinish_ = false;
};

}  // namespace stomp
