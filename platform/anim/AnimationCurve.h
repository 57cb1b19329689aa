// AnimationCurve: a keyframed float curve (cubic Hermite between keys) with wrap modes before
// the first and after the last key. A value type: effects and clips hold curves as fields.
// Level data writes it inline:
//   {"keys": [[t, v, inTangent, outTangent], [t, v], ...], "preWrapMode": "Clamp",
//    "postWrapMode": "Loop"}
// A key written without tangents gets the slopes of its neighbouring segments, so a curve of
// such keys is piecewise linear. Keys are kept sorted by time.
#pragma once

#include <vector>

#include "platform/scene/Kind.h"

namespace stomp {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

enum class WrapMode { Clamp, Loop, PingPong };

template <>
struct EnumNames<WrapMode> {
  static constexpr std::pair<const char*, WrapMode> values[] = {
      {"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong}};
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { SortKeys(); }

  // An empty curve evaluates to 0; a single key to its value.
  float Evaluate(float t) const;
  int length() const { return static_cast<int>(keys.size()); }
  // Inserts keeping the order; returns the index.
  int AddKey(Keyframe k);
  int AddKey(float time, float value);
  float firstTime() const { return keys.empty() ? 0 : keys.front().time; }
  float lastTime() const { return keys.empty() ? 0 : keys.back().time; }

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  void SortKeys();
  // Sets the tangents of keys that lack them to the slopes of their segments.
  void LinearTangents(const std::vector<bool>& missing);
};

template <>
struct KindOf<AnimationCurve> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<AnimationCurve>([] {
      using T = DataKind::Tag;
      return DataKind::Record()
          .With("keys", DataKind::Container(T::Array, DataKind::Container(T::Array, DataKind::Of(T::Float))))
          .With("preWrapMode", KindOf<WrapMode>::Get())
          .With("postWrapMode", KindOf<WrapMode>::Get());
    }());
    return k;
  }
};

}  // namespace stomp
