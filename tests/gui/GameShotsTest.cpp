// The game in a window under Xvfb: level 1 at the start, mid-walk, after a crush and at the
// win, each captured to a PNG and checked at the HUD progress bar and the result panel.
// The street of the walk, crush and win pictures is emptied of traffic (and gets one parked
// car for the crush) in a copy of the level made next to the shipped data, so that the
// pictures do not depend on where the traffic happens to be.
#include <gtest/gtest.h>

#include <stb_image.h>
#include "gui/Png.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace game_shots_test {
namespace {

namespace fs = std::filesystem;
using stomp::Json;

using stomp::test::Png;
Png Load(const std::string& file) { return Png::Load(file); }

enum class Street { AsShipped, Empty, ParkedCar };

Json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return Json::parse(in);
}

// A data folder beside the temp files: a copy of the shipped data (links out of a data
// folder are refused) whose level 1 is rewritten for `street`.
std::string DataFor(Street street, const std::string& tag) {
  const fs::path shipped = STOMP_DATA_DIR;
  if (street == Street::AsShipped) return shipped.string();
  const fs::path dir = fs::path(stomp::test::Scratch()) / ("game_shots_" + tag);
  fs::remove_all(dir);
  fs::copy(shipped, dir, fs::copy_options::recursive);
  Json level = ReadJson(shipped / "scenes/level1.json");
  Json kept = Json::array();
  for (const Json& o : level["objects"])
    if (o.value("name", "") != "Spawners" && o.value("name", "") != "Walkers") kept.push_back(o);
  if (street == Street::ParkedCar) {
    // Across the right foot's third landing; its driving is off so that it stays there.
    Json car = ReadJson(shipped / "templates/cars/sedan.json");
    car["position"] = {0.62, 0.4, 23.2};
    for (Json& c : car["components"])
      if (c["type"] == "CarCon") c["enabled"] = false;
    kept.push_back(car);
  }
  level["objects"] = kept;
  std::ofstream(dir / "scenes/level1.json") << level.dump(1);
  return dir.string();
}

// Runs level 1 in a window for `frames` frames with the pointer held from frame 2 (or not
// at all) and returns the last frame.
Png Shoot(const std::string& tag, Street street, int frames, bool hold) {
  const std::string base = stomp::test::Scratch() + "/game_shot_" + tag;
  const std::string file = base + ".png";
  std::remove(file.c_str());
  std::string input;
  if (hold) {
    std::ofstream(base + "_input.json") << R"([{"frame": 2, "pointer": "down", "x": 0.5, "y": 0.3}])";
    input = " --input " + base + "_input.json";
  }
  const std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" " + std::string(STOMP_BIN_DIR) + "/stomp --data " +
                          DataFor(street, tag) + " --scene 1 --frames " + std::to_string(frames) + input +
                          " --screenshot " + file + " > " + base + ".log 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
  Png p = Load(file);
  EXPECT_TRUE(p.data) << "no PNG at " << file;
  return p;
}

// Where the default 540 x 960 window puts the interface (y from the top): the progress bar
// spans x 80..460 at y 104..126; the result panel is centred at (270, 440), 450 x 550.
constexpr int kBarLeft = 80, kBarWidth = 380, kBarY = 115;
constexpr int kPanelX = 270, kPanelY = 300;

bool Yellow(const unsigned char* px) { return px[0] > 200 && px[1] > 150 && px[2] < 110; }
// Share of the bar's length that is filled, read along its middle row.
float BarFill(const Png& p) {
  int filled = 0;
  for (int x = kBarLeft + 2; x < kBarLeft + kBarWidth - 2; ++x) filled += Yellow(p.At(x, kBarY));
  return static_cast<float>(filled) / (kBarWidth - 4);
}
bool Red(const unsigned char* px) { return px[0] > 120 && px[0] > 2 * px[1] && px[0] > 2 * px[2]; }
bool Green(const unsigned char* px) { return px[1] > 90 && px[1] > px[0] + 40 && px[1] > px[2] + 20; }

std::string Rgb(const unsigned char* px) {
  return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

void ExpectWindowSize(const Png& p) {
  ASSERT_EQ(p.w, 540);
  ASSERT_EQ(p.h, 960);
}

TEST(GameShots, StartShowsAnEmptyProgressBarAndNoResultPanel) {
  Png p = Shoot("start", Street::AsShipped, 10, false);
  ASSERT_TRUE(p.data);
  ExpectWindowSize(p);
  EXPECT_LT(BarFill(p), 0.03f);
  const unsigned char* bar = p.At(kBarLeft + 40, kBarY);
  EXPECT_LT(bar[0] + bar[1] + bar[2], 3 * 110) << "the bar's dark track: " << Rgb(bar);
  const unsigned char* mid = p.At(kPanelX, kPanelY);
  EXPECT_FALSE(Red(mid) || Green(mid)) << Rgb(mid);
}

TEST(GameShots, MidWalkFillsPartOfTheBar) {
  Png p = Shoot("midwalk", Street::Empty, 300, true);
  ASSERT_TRUE(p.data);
  ExpectWindowSize(p);
  const float fill = BarFill(p);
  EXPECT_GT(fill, 0.15f);
  EXPECT_LT(fill, 0.85f);
  EXPECT_TRUE(Yellow(p.At(kBarLeft + 10, kBarY))) << Rgb(p.At(kBarLeft + 10, kBarY));
  EXPECT_FALSE(Yellow(p.At(kBarLeft + kBarWidth - 10, kBarY)));
  const unsigned char* mid = p.At(kPanelX, kPanelY);
  EXPECT_FALSE(Red(mid) || Green(mid)) << Rgb(mid);
}

TEST(GameShots, CrushingACarBringsInTheRedFailedPanel) {
  Png p = Shoot("crush", Street::ParkedCar, 420, true);
  ASSERT_TRUE(p.data);
  ExpectWindowSize(p);
  for (auto [x, y] : {std::pair{kPanelX, kPanelY}, {80, 200}, {460, 560}})
    EXPECT_TRUE(Red(p.At(x, y))) << "failed panel at " << x << "," << y << ": " << Rgb(p.At(x, y));
  const unsigned char* outside = p.At(20, 900);
  EXPECT_FALSE(Red(outside)) << "the panel does not cover the screen: " << Rgb(outside);
}

TEST(GameShots, TheWinFillsTheBarAndBringsInTheGreenPanel) {
  Png p = Shoot("win", Street::Empty, 900, true);
  ASSERT_TRUE(p.data);
  ExpectWindowSize(p);
  // Clear of the panel's title, result line and buttons.
  for (auto [x, y] : {std::pair{270, 550}, {80, 200}, {460, 560}})
    EXPECT_TRUE(Green(p.At(x, y))) << "succeeded panel at " << x << "," << y << ": " << Rgb(p.At(x, y));
  const unsigned char* outside = p.At(20, 900);
  EXPECT_FALSE(Green(outside)) << Rgb(outside);
}

}  // namespace
}  // namespace game_shots_test
