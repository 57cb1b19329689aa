// The layer check over small trees of its own: a circle between modules is found when it
// runs through a module's subfolder (a browser back end, say) as when it does not, and an
// upward include is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/Shell.h"

namespace stomp {
namespace layer_check_test {
namespace {

namespace fs = std::filesystem;

struct File {
  const char* path;
  const char* text;
};

// Runs tools/check_layers.py over a tree holding only `files`.
test::RunResult CheckTree(const std::vector<File>& files, const test::TempDir& tmp) {
  fs::create_directories(tmp.path() / "tools");
  fs::copy_file(fs::path(test::RepoDir()) / "tools" / "check_layers.py", tmp.path() / "tools" / "check_layers.py");
  for (const File& f : files) test::WriteFile(tmp.path() / f.path, f.text);
  return test::RunCommand("cd '" + tmp.path().string() + "' && python3 tools/check_layers.py --no-format");
}

TEST(LayerCheck, FindsCirclesThroughSubfoldersAndUpwardIncludes) {
  struct Case {
    const char* name;
    std::vector<File> files;
    int code;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"a circle through a subfolder",
       {{"platform/audio/Clip.cpp", "#include \"platform/data/Read.h\"\n"},
        {"platform/data/Read.h", "#pragma once\n"},
        {"platform/data/codecs/Audio.cpp", "#include \"platform/audio/Clip.h\"\n"},
        {"platform/audio/Clip.h", "#pragma once\n"}},
       1,
       {"module cycle: platform/audio, platform/data", "platform/data/codecs/Audio.cpp:1"}},
      {"a circle between two modules",
       {{"platform/a/A.h", "#include \"platform/b/B.h\"\n"}, {"platform/b/B.h", "#include \"platform/a/A.h\"\n"}},
       1,
       {"module cycle: platform/a, platform/b"}},
      {"a subfolder including its own module",
       {{"platform/input/Input.h", "#pragma once\n"},
        {"platform/input/web/Html.cpp", "#include \"platform/input/Input.h\"\n"},
        {"platform/render/Draw.cpp", "#include \"platform/input/Input.h\"\n"},
        {"app/Main.cpp", "#include \"app/web/Page.h\"\n"},
        {"app/web/Page.h", "#include \"app/Main.h\"\n"},
        {"app/Main.h", "#pragma once\n"}},
       0,
       {"layering and formatting clean"}},
      {"an upward include",
       {{"platform/core/Log.h", "#include \"game/flow/Game.h\"\n"}, {"game/flow/Game.h", "#pragma once\n"}},
       1,
       {"platform/core/Log.h:1: upward include of game/flow/Game.h (platform -> game)"}},
  };
  for (const Case& c : cases) {
    test::TempDir tmp;
    auto run = CheckTree(c.files, tmp);
    EXPECT_EQ(run.code, c.code) << c.name << "\n" << run.out;
    for (const std::string& s : c.said)
      EXPECT_NE(run.out.find(s), std::string::npos) << c.name << ": " << s << "\n" << run.out;
  }
}

}  // namespace
}  // namespace layer_check_test
}  // namespace stomp
