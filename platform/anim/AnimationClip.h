// AnimationClip (asset): float curves bound to properties of the animated object or of its
// descendants, timed events, and root motion. Level data:
//   {"type": "AnimationClip", "length": 1.0, "loop": true,
//    "curves": [{"path": "LeftFoot", "property": "localPosition.y", "curve": {...}}],
//    "events": [{"time": 0.5, "functionName": "ZhenDongCharacater", "argument": 1}]}
// `path` is the relative path of a descendant ("" is the animated object itself). Properties:
// localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z. A length of 0 is taken from
// the last key or event. Root motion: the position curves on path "" are the root's movement;
// the animator turns them into motion deltas instead of placing the object.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Value.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class AnimatedProperty {
  PositionX,
  PositionY,
  PositionZ,
  EulerX,
  EulerY,
  EulerZ,
  ScaleX,
  ScaleY,
  ScaleZ,
};

template <>
struct EnumNames<AnimatedProperty> {
  using P = AnimatedProperty;
  static constexpr std::pair<const char*, P> values[] = {
      {"localPosition.x", P::PositionX}, {"localPosition.y", P::PositionY}, {"localPosition.z", P::PositionZ},
      {"localEulerAngles.x", P::EulerX}, {"localEulerAngles.y", P::EulerY}, {"localEulerAngles.z", P::EulerZ},
      {"localScale.x", P::ScaleX},       {"localScale.y", P::ScaleY},       {"localScale.z", P::ScaleZ}};
};

// "localPosition.x" -> PositionX; false when the name is unknown.
bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out);
const char* AnimatedPropertyName(AnimatedProperty p);

struct ClipCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  Value argument;  // empty, int, float or string
};

class AnimationClip : public Asset {
 public:
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;
  float length = 0;  // seconds
  bool loop = false;

  // Whether the clip moves the root (position curves on path "").
  bool hasRootMotion() const;
  // Root position (local values of the curves on path ""; zero where none) at time t.
  Vector3 RootPosition(float t) const;

  void OnLoaded(AssetLoad& ctx) override;
  // Computes length (when 0) and sorts events; call after building a clip in code.
  void Prepare();

  static void Reflect(TypeBuilder<AnimationClip>& r);
};

template <>
struct KindOf<ClipCurve> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<ClipCurve>([] {
      return DataKind::Record()
          .With("path", DataKind::Of(DataKind::Tag::String))
          .With("property", KindOf<AnimatedProperty>::Get(), true)
          .With("curve", KindOf<AnimationCurve>::Get(), true);
    }());
    return k;
  }
};

template <>
struct KindOf<AnimationEvent> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<AnimationEvent>([] {
      return DataKind::Record()
          .With("time", DataKind::Of(DataKind::Tag::Float))
          .With("functionName", DataKind::Of(DataKind::Tag::String), true)
          .With("argument", DataKind{});
    }());
    return k;
  }
};

}  // namespace stomp
