// TemplateCategory: the data asset for the game's catalogue of templates; it declares no
// fields yet.
#pragma once

#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class TemplateCategory : public Asset {
 public:
  static void Reflect(TypeBuilder<TemplateCategory>& r);
};

}  // namespace stomp
