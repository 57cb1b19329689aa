// bake_sounds DATA_DIR OUT_DIR: synthesises every synthesiser clip of a project once, at
// build time, into the folder of samples the runner reads (SoundCache), so that a run
// starts without synthesising. The folder is emptied first: it holds only what the data
// describes now. Exit 3 on bad data, 2 on a bad command line or a write that fails.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/data/Json.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  using namespace stomp;
  if (argc != 3) {
    std::cerr << "usage: bake_sounds DATA_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path data = argv[1], out = argv[2];
  std::error_code ec;
  fs::create_directories(out, ec);
  for (const auto& e : fs::directory_iterator(out, ec))
    if (e.path().extension() == ".f32" || e.path().extension() == ".tmp") fs::remove(e.path(), ec);
  // The folder is set after emptying it: every clip below is synthesised afresh.
  SoundCache::SetFolder(out.string());
  Log::SetEcho(true, LogLevel::Warning);
  int baked = 0;
  try {
    Content content(data.string());
    for (const auto& e : fs::recursive_directory_iterator(data, ec)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      const Json doc = Json::parse(in, nullptr, false);
      if (!doc.is_object() || doc.value("type", "") != "AudioClip" || !doc.contains("voices")) continue;
      const std::string rel = fs::relative(e.path(), data).generic_string();
      auto clip = std::dynamic_pointer_cast<AudioClip>(content.LoadAsset(rel, nullptr));
      if (!clip || !clip->LoadAudioData()) continue;
      std::string error;
      if (!SoundCache::Write(SoundCache::KeyOf(*clip), clip->data(), error)) {
        std::cerr << "bake_sounds: " << rel << ": " << error << "\n";
        return 2;
      }
      ++baked;
    }
  } catch (const DataError& e) {
    std::cerr << "bake_sounds: bad data: " << e.what() << "\n";
    return 3;
  }
  std::ofstream(out / "baked.txt") << baked << " clips\n";
  std::cout << "bake_sounds: " << baked << " clips into " << out.string() << "\n";
  return 0;
}
