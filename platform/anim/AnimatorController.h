// AnimatorController (asset): the state machine an Animator plays. Level data:
//   {"type": "AnimatorController", "defaultState": "Walk",
//    "parameters": [{"name": "Shake", "type": "Trigger"}, {"name": "isLeave", "type": "Bool",
//                    "default": false}, {"name": "speed", "type": "Float", "default": 1}],
//    "states": [{"name": "Walk", "clip": {"asset": "anim/walk.json"}, "speed": 1, "loop": true}],
//    "transitions": [{"from": "Any", "to": "Shake", "conditions": [{"mode": "If",
//                     "parameter": "Shake"}], "hasExitTime": false, "exitTime": 0.9,
//                     "duration": 0.1}]}
// A state's "loop" defaults to its clip's own flag. Transitions from "Any" are checked before
// those of the current state, each group in list order; the first whose conditions all hold
// (and whose exit time has been reached, when it has one) is taken, and the triggers it tested
// are reset. Condition modes: If / IfNot (bool or trigger), Greater / Less (float or int
// against threshold), Equals / NotEqual (int). `duration` is the cross-fade in seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr std::pair<const char*, AnimatorParameterType> values[] = {
      {"Float", AnimatorParameterType::Float},
      {"Int", AnimatorParameterType::Int},
      {"Bool", AnimatorParameterType::Bool},
      {"Trigger", AnimatorParameterType::Trigger}};
};
template <>
struct EnumNames<AnimatorConditionMode> {
  static constexpr std::pair<const char*, AnimatorConditionMode> values[] = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  AssetRef<AnimationClip> clip;  // may be empty: the state holds the pose
  float speed = 1;
  bool loop = false;
  bool loopSet = false;  // whether level data set "loop" (otherwise the clip's flag)
  bool loops() const { return loopSet ? loop : (clip && clip->loop); }
};

struct AnimatorTransition {
  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;               // normalised time of the source state
  float duration = 0;               // cross-fade, seconds
  bool canTransitionToSelf = true;  // for "Any" transitions
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  // Index of the state, or -1.
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  int defaultStateIndex() const;

  void OnLoaded(AssetLoad& ctx) override;

  static void Reflect(TypeBuilder<AnimatorController>& r);
};

template <>
struct KindOf<AnimatorParameter> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<AnimatorParameter>([] {
      return DataKind::Record()
          .With("name", DataKind::Of(DataKind::Tag::String), true)
          .With("type", KindOf<AnimatorParameterType>::Get())
          .With("default", DataKind{});
    }());
    return k;
  }
};
template <>
struct KindOf<AnimatorCondition> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<AnimatorCondition>([] {
      return DataKind::Record()
          .With("mode", KindOf<AnimatorConditionMode>::Get())
          .With("parameter", DataKind::Of(DataKind::Tag::String), true)
          .With("threshold", DataKind::Of(DataKind::Tag::Float));
    }());
    return k;
  }
};
template <>
struct KindOf<AnimatorState> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<AnimatorState>([] {
      return DataKind::Record()
          .With("name", DataKind::Of(DataKind::Tag::String), true)
          .With("clip", KindOf<AssetRef<AnimationClip>>::Get())
          .With("speed", DataKind::Of(DataKind::Tag::Float))
          .With("loop", DataKind::Of(DataKind::Tag::Bool));
    }());
    return k;
  }
};
template <>
struct KindOf<AnimatorTransition> {
  static const DataKind& Get() {
    static const DataKind k = CodecKind<AnimatorTransition>([] {
      using T = DataKind::Tag;
      return DataKind::Record()
          .With("from", DataKind::Of(T::String), true)
          .With("to", DataKind::Of(T::String), true)
          .With("conditions", DataKind::Container(T::Array, KindOf<AnimatorCondition>::Get()))
          .With("hasExitTime", DataKind::Of(T::Bool))
          .With("exitTime", DataKind::Of(T::Float))
          .With("duration", DataKind::Of(T::Float))
          .With("canTransitionToSelf", DataKind::Of(T::Bool));
    }());
    return k;
  }
};

}  // namespace stomp
