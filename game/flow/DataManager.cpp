/*
 * Reaches the data service's two assets through a handle that ServiceInstance resolves from the
 * resource name.
 */
#include "game/flow/DataManager.h"

#include "platform/scene/Reflect.h"
#include "platform/scene/ServiceObject.h"

namespace stomp {

thread_local Ref<DataManager> DataManager::instance;

STOMP_REGISTER(DataManager);
void DataManager::Reflect(TypeBuilder<DataManager>& r) {
  r.ServiceResource(kResource);
  r.Field("templateCategory", &DataManager::templateCategory);
  r.Field("globalData", &DataManager::globalData);
}

DataManager* DataManager::Instance() { return ServiceInstance(instance, kResource); }

// Goes through Instance() on each call, so callers need no set-up step first, but they must test
// the reference they get.
AssetRef<stomp::TemplateCategory> DataManager::TemplateCategory() {
  DataManager* m = Instance();
  return m ? m->templateCategory : nullptr;
}

AssetRef<stomp::GlobalData> DataManager::GlobalData() {
  DataManager* m = Instance();
  return m ? m->globalData : nullptr;
}

}  // namespace stomp
