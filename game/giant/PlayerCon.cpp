#include "game/giant/PlayerCon.h"

#include "game/flow/FeelRecord.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/EventSystem.h"

namespace stomp {

STOMP_REGISTER(PlayerCon);

void PlayerCon::Reflect(TypeBuilder<PlayerCon>& r) {
  r.State("ani", &PlayerCon::ani);
  r.State("pressOnInterface", &PlayerCon::pressOnInterface);
  r.Field("fx_Bloom", &PlayerCon::fx_Bloom);
  r.State("leftPoint", &PlayerCon::leftPoint);
  r.State("rightPoint", &PlayerCon::rightPoint);
  r.Op("ZhenDongCharacater", &PlayerCon::ZhenDongCharacater);
  r.Op("GameOverShow", &PlayerCon::GameOverShow);
}

namespace {
constexpr float kFootprintLife = 3.0f;  // game seconds

Transform* Tagged(const Engine& engine, const char* tag) {
  GameObject* g = engine.FindWithTag(tag);
  return g ? g->transform() : nullptr;
}
}  // namespace

void PlayerCon::Start() {
  ani = GetComponent<Animator>();
  leftPoint = Tagged(gameObject()->engine(), "LeftPoint");
  rightPoint = Tagged(gameObject()->engine(), "RightPoint");
  if (GameManager::instance) GameManager::instance->GameOverAction.Add<&PlayerCon::GameOverShow>(this);
}

void PlayerCon::Update() {
  // A press that lands on a button is the button's, not a step (pressing pause walks nowhere).
  if (Input::GetMouseButtonDown(0)) {
    EventSystem* ui = EventSystem::current();
    pressOnInterface = ui && ui->IsPointerOverGameObject();
  }
  // The space bar holds like a finger on the screen.
  const bool finger = Input::GetMouseButton(0) && !pressOnInterface;
  if (ani) ani->speed = finger || Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
}

void PlayerCon::ZhenDongCharacater() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !leftPoint || !rightPoint) return;
  // Equal z picks the right foot.
  Transform* forward = leftPoint->position().z > rightPoint->position().z ? leftPoint.get() : rightPoint.get();
  GameObject* print = fx_Bloom ? Instantiate(fx_Bloom, forward->position(), Quaternion::Identity()) : nullptr;
  // Every step handler reads the foot that has just landed.
  gm->currentPoint = forward;
  feel::Note("footfall", {{"foot", forward->gameObject()->name}});
  if (print) Destroy(print, kFootprintLife);
  gm->zhenDong.Invoke();
}

void PlayerCon::GameOverShow() {
  if (ani) ani->SetEnabled(false);
  SetEnabled(false);
}

void PlayerCon::OnDisable() {
  if (GameManager::instance) GameManager::instance->GameOverAction.Remove<&PlayerCon::GameOverShow>(this);
}

}  // namespace stomp
