#include "game/actors/CreatNpc.h"

#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"

namespace stomp {

STOMP_REGISTER(CreatNpc);

void CreatNpc::Reflect(TypeBuilder<CreatNpc>& r) {
  r.Field("isCreatCharacter", &CreatNpc::isCreatCharacter);
  r.Field("Npc", &CreatNpc::Npc);
  r.Field("Car", &CreatNpc::Car);
  r.State("timer", &CreatNpc::timer);
  r.State("currenNpc", &CreatNpc::currenNpc);
  r.State("range", &CreatNpc::range);
  r.Op("GameOverShow", &CreatNpc::GameOverShow);
}

void CreatNpc::Start() {
  if (auto* box = GetComponent<BoxCollider>()) range = 0.5f * box->size.x;
  if (GameManager* gm = Level()) gm->GameOverAction.Add<&CreatNpc::GameOverShow>(this);
}

void CreatNpc::Update() {
  // The remainder past the interval is dropped: at most one spawn per frame, no catch-up.
  timer += Time::deltaTime();
  if (isCreatCharacter) {
    if (timer > kPeopleInterval) {
      timer = 0;
      SpawnGroup();
    }
  } else if (timer > kCarInterval) {
    timer = 0;
    SpawnCar();
  }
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
