/*
 * Predicts the landing from the walk clip, not from the present pose, and drives the ring with it.
 * Start finds the animator and the two tagged feet. Each LateUpdate takes the time to the next
 * footfall event, samples both feet with FootAt halfway there to pick the one in the air, then
 * samples that foot again at the landing itself.
 */
#include "game/giant/LandingMark.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(LandingMark);
void LandingMark::Reflect(TypeBuilder<LandingMark>& r) {
  r.Field("ring", &LandingMark::ring);
  r.Field("radius", &LandingMark::radius);
  r.Field("startScale", &LandingMark::startScale);
  r.Field("height", &LandingMark::height);
  r.State("landing", &LandingMark::landing_);
  r.State("progress", &LandingMark::progress_);
}

namespace {
// Same text as the op PlayerCon registers for its footfall; if the clip's events carry another
// name, no landing is found.
const char* const kFootfallEvent = "ZhenDongCharacater";
}

void LandingMark::Start() {
  ani_ = GetComponent<Animator>();
  Engine& e = gameObject()->engine();
  if (GameObject* l = e.FindWithTag("LeftPoint")) left_ = l->transform();
  if (GameObject* r = e.FindWithTag("RightPoint")) right_ = r->transform();
}

const AnimationClip* LandingMark::Clip() const {
  const Animator* a = ani_.get();
  if (!a || !a->controller) return nullptr;
  int s = a->controller->FindState(a->currentStateName());
  return s < 0 ? nullptr : a->controller->states[static_cast<size_t>(s)].clip.get();
}

// Where `foot` will stand `ahead` seconds of clip time from now: its curves at that time
// plus the root motion until then, across the clip's loop.
Vector3 LandingMark::FootAt(const Transform& foot, float ahead) const {
  // Needs a clip longer than 0, which LateUpdate checks first; fmod by a zero length would give
  // NaN.
  const AnimationClip* c = Clip();
  const float len = c->length;
  const float now = std::fmod(ani_->normalizedTime() * len, len);
  const float then = now + ahead;
  const float wrapped = std::fmod(then, len);
  Vector3 local = foot.localPosition();
  for (const ClipCurve& cc : c->curves) {
    // Curves are matched by bare object name, and an axis without a curve keeps the foot's current
    // local value.
    if (cc.path != foot.gameObject()->name) continue;
    if (cc.property == AnimatedProperty::PositionX) local.x = cc.curve.Evaluate(wrapped);
    if (cc.property == AnimatedProperty::PositionY) local.y = cc.curve.Evaluate(wrapped);
    if (cc.property == AnimatedProperty::PositionZ) local.z = cc.curve.Evaluate(wrapped);
  }
  const Vector3 cycle = c->RootPosition(len) - c->RootPosition(0);
  // With length 2, now 1.5 and ahead 0.8, the time wraps to 0.3: the difference of the two root
  // positions runs backwards, and one whole cycle added makes it the forward distance.
  const Vector3 moved = c->RootPosition(wrapped) - c->RootPosition(now) + cycle * std::floor(then / len);
  const Transform* root = transform();
  // Treats the foot as a direct child of this root. The root's scale applies to the foot's offset
  // only, not to the root motion.
  return root->position() + root->rotation() * (moved + Vector3::Scale(local, root->localScale()));
}

void LandingMark::LateUpdate() {
  if (!ring) return;
  const AnimationClip* c = Clip();
  GameManager* gm = GameManager::instance.get();
  const bool show = c && c->length > 0 && left_ && right_ && !(gm && gm->isGameOver);
  if (ring->gameObject()->activeSelf() != show) ring->gameObject()->SetActive(show);
  if (!show) return;
  // The next footfall, and the one before it: the swing runs between them.
  const float now = std::fmod(ani_->normalizedTime() * c->length, c->length);
  float ahead = 1e9f, since = 1e9f;
  for (const AnimationEvent& ev : c->events) {
    if (ev.functionName != kFootfallEvent) continue;
    float d = ev.time - now;
    // An event at or just before the present moment counts as landed, so its next turn is a full
    // cycle away. With length 2, events at 0.5 and 1.5 and now 0.7, ahead becomes 0.8 and since
    // 0.2.
    if (d <= 1e-4f) d += c->length;
    ahead = std::min(ahead, d);
    since = std::min(since, c->length - d);
  }
  if (ahead > 1e8f) return;
  // The foot in the air is the one that is higher halfway to the landing (the other stands).
  Transform* foot = FootAt(*left_, ahead * 0.5f).y >= FootAt(*right_, ahead * 0.5f).y ? left_.get() : right_.get();
  landing_ = FootAt(*foot, ahead);
  const float swing = ahead + since;
  // Those numbers give a swing of 1.0 and a progress of 0.2, hence a ring scale of 1.1 * (0.35 +
  // 0.65 * 0.2) = 0.528 with the default fields.
  progress_ = swing > 0 ? std::clamp(1.0f - ahead / swing, 0.0f, 1.0f) : 1.0f;
  const float r = radius * (startScale + (1.0f - startScale) * progress_);
  ring->SetPosition(Vector3{landing_.x, height, landing_.z});
  ring->SetRotation(Quaternion::Identity());
  ring->SetLocalScale(Vector3{r, 1, r});
}

}  // namespace stomp
