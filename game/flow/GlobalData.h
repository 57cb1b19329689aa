// GlobalData: the data asset for the game's global settings; it declares no fields yet.
#pragma once

#include "platform/data/Asset.h"
#include "platform/data/ReflectFwd.h"

namespace stomp {

class GlobalData : public Asset {
 public:
  static void Reflect(TypeBuilder<GlobalData>& r);
};

}  // namespace stomp
