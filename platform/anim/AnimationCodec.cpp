// Level data of animation assets: curves, clips' curve bindings and events, and the
// controller's parameters, conditions, states and transitions.
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimatorController.h"
#include "platform/data/Codec.h"

namespace stomp {
namespace {

// Reports through `missing` whether the tangents were left out: [0, 1] gives zero tangents and
// missing = true, while [0, 1, 2, 2] keeps both slopes and gives false.
void ReadKey(Keyframe& k, bool& missing, const Json& j, ReadContext& ctx, const std::string& ptr) {
  // Three numbers would mean one tangent without the other, so that length is refused along with
  // the rest.
  if (!j.is_array() || (j.size() != 2 && j.size() != 4))
    ctx.Expected(ptr, "a key [time, value] or [time, value, inTangent, outTangent]", j);
  float v[4] = {0, 0, 0, 0};
  ReadFloats(v, 2, 4, j, ctx, ptr, "a key of 2 or 4 numbers");
  k = Keyframe{v[0], v[1], v[2], v[3]};
  missing = j.size() == 2;
}

void ReadCurve(AnimationCurve& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Expected(ptr, "a curve {\"keys\": [[t, v, in, out], ...]}", j);
  // Starts from a fresh curve, so keys and wrap modes absent from the data get their defaults
  // instead of keeping what `out` held before.
  out = AnimationCurve();
  // Runs parallel to out.keys: entry i says whether key i came without tangents.
  std::vector<bool> missing;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string p = ptr + "/" + it.key();
    if (it.key() == "keys") {
      if (!it->is_array()) ctx.Expected(p, "an array of keys", *it);
      out.keys.resize(it->size());
      missing.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) {
        bool m = false;
        ReadKey(out.keys[i], m, (*it)[i], ctx, p + "/" + std::to_string(i));
        missing[i] = m;
        // Only a step back in time is refused. Times 0, 0.5, 0.5 pass; 0, 0.5, 0.4 fail at index
        // 2.
        if (i > 0 && out.keys[i].time < out.keys[i - 1].time)
          ctx.Fail(p + "/" + std::to_string(i), "keys must be in order of time");
      }
    } else if (it.key() == "preWrapMode") {
      Codec<WrapMode>::Read(out.preWrapMode, *it, ctx, p);
    } else if (it.key() == "postWrapMode") {
      Codec<WrapMode>::Read(out.postWrapMode, *it, ctx, p);
    } else {
      ctx.Fail(p, "unknown field '" + it.key() + "' of a curve");
    }
  }
  // Must wait until the loop is done, when all keys and their flags are in place. A curve without
  // "keys" arrives here with both lists empty.
  out.LinearTangents(missing);
}

// Writes four numbers per key, so tangents that were left out in the data come back as explicit
// ones, and reading the result again marks none of them as missing.
Json WriteCurve(const AnimationCurve& c, WriteContext& ctx) {
  Json keys = Json::array();
  for (const Keyframe& k : c.keys) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return Json{{"keys", keys},
              {"preWrapMode", Codec<WrapMode>::Write(c.preWrapMode, ctx)},
              {"postWrapMode", Codec<WrapMode>::Write(c.postWrapMode, ctx)}};
}

// "path" is the one optional key: without it out.path stays as it was, which in a new ClipCurve is
// "", the animated object itself.
void ReadClipCurve(ClipCurve& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Expected(ptr, "a curve binding {\"path\", \"property\", \"curve\"}", j);
  bool hasProperty = false, hasCurve = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string p = ptr + "/" + it.key();
    if (it.key() == "path") {
      Codec<std::string>::Read(out.path, *it, ctx, p);
    } else if (it.key() == "property") {
      std::string name;
      Codec<std::string>::Read(name, *it, ctx, p);
      if (!AnimatedPropertyFromName(name, out.property))
        ctx.Expected(p, "localPosition.x/y/z, localEulerAngles.x/y/z or localScale.x/y/z", *it);
      hasProperty = true;
    } else if (it.key() == "curve") {
      Codec<AnimationCurve>::Read(out.curve, *it, ctx, p);
      hasCurve = true;
    } else {
      ctx.Fail(p, "unknown field '" + it.key() + "' of a curve binding");
    }
  }
  // Checked after the loop because the keys may come in any order. The error carries the binding's
  // own pointer, since an absent key has none.
  if (!hasProperty) ctx.Fail(ptr, "a curve binding needs a \"property\"");
  if (!hasCurve) ctx.Fail(ptr, "a curve binding needs a \"curve\"");
}

