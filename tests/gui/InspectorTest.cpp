// Window tools end to end, under Xvfb: the F1 inspector over level 1 and live reload of a
// material while the level runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/Png.h"
#include "platform/data/Json.h"
#include "support/Scratch.h"
#include "tools/Shell.h"

namespace stomp {
namespace inspector_test {
namespace {

namespace fs = std::filesystem;
using test::Png;

struct WindowRun {
  int code = -1;
  std::string out;
  Json dump;
  Png shot;
};

// Level 1 in a 540 x 960 window for `frames` fixed frames.
WindowRun RunWindow(const std::string& tag, const std::string& extra, int frames = 40) {
  const std::string base = test::Scratch() + "/window_tools_" + tag;
  std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" ";
  cmd += STOMP_BIN_DIR;
  cmd += "/stomp --scene 1 --size 540x960 --frames " + std::to_string(frames);
  cmd += extra;
  cmd += " --dump " + base + ".json --screenshot " + base + ".png";
  WindowRun r;
  auto run = test::RunCommand(cmd);
  r.code = run.code;
  r.out = run.out;
  r.dump = Json::parse(test::ReadFile(base + ".json"), nullptr, false);
  r.shot = Png::Load(base + ".png");
  return r;
}

std::string Script(const std::string& name, const std::string& text) {
  const std::string file = test::Scratch() + "/window_tools_" + name + ".json";
  test::WriteFile(file, text);
  return file;
}

// A dump as two window runs can share it: a sound's play position follows the sound
// device, which plays in real time; without `ids`, also without instance ids (checking an
// edit builds and drops objects, which takes ids).
Json Comparable(Json j, bool ids = true) {
  if (j.is_object()) {
    j.erase("timeSamples");
    if (!ids) j.erase("id"), j.erase("parent");
  }
  if (j.is_object() || j.is_array())
    for (auto& v : j) v = Comparable(v, ids);
  return j;
}

int CountPixels(const Png& p, int x0, int y0, int x1, int y1, bool (*match)(const unsigned char*)) {
  int n = 0;
  for (int y = y0; y < y1 && y < p.h; ++y)
    for (int x = x0; x < x1 && x < p.w; ++x) n += match(p.At(x, y)) ? 1 : 0;
  return n;
}

TEST(Inspector, ShowsTheHierarchyAndThePickedObjectsFieldsAndLeavesTheGameAlone) {
  // F1, then a click on the street right of the panel (the follow camera keeps the giant at
  // the lower left, under the panel): the ray cast picks the ground's collider.
  std::string input = Script("inspect_input", R"([
      {"frame": 5, "key": "F1", "state": "down"}, {"frame": 6, "key": "F1", "state": "up"},
      {"frame": 12, "pointer": "down", "x": 0.56, "y": 0.4}, {"frame": 13, "pointer": "up", "x": 0.56, "y": 0.4}])");
  WindowRun open = RunWindow("inspect", " --input " + input);
  WindowRun plain = RunWindow("plain", "");
  ASSERT_EQ(open.code, 0) << open.out;
  ASSERT_EQ(plain.code, 0) << plain.out;
  EXPECT_NE(open.out.find("inspector: selected Ground/GroundCollider"), std::string::npos) << open.out;
  // The overlay only looks: the game's state is the state of a run without it.
  ASSERT_TRUE(open.dump.is_object() && plain.dump.is_object());
  EXPECT_TRUE(Comparable(open.dump) == Comparable(plain.dump));
  // The panel is drawn over the left half: dark backing, light text, the picked row's highlight.
  ASSERT_TRUE(open.shot.data && plain.shot.data);
  auto dark = [](const unsigned char* c) { return c[0] < 60 && c[1] < 60 && c[2] < 70; };
  auto light = [](const unsigned char* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
  auto picked = [](const unsigned char* c) { return c[0] < 110 && c[1] > 80 && c[1] < 150 && c[2] > 170; };
  EXPECT_GT(CountPixels(open.shot, 0, 40, 270, 900, dark), CountPixels(plain.shot, 0, 40, 270, 900, dark) + 30000);
  EXPECT_GT(CountPixels(open.shot, 0, 40, 270, 900, light), 800);
  EXPECT_GT(CountPixels(open.shot, 0, 40, 270, 480, picked), 1000);
}

TEST(LiveReload, AChangedMaterialShowsAfterTheReloadAndABrokenOneKeepsTheLastGoodState) {
  test::TempDir good, bad;
  for (const auto* dir : {&good, &bad}) fs::copy(STOMP_DATA_DIR, dir->path(), fs::copy_options::recursive);
  std::string goodEdit = Script("edit_good", R"([{"frame": 10, "path": "materials/asphalt.json",
      "text": "{\"type\": \"Material\", \"shader\": \"Lit\", \"color\": \"#ff00ff\"}"}])");
  std::string badEdit = Script("edit_bad", R"([{"frame": 10, "path": "materials/asphalt.json",
      "text": "{\"type\": \"Material\", \"shader\": \"Lit\", \"color\": \"#12\"}"}])");

  WindowRun changed = RunWindow("reload_good", " --data " + good.path().string() + " --edits " + goodEdit, 30);
  ASSERT_EQ(changed.code, 0) << changed.out;
  const Json& section = changed.dump["liveReload"];
  EXPECT_EQ(section["reloads"], 1) << section;
  EXPECT_EQ(section["assets"]["materials/asphalt.json"]["color"], Json::array({1.0, 0.0, 1.0, 1.0})) << section;
  bool logged = false;
  for (const Json& l : changed.dump["log"])
    logged = logged || l["text"].get<std::string>().find("live reload: materials/asphalt.json changed") == 0;
  EXPECT_TRUE(logged) << changed.dump["log"];
  auto magenta = [](const unsigned char* c) { return c[0] > 120 && c[1] < 60 && c[2] > 120; };
  EXPECT_GT(CountPixels(changed.shot, 0, 0, 540, 960, magenta), 2000) << "the street is drawn in the new colour";

  // The same data without the edit first (the edit stays on disk).
  WindowRun untouched = RunWindow("reload_none", " --data " + bad.path().string(), 30);
  WindowRun broken = RunWindow("reload_bad", " --data " + bad.path().string() + " --edits " + badEdit, 30);
  ASSERT_EQ(broken.code, 0) << broken.out;
  EXPECT_EQ(broken.dump["liveReload"]["reloads"], 0);
  EXPECT_NE(
      broken.dump["liveReload"]["error"].get<std::string>().find("materials/asphalt.json: /color: expected a colour"),
      std::string::npos)
      << broken.dump["liveReload"];
  EXPECT_TRUE(Comparable(broken.dump["objects"], false) == Comparable(untouched.dump["objects"], false))
      << "the scene runs on with the last good data";
  EXPECT_EQ(broken.dump["frame"], untouched.dump["frame"]);
  auto red = [](const unsigned char* c) { return c[0] > 150 && c[1] < 60 && c[2] < 60; };
  EXPECT_GT(CountPixels(broken.shot, 0, 0, 540, 40, red), 5000) << "the error shows across the top";
  EXPECT_LT(CountPixels(untouched.shot, 0, 0, 540, 40, red), 500);
}

