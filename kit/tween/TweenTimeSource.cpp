#include "kit/tween/TweenTimeSource.h"

#include "platform/core/Log.h"
#include "platform/data/Reflect.h"

namespace stomp {
namespace {

// The current value of a float field of a live component; 0 (with a warning) once the
// component is gone, so a move still runs (and completes at once) instead of hanging.
float ReadFloatField(const Ref<Component>& target, const std::string& field) {
  Component* c = target.get();
  const TypeInfo* type = c ? TypeRegistry::Get().Of(*c) : nullptr;
  const FieldInfo* f = type ? type->FindField(field) : nullptr;
  if (!f) {
    Log::Warning("tween: the duration source '" + field + "' is gone; using 0 s");
    return 0.0f;
  }
  WriteContext ctx;
  Json v = f->write(*c, ctx);
  return v.is_number() ? v.get<float>() : 0.0f;
}

}  // namespace

void Codec<TweenTimeSource>::Read(TweenTimeSource& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  out = TweenTimeSource{};
  if (j.is_null()) return;
  if (!j.is_object() || !j.contains("field") || !j["field"].is_string())
    ctx.Expected(ptr, "null or {\"ref\": \"id\", \"component\": \"Type\", \"field\": \"name\"}", j);
  Json refPart = j;
  refPart.erase("field");
  RefSpec where = ParseRefSpec(refPart, ctx, ptr);
  std::string field = j["field"].get<std::string>();
  ctx.Defer([&out, where, field, &ctx, ptr] {
    GameObject* g = ResolveRefObject(where, ctx, ptr);
    auto any = [](Component* c) { return c != nullptr; };
    Component* c = ResolveRefComponent(*g, where, ctx, ptr, any, "a component");
    const TypeInfo* type = c ? TypeRegistry::Get().Of(*c) : nullptr;
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (!f) ctx.Fail(ptr + "/field", "no field '" + field + "' on the referenced component");
    out.target = Ref<Component>(c);
    out.field = field;
    out.fn = [target = out.target, field] { return ReadFloatField(target, field); };
  });
}

// A source set by code cannot be written down; it is left out (null).
Json Codec<TweenTimeSource>::Write(const TweenTimeSource& s, WriteContext& ctx) {
  if (!s.target || s.field.empty()) return nullptr;
  Json r = WriteObjectRef(s.target.get(), ctx);
  r["field"] = s.field;
  return r;
}

void Copier<TweenTimeSource>::Copy(TweenTimeSource& dst, const TweenTimeSource& src, const CopyContext& ctx) {
  dst = TweenTimeSource{};
  if (!src.target || src.field.empty()) return;
  auto* c = static_cast<Component*>(ctx.Map(src.target.get()));
  if (!c) return;
  dst.target = Ref<Component>(c);
  dst.field = src.field;
  dst.fn = [target = dst.target, field = dst.field] { return ReadFloatField(target, field); };
}

}  // namespace stomp
