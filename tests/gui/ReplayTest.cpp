// Record and replay: a window run driven by a script writes its input with --record (the
// seed comes from the clock, since none is given); the headless runner fed that recording
// meets the same frames: the level is lost at the same frame, with the same events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace replay_test {
namespace {

using stomp::test::Scratch;

using stomp::Json;

Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return Json::parse(in, nullptr, false);
}

TEST(Replay, ARecordedWindowRunReplaysHeadlessToTheSameOutcomeFrame) {
  const std::string dir = Scratch();
  const std::string script = dir + "/replay_script.json", rec = dir + "/replay_recording.json";
  const std::string windowDump = dir + "/replay_window.json", replayDump = dir + "/replay_headless.json";
  // Walk, stop, walk on into level 1's first car: the run is lost in the window.
  std::ofstream(script) << R"([{"frame": 5, "pointer": "down", "x": 0.5, "y": 0.4},
    {"frame": 60, "pointer": "up", "x": 0.5, "y": 0.4}, {"frame": 70, "pointer": "down", "x": 0.5, "y": 0.4}])";
  // A player who has reached level 7 and switched the music off.
  const std::string profile = dir + "/replay_profile";
  std::filesystem::create_directories(profile);
  std::ofstream(profile + "/progress.txt") << "stomp progress 1\nreached=7\nlast=6\nsound=1\nmusic=0\nvibration=1\n";
  const std::string bin = std::string(STOMP_BIN_DIR) + "/stomp";
  const std::string window = "xvfb-run -a -s \"-screen 0 1080x1920x24\" " + bin +
                             " --scene 1 --size 270x480 --frames 500 --date 2027-05-06 --profile " + profile +
                             " --input " + script + " --record " + rec + " --dump " + windowDump + " > " + dir +
                             "/replay_window.out 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(window.c_str())), 0) << window;

  const Json recording = ReadJson(rec);
  ASSERT_FALSE(recording.is_discarded()) << "no recording written";
  EXPECT_EQ(recording["scene"], "Level 1");
  ASSERT_TRUE(recording["seed"].is_number_unsigned());
  EXPECT_EQ(recording["date"], "2027-05-06") << "the recording holds the date the run was played on";
  EXPECT_EQ(recording["progress"], Json::parse(R"({"reached": 7, "last": 6, "sound": 1, "music": 0, "vibration": 1})"))
      << "the recording holds the progress the run started from";
  // The scripted presses, at their frames (the window may add pointer moves of its own).
  std::vector<std::pair<long long, std::string>> presses;
  for (const Json& e : recording["events"])
    if (e.value("pointer", "") != "move") presses.emplace_back(e["frame"].get<long long>(), e.value("pointer", ""));
  const std::vector<std::pair<long long, std::string>> scripted = {{5, "down"}, {60, "up"}, {70, "down"}};
  EXPECT_EQ(presses, scripted);

  // The recording carries its scene and seed: the replay names neither.
  const std::string replay = bin + " --headless --frames 500 --input " + rec + " --dump " + replayDump + " > " + dir +
                             "/replay_headless.out 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(replay.c_str())), 0) << replay;

  const Json a = ReadJson(windowDump), b = ReadJson(replayDump);
  ASSERT_FALSE(a.is_discarded() || b.is_discarded());
  EXPECT_EQ(b["scene"]["name"], "Level 1");
  ASSERT_EQ(a["analytics"].size(), 2u) << a["analytics"].dump();
  EXPECT_EQ(a["analytics"][1]["status"], "fail") << "the scripted walk meets the first car";
  EXPECT_EQ(a["analytics"], b["analytics"]) << "the replay ends at another frame";
  EXPECT_EQ(a["frame"], b["frame"]);
}

}  // namespace
}  // namespace replay_test