// A folder entry the check cannot follow appearing while the game runs is an error shown
// like a bad file's; the game keeps its last good data.
TEST(LiveReload, ALinkThatLoopsAppearingInTheDataFolderKeepsTheLastGoodState) {
  test::TempDir data;
  fs::copy(STOMP_DATA_DIR, data.path(), fs::copy_options::recursive);
  std::string loop = Script("edit_loop", R"([{"frame": 10, "path": "loop", "link": "loop"},
      {"frame": 20, "path": "templates/loop.json", "link": "loop.json"}])");
  WindowRun untouched = RunWindow("loop_none", " --data " + data.path().string(), 30);
  WindowRun looped = RunWindow("loop", " --data " + data.path().string() + " --edits " + loop, 30);
  ASSERT_EQ(looped.code, 0) << looped.out;
  EXPECT_EQ(looped.dump["liveReload"]["reloads"], 0);
  EXPECT_NE(looped.dump["liveReload"]["error"].get<std::string>().find(
                ": /: cannot be read (Too many levels of symbolic links)"),
            std::string::npos)
      << looped.dump["liveReload"];
  EXPECT_EQ(looped.dump["frame"], untouched.dump["frame"]);
  EXPECT_TRUE(Comparable(looped.dump["objects"], false) == Comparable(untouched.dump["objects"], false))
      << "the scene runs on with the last good data";
}

// Each reload lets go of what the project before compiled: after six reloads the engine
// keeps as many prototype objects as after one.
TEST(LiveReload, WhatAReloadReplacesIsFreed) {
  test::TempDir data;
  fs::copy(STOMP_DATA_DIR, data.path(), fs::copy_options::recursive);
  Json edits = Json::array();
  for (int i = 0; i < 6; ++i) {
    const std::string colour = i % 2 ? "#ff00ff" : "#00ffff";
    edits.push_back({{"frame", 10 + 10 * i},
                     {"path", "materials/asphalt.json"},
                     {"text", "{\"type\": \"Material\", \"shader\": \"Lit\", \"color\": \"" + colour + "\"}"}});
  }
  std::string once = Script("edit_once", Json::array({edits[0]}).dump());
  std::string six = Script("edit_six", edits.dump());
  WindowRun one = RunWindow("reload_once", " --data " + data.path().string() + " --edits " + once, 75);
  WindowRun many = RunWindow("reload_six", " --data " + data.path().string() + " --edits " + six, 75);
  ASSERT_EQ(one.code, 0) << one.out;
  ASSERT_EQ(many.code, 0) << many.out;
  EXPECT_EQ(one.dump["liveReload"]["reloads"], 1);
  EXPECT_EQ(many.dump["liveReload"]["reloads"], 6);
  EXPECT_EQ(many.dump["liveReload"]["prototypes"], one.dump["liveReload"]["prototypes"]);
  EXPECT_GT(one.dump["liveReload"]["prototypes"].get<int>(), 0);
}

}  // namespace
}  // namespace inspector_test
}  // namespace stomp