Json WriteClipCurve(const ClipCurve& c, WriteContext& ctx) {
  return Json{{"path", c.path},
              {"property", AnimatedPropertyName(c.property)},
              {"curve", Codec<AnimationCurve>::Write(c.curve, ctx)}};
}

void ReadEvent(AnimationEvent& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Expected(ptr, "an event {\"time\", \"functionName\", \"argument\"}", j);
  bool hasName = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string p = ptr + "/" + it.key();
    if (it.key() == "time") {
      Codec<float>::Read(out.time, *it, ctx, p);
    } else if (it.key() == "functionName") {
      Codec<std::string>::Read(out.functionName, *it, ctx, p);
      // An empty name counts as no name, so "functionName": "" fails below just as a missing key
      // does.
      hasName = !out.functionName.empty();
    } else if (it.key() == "argument") {
      // The integer test has to come first, because is_number() is also true for integers: 1 is
      // stored as an int, 1.0 as a float. A null is accepted and leaves the argument untouched.
      if (it->is_number_integer())
        out.argument = it->get<int>();
      else if (it->is_number())
        out.argument = it->get<float>();
      else if (it->is_string())
        out.argument = it->get<std::string>();
      else if (!it->is_null())
        ctx.Expected(p, "a number or a string", *it);
    } else {
      ctx.Fail(p, "unknown field '" + it.key() + "' of an animation event");
    }
  }
  if (!hasName) ctx.Fail(ptr, "an animation event needs a \"functionName\"");
}

Json WriteEvent(const AnimationEvent& e, WriteContext&) {
  Json j{{"time", e.time}, {"functionName", e.functionName}};
  // The variant holds one alternative at a time, so at most one of these three lines writes. An
  // empty argument writes no key, which ReadEvent accepts.
  if (auto* i = std::get_if<int>(&e.argument)) j["argument"] = *i;
  if (auto* f = std::get_if<float>(&e.argument)) j["argument"] = *f;
  if (auto* s = std::get_if<std::string>(&e.argument)) j["argument"] = *s;
  return j;
}

// Reads an object's keys through `fn(key, value, pointer)`, which returns false for unknown keys.
template <class Fn>
void ReadObject(const Json& j, ReadContext& ctx, const std::string& ptr, const char* what, Fn&& fn) {
  if (!j.is_object()) ctx.Expected(ptr, std::string("an object (") + what + ")", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Extends the pointer by the key so that an error names the exact field: "/states/2" and
    // "speed" give "/states/2/speed".
    std::string p = ptr + "/" + it.key();
    if (!fn(it.key(), *it, p)) ctx.Fail(p, "unknown field '" + it.key() + "' of " + what);
  }
}
// Called after ReadObject, when it is known which keys appeared. With "a state" and "name" the
// message reads: a state needs "name".
void Need(bool has, ReadContext& ctx, const std::string& ptr, const char* key, const char* what) {
  if (!has) ctx.Fail(ptr, std::string(what) + " needs \"" + key + "\"");
}

void ReadParameter(AnimatorParameter& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  bool hasName = false;
  // The lambda's result drives the check for unknown keys: a matched branch falls through to
  // `return true`, and the last else returns false, which makes ReadObject report the key.
  ReadObject(j, ctx, ptr, "a parameter", [&](const std::string& k, const Json& v, const std::string& p) {
    // The comma keeps the read and the flag in one statement of the unbraced if. The flag records
    // that the key is present, not that the name has any content.
    if (k == "name")
      Codec<std::string>::Read(out.name, v, ctx, p), hasName = true;
    else if (k == "type")
      Codec<AnimatorParameterType>::Read(out.type, v, ctx, p);
    else if (k == "default") {
      // A parameter's default is held as a float whatever its type, so true becomes 1 and false 0.
      // WriteParameter then writes the number, not the boolean.
      if (v.is_boolean())
        out.defaultValue = v.get<bool>() ? 1.0f : 0.0f;
      else
        Codec<float>::Read(out.defaultValue, v, ctx, p);
    } else
      return false;
    return true;
  });
  Need(hasName, ctx, ptr, "name", "a parameter");
}

Json WriteParameter(const AnimatorParameter& p, WriteContext& ctx) {
  return Json{
      {"name", p.name}, {"type", Codec<AnimatorParameterType>::Write(p.type, ctx)}, {"default", p.defaultValue}};
}

// Only "parameter" is compulsory; an absent "mode" or "threshold" leaves the value already in
// `out`.
void ReadCondition(AnimatorCondition& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  bool hasParam = false;
  ReadObject(j, ctx, ptr, "a condition", [&](const std::string& k, const Json& v, const std::string& p) {
    if (k == "mode")
      Codec<AnimatorConditionMode>::Read(out.mode, v, ctx, p);
    else if (k == "parameter")
      Codec<std::string>::Read(out.parameter, v, ctx, p), hasParam = true;
    else if (k == "threshold")
      Codec<float>::Read(out.threshold, v, ctx, p);
    else
      return false;
    return true;
  });
  Need(hasParam, ctx, ptr, "parameter", "a condition");
}

