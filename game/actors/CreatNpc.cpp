#include "game/actors/CreatNpc.h"

#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(CreatNpc);

void CreatNpc::Reflect(TypeBuilder<CreatNpc>& r) {
  r.Field("isCreatCharacter", &CreatNpc::isCreatCharacter);
  r.Field("Npc", &CreatNpc::Npc);
  r.Field("Car", &CreatNpc::Car);
  r.Field("interval", &CreatNpc::interval);
  r.Field("jitter", &CreatNpc::jitter);
  r.Field("firstDelay", &CreatNpc::firstDelay);
  r.Field("waitForRoom", &CreatNpc::waitForRoom);
  r.Field("room", &CreatNpc::room);
  r.State("timer", &CreatNpc::timer);
  r.State("due", &CreatNpc::due);
  r.State("currenNpc", &CreatNpc::currenNpc);
  r.State("range", &CreatNpc::range);
  r.Op("GameOverShow", &CreatNpc::GameOverShow);
}

void CreatNpc::Start() {
  if (auto* box = GetComponent<BoxCollider>()) range = 0.5f * box->size.x;
  if (GameManager* gm = Level()) gm->GameOverAction.Add<&CreatNpc::GameOverShow>(this);
  due = firstDelay >= 0 ? firstDelay : Period();
}

float CreatNpc::Period() const {
  if (interval > 0) return interval;
  return isCreatCharacter ? kPeopleInterval : kCarInterval;
}

void CreatNpc::Update() {
  // The remainder past the wait is dropped: at most one spawn per frame, no catch-up.
  timer += Time::deltaTime();
  if (!(timer > due)) return;
  if (!isCreatCharacter && waitForRoom && currenNpc && currenNpc->activeInHierarchy()) {
    Vector3 d = currenNpc->transform()->position() - transform()->position();
    if (d.Magnitude() < room) return;  // the last car has not left the spawn point yet
  }
  timer = 0;
  // No draw without jitter: a street without it takes the generator's numbers as before.
  due = Period() + (jitter > 0 ? jitter * Random::Value() : 0.0f);
  if (isCreatCharacter)
    SpawnGroup();
  else
    SpawnCar();
}

void CreatNpc::SpawnGroup() {
  // A fresh draw before every spawn (the loop bound is evaluated each time): groups of
  // 1, 2, 3 with chances 1/3, 4/9, 2/9.
  for (int i = 0; i < Random::Range(1, 4); ++i) SpawnPerson();
}

void CreatNpc::SpawnPerson() {
  if (!Npc) return;
  GameObject* person = Instantiate(Npc, transform());
  currenNpc = person;
  if (!person) return;
  Transform* t = person->transform();
  // A fresh clone under a parent keeps the template's local values; its scale is the
  // template's, taken before anything moves it.
  Vector3 scale = Npc.live ? Npc.live->transform()->localScale() : t->localScale();
  float x = Random::Range(-range, range);  // x is drawn before z
  float z = Random::Range(-kStripDepth, kStripDepth);
  t->SetLocalPosition({x, 0, z});
  t->SetForward(transform()->forward());
  t->SetLocalScale(scale);
}

void CreatNpc::SpawnCar() {
  if (Car.empty()) return;
  const Prefab& pick = Car[static_cast<size_t>(Random::Range(0, static_cast<int>(Car.size())))];
  if (!pick) return;
  GameObject* car = Instantiate(pick, transform());
  currenNpc = car;
  if (!car) return;
  car->transform()->SetLocalPosition({0, 0, 1});
  // Cars drive against their own forward vector, so this sends them along the spawner's.
  car->transform()->SetForward(-transform()->forward());
}

void CreatNpc::GameOverShow() { SetEnabled(false); }

void CreatNpc::OnDisable() {
  if (GameManager* gm = Level()) gm->GameOverAction.Remove<&CreatNpc::GameOverShow>(this);
}

}  // namespace stomp
