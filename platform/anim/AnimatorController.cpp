#include "platform/anim/AnimatorController.h"

#include "platform/data/Reflect.h"

namespace stomp {

STOMP_REGISTER(AnimatorController);

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& r) {
  r.Field("parameters", &AnimatorController::parameters);
  r.Field("states", &AnimatorController::states);
  r.Field("transitions", &AnimatorController::transitions);
  r.Field("defaultState", &AnimatorController::defaultState);
}

int AnimatorController::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  int i = defaultState.empty() ? 0 : FindState(defaultState);
  return i < 0 ? 0 : i;
}

void AnimatorController::OnLoaded(ReadContext& ctx) {
  if (!defaultState.empty() && FindState(defaultState) < 0)
    ctx.Fail("/defaultState", "no state named \"" + defaultState + "\"");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    std::string p = "/transitions/" + std::to_string(i);
    if (t.from != "Any" && FindState(t.from) < 0) ctx.Fail(p + "/from", "no state named \"" + t.from + "\"");
    if (FindState(t.to) < 0) ctx.Fail(p + "/to", "no state named \"" + t.to + "\"");
    for (size_t k = 0; k < t.conditions.size(); ++k)
      if (FindParameter(t.conditions[k].parameter) < 0)
        ctx.Fail(p + "/conditions/" + std::to_string(k) + "/parameter",
                 "no parameter named \"" + t.conditions[k].parameter + "\"");
  }
}

// [SECTION] level data

namespace {
// Reads an object's keys through `fn(key, value, pointer)`, which returns false for unknown keys.
template <class Fn>
void ReadObject(const Json& j, ReadContext& ctx, const std::string& ptr, const char* what, Fn&& fn) {
  if (!j.is_object()) ctx.Expected(ptr, std::string("an object (") + what + ")", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string p = ptr + "/" + it.key();
    if (!fn(it.key(), *it, p)) ctx.Fail(p, "unknown field '" + it.key() + "' of " + what);
  }
}
void Need(bool has, ReadContext& ctx, const std::string& ptr, const char* key, const char* what) {
  if (!has) ctx.Fail(ptr, std::string(what) + " needs \"" + key + "\"");
}
}  // namespace

void Codec<AnimatorParameter>::Read(AnimatorParameter& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  bool hasName = false;
  ReadObject(j, ctx, ptr, "a parameter", [&](const std::string& k, const Json& v, const std::string& p) {
    if (k == "name")
      Codec<std::string>::Read(out.name, v, ctx, p), hasName = true;
    else if (k == "type")
      Codec<AnimatorParameterType>::Read(out.type, v, ctx, p);
    else if (k == "default") {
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

Json Codec<AnimatorParameter>::Write(const AnimatorParameter& p, WriteContext& ctx) {
  return Json{
      {"name", p.name}, {"type", Codec<AnimatorParameterType>::Write(p.type, ctx)}, {"default", p.defaultValue}};
}

void Codec<AnimatorCondition>::Read(AnimatorCondition& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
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

Json Codec<AnimatorCondition>::Write(const AnimatorCondition& c, WriteContext& ctx) {
  return Json{{"mode", Codec<AnimatorConditionMode>::Write(c.mode, ctx)},
              {"parameter", c.parameter},
              {"threshold", c.threshold}};
}

void Codec<AnimatorState>::Read(AnimatorState& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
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

Json Codec<AnimatorState>::Write(const AnimatorState& s, WriteContext& ctx) {
  Json j{{"name", s.name}, {"clip", Codec<AssetRef<AnimationClip>>::Write(s.clip, ctx)}, {"speed", s.speed}};
  if (s.loopSet) j["loop"] = s.loop;
  return j;
}

void Codec<AnimatorTransition>::Read(AnimatorTransition& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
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

Json Codec<AnimatorTransition>::Write(const AnimatorTransition& t, WriteContext& ctx) {
  return Json{{"from", t.from},
              {"to", t.to},
              {"conditions", Codec<std::vector<AnimatorCondition>>::Write(t.conditions, ctx)},
              {"hasExitTime", t.hasExitTime},
              {"exitTime", t.exitTime},
              {"duration", t.duration},
              {"canTransitionToSelf", t.canTransitionToSelf}};
}

}  // namespace stomp
