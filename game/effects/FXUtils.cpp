/*
 * Runs the timed life of an effect object. Start applies the first scale and fade samples; Update
 * then passes the frame time to the destroy and enable timers, the spin, the scale and the fade,
 * in that order. The enable flags are running state as well as settings, because a timer that
 * fires or a one-shot curve that ends clears its own flag. StartFade stores the targets and the
 * original value that ApplyFade reads on later frames, so the fade has to be enabled before Start
 * for them to be found.
 */
#include "game/effects/FXUtils.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace stomp {

STOMP_REGISTER(FXUtils);

void FXUtils::Reflect(TypeBuilder<FXUtils>& r) {
  r.Field("enablePlaybackControl", &FXUtils::enablePlaybackControl);
  r.Field("gameObjects", &FXUtils::gameObjects);
  r.Field("particleSystems", &FXUtils::particleSystems);
  r.Field("isPlaying", &FXUtils::isPlaying);
  r.Field("enableAutoDestroy", &FXUtils::enableAutoDestroy);
  r.Field("autoDestroyTime", &FXUtils::autoDestroyTime);
  r.Field("autoDestroyDelay", &FXUtils::autoDestroyDelay);
  r.State("autoDestroyTimer", &FXUtils::autoDestroyTimer);
  r.Field("enableAutoEnable", &FXUtils::enableAutoEnable);
  r.Field("autoEnableTime", &FXUtils::autoEnableTime);
  r.State("autoEnableTimer", &FXUtils::autoEnableTimer);
  r.Field("enableRotation", &FXUtils::enableRotation);
  r.Field("rotationSpeed", &FXUtils::rotationSpeed);
  r.Field("enableScaleCurve", &FXUtils::enableScaleCurve);
  r.Field("scaleCurve", &FXUtils::scaleCurve);
  r.Field("scaleCurveDuration", &FXUtils::scaleCurveDuration);
  r.Field("scaleCurveLoop", &FXUtils::scaleCurveLoop);
  r.Field("scaleCurveRandomStartPos", &FXUtils::scaleCurveRandomStartPos);
  r.State("scaleCurveTimer", &FXUtils::scaleCurveTimer);
  r.Field("enableAlphaCurve", &FXUtils::enableAlphaCurve);
  r.Field("alphaCurve", &FXUtils::alphaCurve);
  r.Field("alphaCurveDuration", &FXUtils::alphaCurveDuration);
  r.Field("alphaCurveLoop", &FXUtils::alphaCurveLoop);
  r.Field("alphaCurveMutiplier", &FXUtils::alphaCurveMutiplier);
  r.State("alphaCurveTimer", &FXUtils::alphaCurveTimer);
  r.State("curColor", &FXUtils::curColor);
  r.State("alphaCurveOriginValue", &FXUtils::alphaCurveOriginValue);
  r.State("alphaCurve_SpriteRenderer", &FXUtils::alphaCurve_SpriteRenderer);
  r.State("alphaCurve_Light", &FXUtils::alphaCurve_Light);
  r.State("alphaCurve_Image", &FXUtils::alphaCurve_Image);
  r.Op("IsPlaying", static_cast<void (FXUtils::*)(bool)>(&FXUtils::IsPlaying));
  r.Op("Destroy", &FXUtils::Destroy);
  r.Op("PlayOnce", &FXUtils::PlayOnce);
}

// [SECTION] playback

void FXUtils::IsPlaying(bool v) {
  // Since isPlaying begins as true, auto-enable changes something only if level data stored false
  // or playback was switched off earlier.
  if (v == isPlaying) return;
  isPlaying = v;
  for (auto& g : gameObjects)
    if (g) g->SetActive(v);
  // Only the emission flag changes here; the particle system itself is neither played nor stopped.
  for (auto& p : particleSystems)
    if (p) p->emission.enabled = v;
}

void FXUtils::Destroy() {
  // Playback goes off first, so the listed emitters have emission disabled during the delay before
  // the object is destroyed.
  IsPlaying(false);
  gameObject()->engine().Destroy(gameObject(), autoDestroyDelay);
}

void FXUtils::PlayOnce() {
  for (auto& p : particleSystems)
    if (p) p->Play();
}

// [SECTION] start

void FXUtils::Start() {
  StartScale();
  StartFade();
}

void FXUtils::StartScale() {
  if (!enableScaleCurve) return;
  // The random start replaces any stored timer value. With a duration of 2, a start of 0.5 samples
  // the curve at 0.5 here and at (0.5 + dt) / 2 in the first update.
  if (scaleCurveRandomStartPos) scaleCurveTimer = Random::Value();
  // The first pass reads the curve at the raw timer, not timer / duration as later frames do.
  float s = scaleCurve.Evaluate(scaleCurveTimer);
  // The curve value replaces the object's scale on all three axes; it is not multiplied by the
  // scale the object had.
  transform()->SetLocalScale({s, s, s});
}

