/*
 * Turns a foot's contacts into crushes and a lost level. Update arms the foot, the trigger
 * callbacks pick a car on entry or a person on stay, and the crush methods spawn effects, raise
 * zhenDong and start a coroutine. That coroutine unsubscribes the foot and invokes GameOverAction
 * at once, waits, then calls GameOver and disables the component. zhenDong is both raised and
 * heard here, so the order of raising and unsubscribing matters.
 */
#include "game/giant/TriggerEnemy.h"

#include "game/actors/CarCon.h"
#include "game/flow/FeelRecord.h"
#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(TriggerEnemy);

void TriggerEnemy::Reflect(TypeBuilder<TriggerEnemy>& r) {
  r.Field("fx_carBloom", &TriggerEnemy::fx_carBloom);
  r.Field("fx_carFire", &TriggerEnemy::fx_carFire);
  r.Field("fx_enemyBloom", &TriggerEnemy::fx_enemyBloom);
  r.State("isMoveDown", &TriggerEnemy::isMoveDown);
  r.State("ifHaveEnemy", &TriggerEnemy::ifHaveEnemy);
  r.State("needCheck", &TriggerEnemy::needCheck);
  r.Op("ZhenDong", &TriggerEnemy::ZhenDong);
}

namespace {
constexpr float kCarCrushTimeScale = 0.6f;
constexpr float kLosingPause = 1.0f;  // game seconds
constexpr float kMarkHeight = -0.5f;  // metres
constexpr float kFireSpread = 0.3f;   // metres around the wreck in x and z
constexpr int kFireCount = 3;

// An unset prefab gives null, so each effect is optional and a caller that uses the result must
// test it.
GameObject* Spawn(const Prefab& fx, Vector3 at, Quaternion rot) { return fx ? Instantiate(fx, at, rot) : nullptr; }
}  // namespace

void TriggerEnemy::Start() {
  // Without a GameManager at this point the foot is never subscribed: ifHaveEnemy stays false and
  // no person is crushed. Cars need no step event.
  if (GameManager::instance) GameManager::instance->zhenDong.Add<&TriggerEnemy::ZhenDong>(this);
}

void TriggerEnemy::ZhenDong() { ifHaveEnemy = true; }

// Clearing ifHaveEnemy here limits a step event to the contacts reported before the next Update.
// Arming latches: once seen above 1.2 m the foot stays armed all the way down, until otherPoint is
// no longer this transform. Without the latch it would be disarmed again by the time it reached
// anything on the ground.
void TriggerEnemy::Update() {
  ifHaveEnemy = false;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  const bool swinging = gm->otherPoint == transform();
  if (swinging && transform()->position().y > kArmHeight) isMoveDown = true;
  if (!swinging) isMoveDown = false;
}

// [SECTION] contacts

void TriggerEnemy::OnTriggerStay(Collider* other) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !other) return;
  if (!isMoveDown || gm->isGameOver) {
    Log::Info("成立");
    return;
  }
  if (!ifHaveEnemy) return;
  GameObject* person = other->gameObject();
  if (person->layer != gameObject()->engine().LayerFromName("Enemy") || needCheck) return;
  CrushPerson(*person);
}

void TriggerEnemy::OnTriggerEnter(Collider* other) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !other || !isMoveDown || gm->isGameOver) return;
  GameObject* car = other->gameObject();
  if (car->layer != gameObject()->engine().LayerFromName("Car")) return;
  CarCon* con = car->GetComponent<CarCon>();
  if (!con) {
    Log::Error("TriggerEnemy: \"" + car->name + "\" is on layer \"Car\" but has no CarCon");
    return;
  }
  if (con->isFly) return;
  CrushCar(*car);
}

// [SECTION] crushes

void TriggerEnemy::CrushPerson(GameObject& person) {
  GameManager* gm = GameManager::instance.get();
  // Set before the effects and the event, so that a second person touched by the same foot is
  // turned away in OnTriggerStay.
  needCheck = true;
  const Vector3 p = person.transform()->position();
  feel::Note("crush", {{"what", std::string("person")}, {"object", person.name}});
  Spawn(fx_enemyBloom, {p.x, kMarkHeight, p.z}, Quaternion::Euler(-90, 0, 0));
  gm->zhenDong.Invoke();
  // Removal waits for the end of the frame, so the transform below stays valid.
  Destroy(&person);
  gm->currentDeathCha = person.transform();
  StartCoroutine(GameOverWaitCha());
}

void TriggerEnemy::CrushCar(GameObject& car) {
  GameManager* gm = GameManager::instance.get();
  Ref<Transform> wreck(car.transform());
  feel::Note("crush", {{"what", std::string("car")}, {"object", car.name}});
  // Reduced motion keeps the pause but not the slow motion.
  if (!feel::ReducedMotion()) Time::setTimeScale(kCarCrushTimeScale);
  const Vector3 c = wreck->position();
  Spawn(fx_carBloom, c, Quaternion::Identity());
  // Each fire draws its own x and z: for a wreck at x 2 they land between 1.7 and 2.3. Each is
  // also handed the wreck's transform through GetTra.
  for (int i = 0; i < kFireCount; ++i) {
    const float x = Random::Range(c.x - kFireSpread, c.x + kFireSpread);
    const float z = Random::Range(c.z - kFireSpread, c.z + kFireSpread);
    if (GameObject* fire = Spawn(fx_carFire, {x, c.y, z}, Quaternion::Identity()))
      fire->SendMessage("GetTra", Value(static_cast<Object*>(wreck.get())));
  }
  gm->zhenDong.Invoke();
  if (CarCon* con = car.GetComponent<CarCon>()) con->SetEnabled(false);
  // Both draws are positive, so the push goes up with a lean towards +x and +z.
  const int a = Random::Range(1, 3);
  const int b = Random::Range(1, 3);
  if (Rigidbody* rig = car.GetComponent<Rigidbody>())
    rig->AddForce(Vector3{static_cast<float>(a), 4, static_cast<float>(b)}, ForceMode::VelocityChange);
  // The world forward read as local coordinates: the tumble axis level data relies on.
  if (wreck) wreck->Rotate(wreck->forward(), Random::Range(45.0f, 180.0f), Space::Self);
  StartCoroutine(GameOverWaitCar());
}

// [SECTION] losing pause

// Runs inside the crush's physics callback, right after the crush's own step event.
void TriggerEnemy::BeginLosingPause() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Done after the crush has raised zhenDong, so the foot hears its own event but none of the
  // later ones.
  gm->zhenDong.Remove<&TriggerEnemy::ZhenDong>(this);
  gm->GameOverAction.Invoke();
}

void TriggerEnemy::EndLosingPause() {
  if (GameManager::instance) GameManager::instance->GameOver();
  SetEnabled(false);
}

Routine TriggerEnemy::GameOverWaitCha() {
  BeginLosingPause();
  co_await WaitForSeconds{kLosingPause};
  EndLosingPause();
}

Routine TriggerEnemy::GameOverWaitCar() {
  BeginLosingPause();
  // The wait counts game time: at a scale of 0.6 it lasts about 1 / 0.6 = 1.67 real seconds, and
  // with reduced motion, at normal speed, 1 second.
  co_await WaitForSeconds{kLosingPause};
  // Normal speed comes back before GameOver is called, so what follows the loss does not begin in
  // slow motion.
  Time::setTimeScale(1);
  EndLosingPause();
}

}  // namespace stomp
