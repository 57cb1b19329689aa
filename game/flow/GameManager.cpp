/*
 * Runs a level from wake to outcome. Awake publishes the controller and starts the social SDK,
 * Start finds the tagged transforms that the frame update depends on, and Update first settles
 * which foot is which, then turns the player's z into slider progress. Reaching the end calls
 * Successful from here, while GameOver is left to outside callers and its op; both set isGameOver,
 * open a page and send an analytics event.
 */
#include "game/flow/GameManager.h"

#include "game/flow/FeelRecord.h"
#include "game/flow/Levels.h"
#include "game/flow/Progress.h"
#include "kit/ui/UIGame.h"
#include "kit/ui/UIPage.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/ui/Slider.h"

namespace stomp {

STOMP_REGISTER(GameManager);

void GameManager::Reflect(TypeBuilder<GameManager>& r) {
  r.State("zhenDong", &GameManager::zhenDong);
  r.State("GameOverAction", &GameManager::GameOverAction);
  r.Field("slider", &GameManager::slider);
  r.State("currentPoint", &GameManager::currentPoint);
  r.State("otherPoint", &GameManager::otherPoint);
  r.State("player", &GameManager::player);
  r.State("startPlayer", &GameManager::startPlayer);
  r.State("isGameOver", &GameManager::isGameOver);
  r.State("currentDeathCha", &GameManager::currentDeathCha);
  r.State("leftPoint", &GameManager::leftPoint);
  r.State("rightPoint", &GameManager::rightPoint);
  r.State("isFirstDown", &GameManager::isFirstDown);
  r.State("needCheck", &GameManager::needCheck);
  r.Op("GameOver", &GameManager::GameOver);
  r.Op("Successful", &GameManager::Successful);
  r.Op("ReturnScene", &GameManager::ReturnScene);
  r.Op("FirstDown", &GameManager::FirstDown);
  r.Op("InitCallback", &GameManager::InitCallback);
  r.Op("OnHideGame", &GameManager::OnHideGame);
}

namespace {

Transform* TaggedTransform(const Engine& engine, const char* tag) {
  GameObject* g = engine.FindWithTag(tag);
  if (!g) Log::Error(std::string("GameManager: no active object tagged \"") + tag + "\"");
  return g ? g->transform() : nullptr;
}

// Takes a pointer to a UIGame member, so the win and the loss share the null tests on the registry
// and on the page.
void OpenPage(Ref<UIPage> UIGame::*page) {
  // The registry and its pages are level data; a level without them still ends cleanly.
  UIGame* ui = UIGame::instance.get();
  if (ui && (ui->*page)) (ui->*page)->In();
}

}  // namespace

// [SECTION] wake and start

void GameManager::Awake() {
  instance = this;
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
    return;
  }
  // The SDK may answer after this controller is gone (a scene load): reach it by handle.
  Ref<GameManager> self(this);
  SocialSdk::Initialize(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool shown) {
        if (self) self->OnHideGame(shown);
      });
}

void GameManager::InitCallback() {
  if (SocialSdk::IsInitialized())
    SocialSdk::ActivateApp();
  else
    Log::Info("Failed to Initialize the Quorvix SDK");
}

void GameManager::OnHideGame(bool isGameShown) { Time::setTimeScale(isGameShown ? 1.0f : 0.0f); }

void GameManager::Start() {
  Engine& engine = gameObject()->engine();
  Analytics::Initialize();
  Analytics::Start(engine.activeSceneName());
  leftPoint = TaggedTransform(engine, "LeftPoint");
  rightPoint = TaggedTransform(engine, "RightPoint");
  player = TaggedTransform(engine, "Player");
  if (player) startPlayer = player->position();
  // Both handles begin on the left foot; UpdateFeet leaves them alone until the first step event
  // has come.
  currentPoint = leftPoint;
  otherPoint = leftPoint;
  zhenDong.Add<&GameManager::FirstDown>(this);
  // The streets that are not levels keep records of their own (StreetRun).
  if (IsLevel(engine.content(), engine.activeSceneIndex())) Progress::LevelStarted(engine.activeSceneIndex());
}

void GameManager::FirstDown() { isFirstDown = true; }

// [SECTION] frame update

void GameManager::Update() {
  UpdateFeet();
  UpdateProgress();
}

void GameManager::UpdateFeet() {
  if (!isFirstDown) return;
  // Worked out afresh each frame, so whoever changes currentPoint need not touch otherPoint: left
  // gives right, and anything else gives left.
  otherPoint = currentPoint == leftPoint ? rightPoint : leftPoint;
}

void GameManager::UpdateProgress() {
  // Without a player or a slider there is no progress, and so no win from here.
  if (!player || !slider) return;
  const float z0 = startPlayer.z;
  const float zf = transform()->position().z;
  if (zf == z0) {
    // A finish on the start line would divide by zero; the level is malformed.
    if (!warnedFinish_) Log::Error("GameManager: the finish lies on the giant's start; no progress");
    warnedFinish_ = true;
    return;
  }
  // With the start at z 2 and the finish at 52, a player at 27 gives 25 / 50 = 0.5. Both
  // differences change sign together, so a level that runs towards smaller z works too.
  slider->SetValue((player->position().z - z0) / (zf - z0));
  // The slider's clamped value decides, not the raw ratio.
  if (slider->value() >= 1.0f && !needCheck) {
    // Set before the call, so the win fires once from here although the slider may stay at 1 on
    // later frames.
    needCheck = true;
    Successful();
  }
}

// [SECTION] outcome

void GameManager::GameOver() {
  isGameOver = true;
  feel::Note("fail");
  OpenPage(&UIGame::pageFailed);
  Analytics::Fail(gameObject()->engine().activeSceneName());
}

void GameManager::Successful() {
  // Set before the event, so listeners of GameOverAction already find the game over.
  isGameOver = true;
  feel::Note("win");
  GameOverAction.Invoke();
  OpenPage(&UIGame::pageSucceeded);
  Engine& engine = gameObject()->engine();
  // The win page and the analytics event still come on a street that is not a level; only the
  // LevelWon call is skipped.
  if (IsLevel(engine.content(), engine.activeSceneIndex()))
    Progress::LevelWon(engine.activeSceneIndex(), LevelCount(engine.content()));
  Log::Info("执行");
  Analytics::Complete(gameObject()->engine().activeSceneName());
}

void GameManager::ReturnScene() { gameObject()->engine().LoadScene(0); }

}  // namespace stomp
