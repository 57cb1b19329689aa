// End to end: the runner renders the street fixture to a PNG, in a window under Xvfb and
// off-screen; known objects must show where the camera puts them.
#include <gtest/gtest.h>

#include <stb_image.h>
#include "gui/Png.h"
#include "support/Scratch.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace screenshot_test {
namespace {

using stomp::test::Png;
Png Load(const std::string& file) { return Png::Load(file); }

std::string Shot(const std::string& name) { return stomp::test::Scratch() + "/" + name + ".png"; }

std::string RunnerCommand(const std::string& extra, const std::string& file) {
  // Appended piece by piece: a long operator+ chain trips a false -Warray-bounds in GCC 12.
  std::string cmd = STOMP_BIN_DIR "/stomp --data " STOMP_TEST_FIXTURES "/render --frames 3 --size 540x960";
  cmd += extra;
  cmd += " --screenshot ";
  cmd += file;
  return cmd;
}

// Where the fixture scene puts things, in a 540 x 960 picture (y from the top).
void ExpectStreetPicture(const Png& p) {
  ASSERT_EQ(p.w, 540);
  ASSERT_EQ(p.h, 960);
  struct Probe {
    const char* what;
    int x, y;
    int r, g, b;
  } probes[] = {
      {"the interface bar across the top", 270, 40, 0, 255, 0},
      {"the red cube, left", 100, 430, 255, 0, 0},
      {"the blue sphere, right", 435, 425, 0, 0, 255},
      {"the background above the street", 270, 250, 26, 26, 26},
  };
  for (const Probe& pr : probes) {
    const unsigned char* px = p.At(pr.x, pr.y);
    EXPECT_NEAR(px[0], pr.r, 30) << pr.what;
    EXPECT_NEAR(px[1], pr.g, 30) << pr.what;
    EXPECT_NEAR(px[2], pr.b, 30) << pr.what;
  }
  const unsigned char* ground = p.At(270, 700);
  EXPECT_GT(ground[0], 60) << "the lit ground";
  EXPECT_NEAR(ground[0], ground[2], 40) << "the ground is grey";
  // The label's white glyphs near the bottom centre.
  int white = 0;
  for (int y = 840; y < 930; ++y)
    for (int x = 150; x < 390; ++x)
      if (p.At(x, y)[0] > 230 && p.At(x, y)[1] > 230 && p.At(x, y)[2] > 230) ++white;
  EXPECT_GT(white, 200) << "text drawn with the font";
  // The yellow outline around the sphere's left edge.
  int yellow = 0;
  for (int x = 335; x < 360; ++x)
    if (p.At(x, 425)[0] > 200 && p.At(x, 425)[1] > 200 && p.At(x, 425)[2] < 80) ++yellow;
  EXPECT_GT(yellow, 0) << "the outline";
}

TEST(Screenshot, WindowUnderXvfb) {
  std::string file = Shot("window");
  std::remove(file.c_str());
  std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" " + RunnerCommand("", file);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Png p = Load(file);
  ASSERT_TRUE(p.data) << "no PNG at " << file;
  ExpectStreetPicture(p);
}

TEST(Screenshot, HeadlessOffscreen) {
  std::string file = Shot("headless");
  std::remove(file.c_str());
  std::string cmd = RunnerCommand(" --headless", file);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Png p = Load(file);
  ASSERT_TRUE(p.data) << "no PNG at " << file;
  ExpectStreetPicture(p);
}

// The edge smoothing setting (STOMP_FXAA): whichever way it is set, the picture is the
// street, with no alpha left in it; asked for, the red cube's right edge against the
// ground has blended pixels (one sample a pixel leaves none: red or ground).
TEST(Screenshot, EdgeSmoothingSetting) {
  struct Case {
    const char* setting;
    bool smoothed;
  } cases[] = {{"0", false}, {"1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("STOMP_FXAA=") + c.setting);
    std::string file = Shot(std::string("fxaa") + c.setting);
    std::remove(file.c_str());
    std::string cmd = std::string("STOMP_FXAA=") + c.setting + " " + RunnerCommand(" --headless", file);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Png p = Load(file);
    ASSERT_TRUE(p.data) << "no PNG at " << file;
    ExpectStreetPicture(p);
    int seeThrough = 0, blended = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) seeThrough += p.At(x, y)[3] != 255;
    EXPECT_EQ(seeThrough, 0) << "pixels with alpha";
    for (int y = 340; y < 520; ++y)
      for (int x = 185; x < 200; ++x) blended += p.At(x, y)[0] > 170 && p.At(x, y)[0] < 240;
    if (c.smoothed) {
      EXPECT_GT(blended, 20) << "the cube's edge is not smoothed";
    }
  }
}

}  // namespace
}  // namespace screenshot_test
