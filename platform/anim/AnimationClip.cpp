/*
 * Evaluates a clip's root movement and puts its events and length in order after loading. Root
 * movement means the position curves with an empty path, and both root methods select them by the
 * same test.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(AnimationClip);

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& r) {
  r.Field("curves", &AnimationClip::curves);
  r.Field("events", &AnimationClip::events);
  r.Field("length", &AnimationClip::length);
  r.Field("loop", &AnimationClip::loop);
}

// [SECTION] properties

namespace {
// Relies on the three position values standing first in the enum.
bool IsPosition(AnimatedProperty p) { return p <= AnimatedProperty::PositionZ; }
}  // namespace

bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out) { return EnumFromName(name, out); }

const char* AnimatedPropertyName(AnimatedProperty p) { return EnumName(p); }

// [SECTION] clip

bool AnimationClip::hasRootMotion() const {
  for (const ClipCurve& c : curves)
    if (c.path.empty() && IsPosition(c.property)) return true;
  return false;
}

Vector3 AnimationClip::RootPosition(float t) const {
  Vector3 p;
  // The enum distance from PositionX is the axis index, so PositionY writes p[1]. If two curves
  // share an axis, the later one wins.
  for (const ClipCurve& c : curves)
    if (c.path.empty() && IsPosition(c.property))
      p[static_cast<int>(c.property) - static_cast<int>(AnimatedProperty::PositionX)] = c.curve.Evaluate(t);
  return p;
}

void AnimationClip::Prepare() {
  // Stable, so events at the same time keep their listed order.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // A given length is kept even if keys lie beyond it. Otherwise a last key at 0.8 and an event at
  // 1.0 give 1.0.
  if (length > 0) return;
  for (const ClipCurve& c : curves) length = std::max(length, c.curve.lastTime());
  for (const AnimationEvent& e : events) length = std::max(length, e.time);
}

void AnimationClip::OnLoaded(AssetLoad& ctx) {
  // Checked before Prepare, which would replace a negative length with the time of the last key or
  // event.
  if (length < 0) ctx.Fail("/length", "a clip length cannot be negative");
  Prepare();
}

}  // namespace stomp
