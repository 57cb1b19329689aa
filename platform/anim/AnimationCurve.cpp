/*
 * Evaluates keyframed curves and builds or edits their key lists. Evaluation brings an outside
 * time into the key range by the wrap mode, finds the keys on either side by binary search and
 * blends them with a cubic Hermite. The search needs the keys in time order: the constructor sorts
 * them and AddKey inserts in place, but code that writes to keys directly must call SortKeys
 * afterwards.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace stomp {

// [SECTION] evaluation

namespace {
float Wrap(float t, float t0, float len, WrapMode mode) {
  switch (mode) {
    case WrapMode::Loop:
      // With keys from 1 to 3, t = 4.5 gives 1 + Repeat(3.5, 2) = 2.5.
      return t0 + Mathf::Repeat(t - t0, len);
    case WrapMode::PingPong:
      return t0 + Mathf::PingPong(t - t0, len);
    case WrapMode::Clamp:
      break;
  }
  return std::clamp(t, t0, t0 + len);
}

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, so dt scales them. Halfway the
  // four weights are 0.5, 0.125, 0.5 and -0.125.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
}  // namespace

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys[0].value;
  float t0 = keys.front().time, t1 = keys.back().time, len = t1 - t0;
  if (len <= 0) return t < t0 ? keys.front().value : keys.back().value;
  if (t < t0)
    t = Wrap(t, t0, len, preWrapMode);
  else if (t > t1)
    t = Wrap(t, t0, len, postWrapMode);
  // Finds the first key later than t, so a time equal to a key's starts the segment there; of
  // several keys at that time, the last one counts.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (it == keys.begin()) return keys.front().value;
  if (it == keys.end()) return keys.back().value;
  return Hermite(*(it - 1), *it, t);
}

// [SECTION] editing

void AnimationCurve::SortKeys() {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe k) {
  auto it =
      std::upper_bound(keys.begin(), keys.end(), k.time, [](float v, const Keyframe& key) { return v < key.time; });
  return static_cast<int>(keys.insert(it, k) - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

void AnimationCurve::LinearTangents(const std::vector<bool>& missing) {
  auto slope = [&](size_t a, size_t b) {
    float dt = keys[b].time - keys[a].time;
    return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
  };
  for (size_t i = 0; i < keys.size() && i < missing.size(); ++i) {
    if (!missing[i]) continue;
    // The first key has no segment before it and borrows the one after; the last key leaves with
    // its arriving slope. A lone key gets 0 for both.
    keys[i].inTangent = i > 0 ? slope(i - 1, i) : (keys.size() > 1 ? slope(0, 1) : 0);
    keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : keys[i].inTangent;
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, s, s}, {t1, v1, s, s}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

}  // namespace stomp
