// The pages around the levels in a window under Xvfb, kept in the build tree
// (build/screenshots): the title's level picker with seven levels reached, its settings page, the pause
// page of level 11 and level 11 itself, the middle of the curve. Each is checked where its
// page shows what it says.
#include <gtest/gtest.h>
#include <unistd.h>

#include "gui/Png.h"
#include "support/Scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace menu_shots_test {
namespace {

using stomp::test::Scratch;

namespace fs = std::filesystem;
using stomp::test::Png;

fs::path ShotsDir() { return fs::path(STOMP_BIN_DIR).parent_path() / "screenshots"; }

// A profile that has reached level 7, with the music switched off.
std::string Profile() {
  const fs::path dir = fs::path(Scratch()) / "menu_shots_profile";
  fs::create_directories(dir);
  std::ofstream(dir / "progress.txt") << "stomp progress 1\nreached=7\nlast=6\nsound=1\nmusic=0\nvibration=1\n";
  return dir.string();
}

Png Shoot(const std::string& name, const std::string& args, int frames, const std::string& script) {
  fs::create_directories(ShotsDir());
  const std::string file = (ShotsDir() / (name + ".png")).string();
  fs::remove(file);
  std::string input;
  if (!script.empty()) {
    const std::string path = Scratch() + "/menu_shot_" + name + ".json";
    std::ofstream(path) << script;
    input = " --input " + path;
  }
  const std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" " + std::string(STOMP_BIN_DIR) +
                          "/stomp --profile " + Profile() + " --seed 3 --frames " + std::to_string(frames) + " " +
                          args + input + " --screenshot " + file + " > " + Scratch() + "/menu_shot_" + name +
                          ".log 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
  Png p = Png::Load(file);
  EXPECT_TRUE(p.data) << "no PNG at " << file;
  return p;
}

bool Yellow(const unsigned char* px) { return px[0] > 200 && px[1] > 150 && px[2] < 110; }
bool Blue(const unsigned char* px) { return px[2] > 180 && px[2] > px[0] + 80; }
bool Grey(const unsigned char* px) { return std::abs(px[0] - px[2]) < 30 && px[0] > 60 && px[0] < 140; }
bool Green(const unsigned char* px) { return px[1] > 130 && px[1] > px[0] + 50 && px[1] > px[2] + 30; }
bool Navy(const unsigned char* px) { return px[2] > px[0] + 20 && px[0] < 70 && px[2] < 120; }

// Points in the default 540 x 960 window (y from the top) beside the captions: level 1's
// button at (70, 310) on the picker's first page, level 7's and 8's in the next row; the
// settings switches at x 360.
TEST(MenuShots, TitleSettingsPauseAndAMidCurveLevel) {
  // LEVELS below the title's PLAY opens the picker.
  Png title = Shoot("title_reached7", "", 60,
                    R"([{"frame": 30, "pointer": "down", "x": 0.301, "y": 0.104},
                       {"frame": 32, "pointer": "up", "x": 0.301, "y": 0.104}])");
  ASSERT_TRUE(title.data);
  EXPECT_TRUE(Blue(title.At(70, 310))) << "level 1 is reached";
  EXPECT_TRUE(Yellow(title.At(290, 385))) << "level 7 is the next one";
  EXPECT_TRUE(Grey(title.At(400, 385))) << "level 8 is locked";

  // SETTINGS beside LEVELS.
  Png settings = Shoot("settings", "", 60,
                       R"([{"frame": 30, "pointer": "down", "x": 0.699, "y": 0.104},
                          {"frame": 32, "pointer": "up", "x": 0.699, "y": 0.104}])");
  ASSERT_TRUE(settings.data);
  EXPECT_TRUE(Green(settings.At(360, 285))) << "sound on";
  EXPECT_TRUE(Grey(settings.At(360, 370))) << "music off, as saved";
  EXPECT_TRUE(Green(settings.At(360, 455))) << "vibration on";

  // Walk level 11 for a while, let go, then the pause button in the top right corner.
  Png pause = Shoot("pause_level11", "--scene 11", 240,
                    R"([{"frame": 0, "pointer": "down", "x": 0.5, "y": 0.3},
                        {"frame": 150, "pointer": "up", "x": 0.5, "y": 0.3},
                        {"frame": 200, "pointer": "down", "x": 0.917, "y": 0.953},
                        {"frame": 202, "pointer": "up", "x": 0.917, "y": 0.953}])");
  ASSERT_TRUE(pause.data);
  EXPECT_TRUE(Yellow(pause.At(130, 310))) << "RESUME";
  EXPECT_TRUE(Navy(pause.At(60, 650))) << "the page's panel";

  Png level = Shoot("level11", "--scene 11", 150, R"([{"frame": 0, "pointer": "down", "x": 0.5, "y": 0.3}])");
  ASSERT_TRUE(level.data);
  EXPECT_TRUE(Yellow(level.At(100, 115))) << "the progress bar has begun to fill";
}

}  // namespace
}  // namespace menu_shots_test
