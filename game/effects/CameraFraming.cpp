/*
 * Two components adjust a virtual camera in LateUpdate, both blending a tall and a wide setup by
 * the main camera's aspect through Wideness. FollowFraming writes offsets and field of view into
 * the virtual camera and shifts the look point sideways towards what ThreatX finds. ResultFraming
 * instead clears the camera's follow and look targets when enabled, picks a subject, and then sets
 * its own transform. Each does nothing while its virtual camera or its target is absent.
 */
#include "game/effects/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "game/actors/CarCon.h"
#include "game/actors/EnemyCon.h"
#include "game/actors/StreetActors.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/VirtualCamera.h"

namespace stomp {

namespace {
Camera* MainCamera(Engine& e) {
  GameObject* g = e.FindWithTag("MainCamera");
  return g ? g->GetComponent<Camera>() : nullptr;
}

// 0 for a screen as tall as `tall`, 1 for one as wide as `wide`, between them in between.
float Wideness(const Camera* c, float tall, float wide) {
  // No camera counts as the wide case. With 0.46 and 1.78, an aspect of 1.12 gives 0.66 / 1.32 =
  // 0.5; limits that are equal or reversed give 1 and avoid the division.
  const float a = c ? c->aspect() : wide;
  return wide > tall ? std::clamp((a - tall) / (wide - tall), 0.0f, 1.0f) : 1.0f;
}

constexpr float kAheadMin = 0.5f, kAheadMax = 16.0f;  // metres ahead of the giant that count
constexpr float kAcross = 14.0f;                      // metres either side of the avenue's middle
}  // namespace

// [SECTION] follow

STOMP_REGISTER(FollowFraming);
void FollowFraming::Placement::Reflect(StructBuilder<Placement>& b) {
  b.Field("offset", &Placement::offset).Field("look", &Placement::look).Field("fieldOfView", &Placement::fieldOfView);
}

void FollowFraming::Reflect(TypeBuilder<FollowFraming>& r) {
  r.Field("tall", &FollowFraming::tall);
  r.Field("wide", &FollowFraming::wide);
  r.Field("tallAspect", &FollowFraming::tallAspect);
  r.Field("wideAspect", &FollowFraming::wideAspect);
  r.Field("lead", &FollowFraming::lead);
  r.Field("leadMax", &FollowFraming::leadMax);
  r.Field("leadTime", &FollowFraming::leadTime);
  r.State("leadX", &FollowFraming::leadX_);
}

void FollowFraming::Start() {
  Engine& e = gameObject()->engine();
  vcam_ = GetComponent<VirtualCamera>();
  screen_ = MainCamera(e);
  if (GameObject* g = e.FindWithTag("Player")) giant_ = g->transform();
}

// The x of the nearest car or person ahead that is still coming at the giant's way.
float FollowFraming::ThreatX() const {
  // The caller must have checked giant_. With nothing found the result stays 0, which lets the
  // lead drift back to the middle.
  const Vector3 g = giant_->position();
  float best = kAheadMax, x = 0;
  for (const Ref<Things>& entry : gameObject()->engine().GetModule<StreetActors>().live()) {
    GameObject* o = entry->gameObject();
    if (!o->activeInHierarchy()) continue;
    const auto* car = o->GetComponent<CarCon>();
    if (!car && !o->GetComponent<EnemyCon>()) continue;
    const Transform* t = o->transform();
    const Vector3 p = t->position();
    const float ahead = p.z - g.z;
    if (ahead < kAheadMin || ahead >= best || std::fabs(p.x) > kAcross) continue;
    // Cars drive against their forward vector, people walk along theirs.
    const float heading = car ? -t->forward().x : t->forward().x;
    // A car at x = 6 heading +x is dropped, one at x = -6 heading +x is kept; within a metre of
    // the middle both directions count.
    if (p.x * heading > 0 && std::fabs(p.x) > 1.0f) continue;  // going away from the way
    best = ahead;
    x = p.x;
  }
  return x;
}

void FollowFraming::LateUpdate() {
  VirtualCamera* v = vcam_.get();
  if (!v || !giant_) return;
  const float w = Wideness(screen_.get(), tallAspect, wideAspect);
  // With lead 0.4 and leadMax 3.5, a threat at x = -6 gives -2.4, and one at x = 12 gives 4.8, cut
  // to 3.5.
  const float target = std::clamp(ThreatX() * lead, -leadMax, leadMax);
  const float dt = Time::deltaTime();
  // Closes dt / leadTime of the gap per frame, such as 0.02 / 0.8 = 0.025; the cap at 1 stops a
  // long frame from overshooting.
  leadX_ += (target - leadX_) * (leadTime > 0 ? std::min(1.0f, dt / leadTime) : 1.0f);
  v->followOffset = Vector3::Lerp(tall.offset, wide.offset, w);
  v->lookAtOffset = Vector3::Lerp(tall.look, wide.look, w) + Vector3{leadX_, 0, 0};
  v->fieldOfView = tall.fieldOfView + (wide.fieldOfView - tall.fieldOfView) * w;
}

// [SECTION] result

STOMP_REGISTER(ResultFraming);
void ResultFraming::Reflect(TypeBuilder<ResultFraming>& r) {
  r.Field("subjects", &ResultFraming::subjects);
  r.Field("height", &ResultFraming::height);
  r.Field("direction", &ResultFraming::direction);
  r.Field("distance", &ResultFraming::distance);
  r.Field("tallSpot", &ResultFraming::tallSpot);
  r.Field("wideSpot", &ResultFraming::wideSpot);
  r.Field("tallAspect", &ResultFraming::tallAspect);
  r.Field("wideAspect", &ResultFraming::wideAspect);
}

void ResultFraming::OnEnable() {
  Engine& e = gameObject()->engine();
  vcam_ = GetComponent<VirtualCamera>();
  screen_ = MainCamera(e);
  // Reset first, because the search takes an object only while subject_ is empty; that makes the
  // order of subjects decide, and inactive roots are passed over.
  subject_ = {};
  for (const std::string& name : subjects)
    for (GameObject* root : e.RootObjects())
      if (!subject_ && root->name == name && root->activeInHierarchy()) subject_ = root->transform();
  if (!subject_)
    if (GameObject* g = e.FindWithTag("Player")) subject_ = g->transform();
  // This component places the camera itself.
  if (VirtualCamera* v = vcam_.get()) v->follow = v->lookAt = {};
}

void ResultFraming::LateUpdate() {
  VirtualCamera* v = vcam_.get();
  if (!v || !subject_) return;
  const Vector3 s = subject_->position() + height;
  const Vector3 from = s + direction.Normalized() * distance;
  // The subject at `spot`: the view turned so that the ray through the spot meets it.
  const float w = Wideness(screen_.get(), tallAspect, wideAspect);
  const Vector2 spot = Vector2::Lerp(tallSpot, wideSpot, w);
  const float tanV = std::tan(v->fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float tanH = tanV * (screen_ ? screen_->aspect() : 1.0f);
  const Vector3 ray = Vector3{spot.x * tanH, spot.y * tanV, 1}.Normalized();
  // The inverse turns the spot's ray onto straight ahead, then the first rotation turns that onto
  // the subject. A spot of (0, 0) leaves the subject in the centre.
  const Quaternion aim = Quaternion::LookRotation(s - from) * Quaternion::LookRotation(ray).Inverse();
  transform()->SetPosition(from);
  transform()->SetRotation(aim);
}

}  // namespace stomp
