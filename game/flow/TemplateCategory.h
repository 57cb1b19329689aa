// TemplateCategory: the data asset for the game's catalogue of templates; it declares no
// fields yet.
#pragma once

#include "platform/data/Asset.h"
#include "platform/data/ReflectFwd.h"

namespace stomp {

class TemplateCategory : public Asset {
 public:
  static void Reflect(TypeBuilder<TemplateCategory>& r);
};

}  // namespace stomp
