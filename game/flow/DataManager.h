// DataManager: the data service object (named resource "SYS Data Manager"), giving access
// to the game's global data assets.
#pragma once

#include "game/flow/GlobalData.h"
#include "game/flow/TemplateCategory.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class DataManager : public Component {
 public:
  AssetRef<stomp::TemplateCategory> templateCategory;
  AssetRef<stomp::GlobalData> globalData;

  // The resource the service's object is made from.
  static constexpr const char* kResource = "SYS Data Manager";
  static DataManager* Instance();
  // Instance()'s fields (empty when the service cannot be made). The asset types are spelt
  // stomp:: here because these accessors share their names.
  static AssetRef<stomp::TemplateCategory> TemplateCategory();
  static AssetRef<stomp::GlobalData> GlobalData();
  static void Reflect(TypeBuilder<DataManager>& r);

 private:
  static thread_local Ref<DataManager> instance;
};

}  // namespace stomp
