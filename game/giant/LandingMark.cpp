#include "game/giant/LandingMark.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameManager.h"
#include "game/giant/StepForecast.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(LandingMark);
void LandingMark::Reflect(TypeBuilder<LandingMark>& r) {
  r.Field("ring", &LandingMark::ring);
  r.Field("radius", &LandingMark::radius);
  r.Field("startScale", &LandingMark::startScale);
  r.Field("height", &LandingMark::height);
  r.Field("line", &LandingMark::line);
  r.Field("unsafeMark", &LandingMark::unsafeMark);
  r.Field("safeColor", &LandingMark::safeColor);
  r.Field("unsafeColor", &LandingMark::unsafeColor);
  r.Field("unsafeWidth", &LandingMark::unsafeWidth);
  r.Field("pulse", &LandingMark::pulse);
  r.State("landing", &LandingMark::landing_);
  r.State("progress", &LandingMark::progress_);
  r.State("safe", &LandingMark::safe_);
}

void LandingMark::Start() { forecast_ = StepForecast::Of(gameObject()->engine()); }

void LandingMark::LateUpdate() {
  if (!ring) return;
  StepForecast* forecast = forecast_.get();
  if (forecast) forecast->Refresh();
  const StepForecast::Landing* l = forecast ? &forecast->landing(0) : nullptr;
  // Only while a level is played: not on the title (no level controller), not once it ends.
  GameManager* gm = GameManager::instance.get();
  const bool show = l && l->valid && gm && !gm->isGameOver;
  if (ring->gameObject()->activeSelf() != show) ring->gameObject()->SetActive(show);
  if (!show) return;
  landing_ = l->at;
  safe_ = l->safe;
  const float swing = l->inSeconds + l->sinceSeconds;
  progress_ = swing > 0 ? std::clamp(1.0f - l->inSeconds / swing, 0.0f, 1.0f) : 1.0f;
  const float r = radius * (startScale + (1.0f - startScale) * progress_);
  ring->SetPosition(Vector3{landing_.x, height, landing_.z});
  ring->SetRotation(Quaternion::Identity());
  ring->SetLocalScale(Vector3{r, 1, r});
  if (unsafeMark && unsafeMark->activeSelf() == safe_) unsafeMark->SetActive(!safe_);
  if (LineRenderer* outline = line.get()) {
    // Two beats over the way down (a swing lasts about 0.75 s: under three a second).
    const float down = std::clamp(2.0f * progress_ - 1.0f, 0.0f, 1.0f);
    const float beat = std::sin(Mathf::PI * 2.0f * down);
    outline->color = safe_ ? safeColor : unsafeColor;
    outline->widthMultiplier = (safe_ ? 1.0f : unsafeWidth) * (1.0f + pulse * beat * beat);
  }
}

}  // namespace stomp
