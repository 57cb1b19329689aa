// UIHudArea: a full-canvas element that spawns floating numbers ("+ " and the points) over
// world points; the spawned items become its children and destroy themselves.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Template.h"

namespace stomp {

class UIHudArea : public Component {
 public:
  enum class Type { AddPoint = 0 };
  struct TemplateInfo {
    Type type = Type::AddPoint;
    Prefab itemTemplate;  // carries a UIHudItem; may be empty
    static void Reflect(StructBuilder<TemplateInfo>& b);
  };

  std::vector<TemplateInfo> templateInfos;

  // `worldPos` is the world point (x, y, 0). Nothing is spawned for a type without a
  // template, or when the template lacks a UIHudItem (logged).
  void Add(int value, Vector2 worldPos, Type type);

  static void Reflect(TypeBuilder<UIHudArea>& r);
};

template <>
struct EnumNames<UIHudArea::Type> {
  static constexpr std::pair<const char*, UIHudArea::Type> values[] = {{"AddPoint", UIHudArea::Type::AddPoint}};
};

}  // namespace stomp
