// The desktop's player storage: a folder in the user's data folder.
#include "platform/services/Storage.h"

namespace stomp {

std::unique_ptr<Storage> Storage::ForUser(const std::string& app, std::string& why) {
  std::string dir = FolderStorage::UserDataFolder(app);
  if (dir.empty()) {
    why = "neither XDG_DATA_HOME (an absolute path) nor HOME is set";
    return nullptr;
  }
  return std::make_unique<FolderStorage>(dir);
}

}  // namespace stomp
