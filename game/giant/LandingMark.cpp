/*
 * Turns the nearest forecast footfall into the ring's place, size and mark. LateUpdate calls
 * Refresh itself, so the landing is this frame's whichever component updates first; a second
 * Refresh in the frame does nothing. It then derives progress_ and the beat, and ShowForm applies
 * the beat to whichever mark fits.
 */
#include "game/giant/LandingMark.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameManager.h"
#include "game/giant/StepForecast.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(LandingMark);
void LandingMark::Reflect(TypeBuilder<LandingMark>& r) {
  r.Field("ring", &LandingMark::ring);
  r.Field("radius", &LandingMark::radius);
  r.Field("startScale", &LandingMark::startScale);
  r.Field("height", &LandingMark::height);
  r.Field("safeMark", &LandingMark::safeMark);
  r.Field("unsafeMark", &LandingMark::unsafeMark);
  r.Field("pulse", &LandingMark::pulse);
  r.Field("dim", &LandingMark::dim);
  r.State("landing", &LandingMark::landing_);
  r.State("progress", &LandingMark::progress_);
  r.State("safe", &LandingMark::safe_);
}

void LandingMark::Start() {
  forecast_ = StepForecast::Of(gameObject()->engine());
  // Kept before ShowForm first overwrites the sprite's colour, so each frame's dimming starts from
  // the full alpha.
  if (safeMark) safeColor_ = safeMark->color;
  if (unsafeMark) unsafeColor_ = unsafeMark->color;
}

void LandingMark::ShowForm(SpriteRenderer* mark, bool on, float beat) {
  if (!mark) return;
  if (mark->gameObject()->activeSelf() != on) mark->gameObject()->SetActive(on);
  if (!on) return;
  Color c = mark == safeMark.get() ? safeColor_ : unsafeColor_;
  c.a *= dim + (1 - dim) * beat;
  mark->color = c;
}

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
  // The whole time between two footfalls: 0.25 s to go and 0.5 s gone give 0.75, so progress is
  // about 0.67.
  const float swing = l->inSeconds + l->sinceSeconds;
  progress_ = swing > 0 ? std::clamp(1.0f - l->inSeconds / swing, 0.0f, 1.0f) : 1.0f;
  // Two beats over the way down (a swing lasts about 0.75 s: under three a second); the
  // first half of the swing stays bright.
  const float down = std::clamp(2.0f * progress_ - 1.0f, 0.0f, 1.0f);
  // One full sine period, squared, gives two equal beats, peaking at progress 0.625 and 0.875.
  const float wave = std::sin(Mathf::PI * 2.0f * down);
  const float beat = down > 0 ? wave * wave : 1.0f;
  // Weighting by down makes the second beat swell more than the first, 1.09 against 1.03 at pulse
  // 0.12, and cancels the pulse in the first half, where beat is held at 1.
  const float r = radius * (startScale + (1.0f - startScale) * progress_) * (1.0f + pulse * beat * down);
  ring->SetPosition(Vector3{landing_.x, height, landing_.z});
  ring->SetRotation(Quaternion::Identity());
  ring->SetLocalScale(Vector3{r, 1, r});
  ShowForm(safeMark.get(), safe_, beat);
  ShowForm(unsafeMark.get(), !safe_, beat);
}

}  // namespace stomp
