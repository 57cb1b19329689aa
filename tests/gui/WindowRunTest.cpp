// The runner in a window under Xvfb: the autoplay bot drives the giant there as it does
// headless; a folder in place of the saved progress in the player's data folder is played
// over and cleared by --reset-progress.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace window_run_test {
namespace {

TEST(WindowRun, TheAutoplayBotWalksTheGiantInAWindow) {
  const std::string dump = stomp::test::Scratch() + "/window_autoplay.json";
  std::remove(dump.c_str());
  std::string cmd = "xvfb-run -a ";
  cmd += STOMP_BIN_DIR "/stomp --autoplay --scene 1 --frames 240 --size 270x480 --dump ";
  cmd += dump;
  cmd += " > /dev/null 2>&1";
  int rc = WEXITSTATUS(std::system(cmd.c_str()));
  EXPECT_TRUE(rc == 0 || rc == 1) << cmd;  // an unfinished level reports as not won
  std::ifstream in(dump);
  ASSERT_TRUE(in) << cmd;
  stomp::Json d = stomp::Json::parse(in);
  double z = -1;
  for (const auto& o : d["objects"])
    if (o["path"] == "Giant") z = o["position"][2].get<double>();
  EXPECT_GT(z, 2.0) << "the giant stood still";
}

TEST(WindowRun, AFolderUnderTheProgressRecordsNameIsPlayedOverAndCleared) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(stomp::test::Scratch()) / "window_xdg";
  fs::remove_all(home);
  fs::create_directories(home / "stomp" / "progress.txt");
  const std::string run =
      "XDG_DATA_HOME=" + home.string() + " xvfb-run -a " STOMP_BIN_DIR "/stomp --frames 5 --size 270x480";
  EXPECT_EQ(WEXITSTATUS(std::system((run + " > /dev/null 2>&1").c_str())), 0);
  EXPECT_EQ(WEXITSTATUS(std::system((run + " --reset-progress > /dev/null 2>&1").c_str())), 0);
  EXPECT_FALSE(fs::exists(home / "stomp" / "progress.txt"));
  fs::remove_all(home);
}

}  // namespace
}  // namespace window_run_test