namespace {
// Only alpha is driven: the colour channels follow whatever the target holds now.
template <class T>
void WriteAlpha(T& target, Color& cur, float alpha) {
  cur = target.color;
  cur.a = alpha;
  target.color = cur;
}
}  // namespace

void FXUtils::StartFade() {
  if (!enableAlphaCurve) return;
  GameObject* go = gameObject();
  alphaCurve_SpriteRenderer = go->GetComponent<SpriteRenderer>();
  alphaCurve_Image = go->GetComponent<Image>();
  alphaCurve_Light = go->GetComponent<Light>();
  float a = alphaCurve.Evaluate(0);
  // The lambda reads alphaCurveOriginValue when called, so each block below must store its
  // target's value before using factor(). The first sample is thus scaled by each target's own
  // original, while later frames use the value left by the last block that ran.
  auto factor = [this] { return alphaCurveMutiplier ? alphaCurveOriginValue : 1.0f; };
  if (auto* sr = alphaCurve_SpriteRenderer.get()) {
    alphaCurveOriginValue = sr->color.a;
    WriteAlpha(*sr, curColor, a * factor());
  }
  if (auto* img = alphaCurve_Image.get()) {
    alphaCurveOriginValue = img->color.a;
    WriteAlpha(*img, curColor, a * factor());
  }
  if (auto* light = alphaCurve_Light.get()) {
    // A light has no alpha to fade, so its intensity takes that part.
    alphaCurveOriginValue = light->intensity;
    light->intensity = a * factor();
  }
}

// [SECTION] frame update

void FXUtils::Update() {
  float dt = Time::deltaTime();
  UpdateTimers(dt);
  if (enableRotation) transform()->Rotate(rotationSpeed * dt, Space::Self);
  UpdateScale(dt);
  UpdateFade(dt);
}

void FXUtils::UpdateTimers(float dt) {
  if (enableAutoDestroy && autoDestroyTime > 0) {
    autoDestroyTimer += dt;
    // The test is on accumulated time, so it fires on the first frame at or past the limit: a
    // limit of 0.5 with frames of 0.2 fires on the third, at 0.6.
    if (autoDestroyTimer >= autoDestroyTime) {
      Destroy();
      // Without this, Destroy would be called again on each frame until the delayed destruction
      // happens.
      enableAutoDestroy = false;
    }
  }
  if (enableAutoEnable && autoEnableTime > 0) {
    autoEnableTimer += dt;
    if (autoEnableTimer >= autoEnableTime) {
      IsPlaying(true);
      enableAutoEnable = false;
    }
  }
}

namespace {
// Advances one pass of a curve; false once a one-shot pass has ended (its flag clears).
bool AdvancePass(float& timer, float duration, bool loop, float dt) {
  timer += dt;
  if (timer < duration) return true;
  // A loop restarts at exactly 0 and drops the overshoot: 0.95 + 0.1 with a duration of 1 gives 0,
  // not 0.05. A one-shot pass is held at its duration, so its last sample falls on 1.
  timer = loop ? 0.0f : duration;
  return loop;
}

// Normalised time of the pass. A pass without length reads the curve's end instead of
// dividing by zero, so bad level data cannot push NaN into a transform or a colour.
float PassTime(float timer, float duration) { return duration > 0 ? timer / duration : 1.0f; }
}  // namespace

void FXUtils::UpdateScale(float dt) {
  if (!enableScaleCurve) return;
  // The flag may clear here, but the sample below is still taken, so a one-shot curve ends on its
  // final value however long the last frame was. From the next frame on, the scale is left alone.
  enableScaleCurve = AdvancePass(scaleCurveTimer, scaleCurveDuration, scaleCurveLoop, dt);
  float s = scaleCurve.Evaluate(PassTime(scaleCurveTimer, scaleCurveDuration));
  transform()->SetLocalScale({s, s, s});
}

void FXUtils::UpdateFade(float dt) {
  if (!enableAlphaCurve) return;
  // As with the scale, the frame that ends a one-shot fade still writes the end value.
  enableAlphaCurve = AdvancePass(alphaCurveTimer, alphaCurveDuration, alphaCurveLoop, dt);
  ApplyFade(alphaCurve.Evaluate(PassTime(alphaCurveTimer, alphaCurveDuration)));
}

void FXUtils::ApplyFade(float a) {
  // With the multiplier on, the curve gives a share of the original: 0.5 on an original of 0.8
  // writes 0.4. With it off, the curve value is written as it is.
  float m = alphaCurveMutiplier ? alphaCurveOriginValue : 1.0f;
  if (auto* sr = alphaCurve_SpriteRenderer.get()) WriteAlpha(*sr, curColor, a * m);
  if (auto* img = alphaCurve_Image.get()) WriteAlpha(*img, curColor, a * m);
  if (auto* light = alphaCurve_Light.get()) light->intensity = a * m;
}

}  // namespace stomp
