// GlobalData: the data asset for the game's global settings; it declares no fields yet.
#pragma once

#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class GlobalData : public Asset {
 public:
  static void Reflect(TypeBuilder<GlobalData>& r);
};

}  // namespace stomp
