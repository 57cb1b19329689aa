#include "game/actors/CarCon.h"

#include <cmath>

#include "game/actors/Street.h"
#include "game/actors/Tumble.h"
#include "game/flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(CarCon);

namespace {
constexpr const char* kAngryFace = "Angry";  // the angry face over a car that had to stop
}  // namespace

void CarCon::Reflect(TypeBuilder<CarCon>& r) {
  r.Base<Things>();
  r.State("leftPoint", &CarCon::leftPoint);
  r.State("rightPoint", &CarCon::rightPoint);
  r.State("m_speed", &CarCon::m_speed);
  r.State("ifEnterScene", &CarCon::ifEnterScene);
  r.State("emoji", &CarCon::emoji);
  r.Op("Fly", &CarCon::Fly);
  r.Op("GameOverShow", &CarCon::GameOverShow);
  r.LooksUp(kAngryFace);
}

void CarCon::Start() {
  Things::Start();
  leftPoint = TaggedTransform("LeftPoint");
  rightPoint = TaggedTransform("RightPoint");
  emoji = Prefab{gameObject()->engine().LoadResource(kAngryFace), {}};
  if (GameManager* gm = Level()) {
    gm->zhenDong.Add<&CarCon::Fly>(this);
    gm->GameOverAction.Add<&CarCon::GameOverShow>(this);
  }
  m_speed = kDriveSpeed;
}

void CarCon::Update() {
  // Left foot first; the right one is tested only when the left one does not stop the car.
  if (leftPoint && leftPuanDuan() && StopsBefore(*leftPoint))
    m_speed = 0;
  else if (rightPoint && rightPuanDuan() && StopsBefore(*rightPoint))
    m_speed = 0;
  // The car travels against its forward vector; while flying only physics moves it.
  if (!isFly) transform()->Translate(Vector3::Back() * (m_speed * Time::deltaTime()), Space::Self);
  float x = transform()->position().x;
  if (x > kStreetMaxX || x < kStreetMinX) Destroy(gameObject());
}

bool CarCon::StopsBefore(const Transform& foot) const {
  Vector3 f = foot.position();
  if (!(f.y < kGroundHeight)) return false;
  Vector3 c = transform()->position();
  // From the foot to the car, against the car's forward vector: the foot is on its way.
  return Vector3::Angle(Vector3{c.x - f.x, 0, c.z - f.z}, transform()->forward()) < kAheadAngle;
}

bool CarCon::leftPuanDuan() {
  Vector3 c = transform()->position(), f = leftPoint->position();
  if (!(std::fabs(c.x - f.x) < kWindowX)) return false;
  if (!(std::fabs(c.z - f.z) < kLeftWindowZ)) return false;
  GameManager* gm = Level();
  return !(gm && gm->otherPoint == leftPoint);
}

bool CarCon::rightPuanDuan() {
  Vector3 c = transform()->position(), f = rightPoint->position();
  if (!(std::fabs(c.x - f.x) < kWindowX)) return false;
  if (!(std::fabs(c.z - f.z) < kRightWindowZ)) return false;
  GameManager* gm = Level();
  return !(gm && gm->otherPoint == rightPoint);
}

void CarCon::OnCollisionEnter(const Collision& collision) {
  if (isFly) return;
  // The layer of the other collider's own object (a child collider may differ from its body).
  const GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
  if (other && other->layer == gameObject()->engine().LayerFromName("Car")) m_speed = 0;
}

void CarCon::OnBecameVisible() { ifEnterScene = true; }

void CarCon::OnBecameInvisible() {
  if (ifEnterScene) Destroy(gameObject());
}

void CarCon::OnDisable() {
  if (GameManager* gm = Level()) {
    gm->zhenDong.Remove<&CarCon::Fly>(this);
    gm->GameOverAction.Remove<&CarCon::GameOverShow>(this);
  }
}

void CarCon::GameOverShow() { m_speed = 0; }

void CarCon::Fly() {
  GameManager* gm = Level();
  if (!gm || !gm->currentPoint) return;
  Vector3 f = gm->currentPoint->position();
  Vector3 p = transform()->position();
  if (!(HorizontalDistance(f, p) < kThrowRange)) return;
  if (emoji) {
    if (GameObject* bubble = Instantiate(emoji, p, Quaternion::Identity()))
      bubble->SendMessage("Follow", Value{static_cast<Object*>(transform())});
  }
  // Sideways only, away from the foot; a foot right at the car's x throws it towards +x.
  Vector3 dir = f.x > p.x ? Vector3::Left() : Vector3::Right();
  if (rig) rig->AddForce(dir * kThrowSpeed, ForceMode::VelocityChange);
  isFly = true;
  if (Tumble* show = GetComponent<Tumble>()) show->Thrown(dir);
  StartCoroutine(FlyOver());
}

Routine CarCon::FlyOver() {
  co_await WaitForSeconds{kFlyTime};
  isFly = false;
}

}  // namespace stomp
