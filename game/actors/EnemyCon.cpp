#include "game/actors/EnemyCon.h"

#include "game/actors/PatrolState.h"
#include "game/actors/ShakeState.h"
#include "game/actors/Street.h"
#include "game/actors/Tumble.h"
#include "game/flow/GameManager.h"
#include "game/fsm/StateKeeper.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(EnemyCon);

namespace {
constexpr const char* kScaredFace = "JingKong";  // the scared face over a fleeing person

std::string CurrentStateName(const EnemyCon& e) {
  // There is no machine until Start has run, so the name of NullState is reported until then.
  return e.machine() ? StateIDName(e.machine()->currentStateID) : StateIDName(StateID::NullState);
}
}  // namespace

void EnemyCon::Reflect(TypeBuilder<EnemyCon>& r) {
  r.Base<Things>();
  r.State("startVec", &EnemyCon::startVec);
  r.Property<std::string>("fsm", &CurrentStateName, nullptr, false);
  r.State("emoji", &EnemyCon::emoji);
  r.State("ifEnterScene", &EnemyCon::ifEnterScene);
  r.State("timer", &EnemyCon::timer);
  r.State("leftPoint", &EnemyCon::leftPoint);
  r.State("rightPoint", &EnemyCon::rightPoint);
  r.Op("Fly", &EnemyCon::Fly);
  r.LooksUp(kScaredFace);
}

void EnemyCon::Start() {
  Things::Start();
  SetFSMSystem();
  leftPoint = TaggedTransform("LeftPoint");
  rightPoint = TaggedTransform("RightPoint");
  if (GameManager* gm = Level()) gm->zhenDong.Add<&EnemyCon::Fly>(this);
  emoji = Prefab{gameObject()->engine().LoadResource(kScaredFace), {}};
  startVec = transform()->localPosition();
  ifEnterScene = false;
}

// The patrol state is also held by StateKeeper and can outlive the machine whose raw pointer it
// receives, so its game-over handler works without fSMSystem.
void EnemyCon::SetFSMSystem() {
  fsm = std::make_unique<FSMSystem>();
  auto patrol = std::make_shared<PatrolState>(fsm.get(), transform());
  patrol->AddTransition(Transition::SeePlayer, StateID::Shake);
  // The patrol state's game-over handler may be called after this enemy is gone.
  StateKeeper::Keep(patrol);
  auto shake = std::make_shared<ShakeState>(fsm.get(), transform());
  shake->AddTransition(Transition::LostPlayer, StateID::Patrol);
  fsm->AddState(patrol);
  fsm->AddState(shake);
}

void EnemyCon::Update() {
  if (fsm) fsm->Update();
  float x = transform()->position().x;
  // Both bounds are exclusive: a person at x 10 stays, one at 10.01 is destroyed in the frame that
  // finds it there.
  if (x > kStreetMaxX || x < kStreetMinX) Destroy(gameObject());
}

void EnemyCon::OnDisable() {
  // The patrol state's game-over handler stays on its list; it removes itself when it runs.
  if (GameManager* gm = Level()) gm->zhenDong.Remove<&EnemyCon::Fly>(this);
}

void EnemyCon::Fly() {
  Things::Fly();
  GameManager* gm = Level();
  if (!gm || !gm->currentPoint) return;
  Vector3 p = transform()->position();
  // The same test as the base push: the bubble shows exactly when the push happens.
  if (!(HorizontalDistance(gm->currentPoint->position(), p) < kPushRange)) return;
  if (Tumble* show = GetComponent<Tumble>()) show->Thrown(p - gm->currentPoint->position());
  if (!emoji) return;
  if (GameObject* bubble = Instantiate(emoji, p, Quaternion::Identity()))
    bubble->SendMessage("Follow", Value{static_cast<Object*>(transform())});
}

}  // namespace stomp
