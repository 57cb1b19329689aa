#include "kit/tween/TweenTimeSource.h"

#include "platform/core/Log.h"
#include "platform/scene/Reflect.h"

namespace stomp {
namespace {

// The current value of a number field of a live component; 0 (with a warning) once the
// component is gone, so a move still runs (and completes at once) instead of hanging.
float ReadFloatField(const Ref<Component>& target, const std::string& field) {
  Component* c = target.get();
  const TypeInfo* type = c ? TypeRegistry::Get().Of(*c) : nullptr;
  const FieldInfo* f = type ? type->FindField(field) : nullptr;
  if (!f) {
    Log::Warning("tween: the duration source '" + field + "' is gone; using 0 s");
    return 0.0f;
  }
  double v = 0;
  return NumberFieldValue(*f, *c, v) ? static_cast<float>(v) : 0.0f;
}

void SetSource(TweenTimeSource& s, Component* c, const std::string& field) {
  s = TweenTimeSource{};
  if (!c || field.empty()) return;
  s.target = Ref<Component>(c);
  s.field = field;
  s.fn = [target = s.target, field] { return ReadFloatField(target, field); };
}

}  // namespace

const DataKind& KindOf<TweenTimeSource>::Get() {
  static const DataKind k = [] {
    DataKind d = DataKind::Of(DataKind::Tag::FieldRef);
    d.target = typeid(Component);
    d.setFieldRef = [](void* p, Component* c, const std::string& field) {
      SetSource(*static_cast<TweenTimeSource*>(p), c, field);
    };
    d.getFieldRef = [](const void* p, std::string& field) -> Component* {
      const auto& s = *static_cast<const TweenTimeSource*>(p);
      field = s.field;
      return s.target.get();
    };
    return d;
  }();
  return k;
}

void Copier<TweenTimeSource>::Copy(TweenTimeSource& dst, const TweenTimeSource& src, const CopyContext& ctx) {
  dst = TweenTimeSource{};
  if (!src.target || src.field.empty()) return;
  SetSource(dst, static_cast<Component*>(ctx.Map(src.target.get())), src.field);
}

}  // namespace stomp
