// A profile folder of the test's own, installed as the game's storage for as long as the
// object lives, with the saved record read as at start-up; the record as saved, and a
// record written as another run (or an older version) would have left it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/flow/Progress.h"
#include "platform/services/Storage.h"
#include "support/Scratch.h"

namespace stomp::test {

class ProfileFolder {
 public:
  explicit ProfileFolder(const std::string& name) : folder_(std::filesystem::path(Scratch()) / name) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Storage::Install(std::make_unique<FolderStorage>(folder_.string()));
    Progress::Load();
  }
  ~ProfileFolder() {
    Storage::Install(nullptr);
    Progress::Load();
  }
  ProfileFolder(const ProfileFolder&) = delete;
  ProfileFolder& operator=(const ProfileFolder&) = delete;

  std::string Record() const {
    std::ifstream in(folder_ / Progress::kRecord);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Save(const std::string& record) const { std::ofstream(folder_ / Progress::kRecord) << record; }

 private:
  std::filesystem::path folder_;
};

}  // namespace stomp::test
