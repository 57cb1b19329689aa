#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/data/Reflect.h"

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
constexpr std::pair<const char*, AnimatedProperty> kProperties[] = {
    {"localPosition.x", AnimatedProperty::PositionX}, {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ}, {"localEulerAngles.x", AnimatedProperty::EulerX},
    {"localEulerAngles.y", AnimatedProperty::EulerY}, {"localEulerAngles.z", AnimatedProperty::EulerZ},
    {"localScale.x", AnimatedProperty::ScaleX},       {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ}};

bool IsPosition(AnimatedProperty p) { return p <= AnimatedProperty::PositionZ; }
}  // namespace

bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out) {
  for (const auto& [n, p] : kProperties)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

const char* AnimatedPropertyName(AnimatedProperty p) {
  for (const auto& [n, v] : kProperties)
    if (v == p) return n;
  return "?";
}

// [SECTION] clip

bool AnimationClip::hasRootMotion() const {
  for (const ClipCurve& c : curves)
    if (c.path.empty() && IsPosition(c.property)) return true;
  return false;
}

Vector3 AnimationClip::RootPosition(float t) const {
  Vector3 p;
  for (const ClipCurve& c : curves)
    if (c.path.empty() && IsPosition(c.property))
      p[static_cast<int>(c.property) - static_cast<int>(AnimatedProperty::PositionX)] = c.curve.Evaluate(t);
  return p;
}

void AnimationClip::Prepare() {
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  if (length > 0) return;
  for (const ClipCurve& c : curves) length = std::max(length, c.curve.lastTime());
  for (const AnimationEvent& e : events) length = std::max(length, e.time);
}

void AnimationClip::OnLoaded(ReadContext& ctx) {
  if (length < 0) ctx.Fail("/length", "a clip length cannot be negative");
  Prepare();
}

// [SECTION] level data

void Codec<ClipCurve>::Read(ClipCurve& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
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
  if (!hasProperty) ctx.Fail(ptr, "a curve binding needs a \"property\"");
  if (!hasCurve) ctx.Fail(ptr, "a curve binding needs a \"curve\"");
}

Json Codec<ClipCurve>::Write(const ClipCurve& c, WriteContext& ctx) {
  return Json{{"path", c.path},
              {"property", AnimatedPropertyName(c.property)},
              {"curve", Codec<AnimationCurve>::Write(c.curve, ctx)}};
}

void Codec<AnimationEvent>::Read(AnimationEvent& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Expected(ptr, "an event {\"time\", \"functionName\", \"argument\"}", j);
  bool hasName = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string p = ptr + "/" + it.key();
    if (it.key() == "time") {
      Codec<float>::Read(out.time, *it, ctx, p);
    } else if (it.key() == "functionName") {
      Codec<std::string>::Read(out.functionName, *it, ctx, p);
      hasName = !out.functionName.empty();
    } else if (it.key() == "argument") {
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

Json Codec<AnimationEvent>::Write(const AnimationEvent& e, WriteContext&) {
  Json j{{"time", e.time}, {"functionName", e.functionName}};
  if (auto* i = std::get_if<int>(&e.argument)) j["argument"] = *i;
  if (auto* f = std::get_if<float>(&e.argument)) j["argument"] = *f;
  if (auto* s = std::get_if<std::string>(&e.argument)) j["argument"] = *s;
  return j;
}

}  // namespace stomp
