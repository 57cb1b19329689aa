// TweenTimeSource: an external source of a move's duration (the ExternalTimeDelegate of
// the tween components). Empty unless code sets `fn`, or level data names a float field of
// a component: {"ref": "id", "component": "Type", "field": "name"}; the source then returns
// that field's value at the moment a move starts. Null in level data leaves it empty.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/scene/Kind.h"

namespace stomp {

struct TweenTimeSource {
  std::function<float()> fn;
  // Set by level data (kept so a clone or a dump can say where the value comes from).
  Ref<Component> target;
  std::string field;

  explicit operator bool() const { return static_cast<bool>(fn); }
  float operator()() const { return fn ? fn() : 0.0f; }
  TweenTimeSource& operator=(std::function<float()> f) {
    fn = std::move(f);
    target.reset();
    field.clear();
    return *this;
  }
};

template <>
struct KindOf<TweenTimeSource> {
  static const DataKind& Get();
};

// A clone reads the same field of the copied target; a source set by code is not copied.
template <>
struct Copier<TweenTimeSource> {
  static void Copy(TweenTimeSource& dst, const TweenTimeSource& src, const CopyContext& ctx);
};

}  // namespace stomp