Json WriteCondition(const AnimatorCondition& c, WriteContext& ctx) {
  return Json{{"mode", Codec<AnimatorConditionMode>::Write(c.mode, ctx)},
              {"parameter", c.parameter},
              {"threshold", c.threshold}};
}

// loopSet keeps an absent "loop" apart from "loop": false. Both can leave loop false, but only the
// second sets loopSet.
void ReadState(AnimatorState& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  bool hasName = false;
  ReadObject(j, ctx, ptr, "a state", [&](const std::string& k, const Json& v, const std::string& p) {
    if (k == "name")
      Codec<std::string>::Read(out.name, v, ctx, p), hasName = true;
    else if (k == "clip")
      Codec<AssetRef<AnimationClip>>::Read(out.clip, v, ctx, p);
    else if (k == "speed")
      Codec<float>::Read(out.speed, v, ctx, p);
    else if (k == "loop")
      Codec<bool>::Read(out.loop, v, ctx, p), out.loopSet = true;
    else
      return false;
    return true;
  });
  Need(hasName, ctx, ptr, "name", "a state");
}

Json WriteState(const AnimatorState& s, WriteContext& ctx) {
  Json j{{"name", s.name}, {"clip", Codec<AssetRef<AnimationClip>>::Write(s.clip, ctx)}, {"speed", s.speed}};
  // Written only when it was set; otherwise reading the result back would turn an unset loop into
  // an explicit one.
  if (s.loopSet) j["loop"] = s.loop;
  return j;
}

// Both ends are compulsory and the other keys optional. The state names are stored as given: a
// transition is read on its own, with no list of states here to check them against.
void ReadTransition(AnimatorTransition& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  bool hasFrom = false, hasTo = false;
  ReadObject(j, ctx, ptr, "a transition", [&](const std::string& k, const Json& v, const std::string& p) {
    if (k == "from")
      Codec<std::string>::Read(out.from, v, ctx, p), hasFrom = true;
    else if (k == "to")
      Codec<std::string>::Read(out.to, v, ctx, p), hasTo = true;
    else if (k == "conditions")
      Codec<std::vector<AnimatorCondition>>::Read(out.conditions, v, ctx, p);
    else if (k == "hasExitTime")
      Codec<bool>::Read(out.hasExitTime, v, ctx, p);
    else if (k == "exitTime")
      Codec<float>::Read(out.exitTime, v, ctx, p);
    else if (k == "duration")
      Codec<float>::Read(out.duration, v, ctx, p);
    else if (k == "canTransitionToSelf")
      Codec<bool>::Read(out.canTransitionToSelf, v, ctx, p);
    else
      return false;
    return true;
  });
  Need(hasFrom, ctx, ptr, "from", "a transition");
  Need(hasTo, ctx, ptr, "to", "a transition");
}

// Writes all fields, including those the data left out, so defaults become explicit in the output.
Json WriteTransition(const AnimatorTransition& t, WriteContext& ctx) {
  return Json{{"from", t.from},
              {"to", t.to},
              {"conditions", Codec<std::vector<AnimatorCondition>>::Write(t.conditions, ctx)},
              {"hasExitTime", t.hasExitTime},
              {"exitTime", t.exitTime},
              {"duration", t.duration},
              {"canTransitionToSelf", t.canTransitionToSelf}};
}

// The constant exists so that its initialiser registers the codecs during static initialisation;
// its value is not read here. The && chain runs from left to right and stops at the first false,
// so the registrations after that one would not run. A new type of animation data needs its read
// and write pair added to this chain.
const bool kAnimationCodecs [[maybe_unused]] = RegisterCodecOf<AnimationCurve, &ReadCurve, &WriteCurve>() &&
                                               RegisterCodecOf<ClipCurve, &ReadClipCurve, &WriteClipCurve>() &&
                                               RegisterCodecOf<AnimationEvent, &ReadEvent, &WriteEvent>() &&
                                               RegisterCodecOf<AnimatorParameter, &ReadParameter, &WriteParameter>() &&
                                               RegisterCodecOf<AnimatorCondition, &ReadCondition, &WriteCondition>() &&
                                               RegisterCodecOf<AnimatorState, &ReadState, &WriteState>() &&
                                               RegisterCodecOf<AnimatorTransition, &ReadTransition, &WriteTransition>();

}  // namespace
}  // namespace stomp
