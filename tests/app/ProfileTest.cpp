// Progress through the runner: a headless run saves nothing unless given --profile; with
// it, a won level unlocks the next one on disk; a damaged record still plays (with a
// warning in the log); --reset-progress starts over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace profile_test {
namespace {

using stomp::test::Scratch;

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing record fails the checks that
// look for a line in it.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shell runs the line, so `env` must be assignments that can stand before a program, and paths
// in `args` go unquoted and must hold no spaces. Both output streams go to one file that the next
// run overwrites: read it before calling this again.
int RunStomp(const std::string& env, const std::string& args) {
  const std::string cmd = env + " " + std::string(STOMP_BIN_DIR) + "/stomp --headless " + args + " > " + Scratch() +
                          "/profile_run.out 2>&1";
  // system() returns a wait status, not the exit code itself: on Linux an exit with 2 comes back
  // as 512.
  return WEXITSTATUS(std::system(cmd.c_str()));
}

TEST(Profile, HeadlessRunsSaveOnlyWhereAskedAndAWinUnlocksTheNextLevel) {
  const fs::path home = fs::path(Scratch()) / "profile_home";
  // Leftovers of an earlier test run would make the emptiness check below fail.
  fs::remove_all(home);
  fs::create_directories(home);
  const std::string env = "XDG_DATA_HOME=" + home.string();

  ASSERT_EQ(RunStomp(env, "--autoplay --scene 1"), 0);
  EXPECT_TRUE(fs::is_empty(home)) << "a headless run without --profile touched the user's data folder";

  const fs::path profile = home / "profile";
  ASSERT_EQ(RunStomp(env, "--autoplay --scene 1 --profile " + profile.string()), 0);
  const std::string saved = ReadFile(profile / "progress.txt");
  // The newline is part of the match, so that reached=20 would not pass for reached=2.
  EXPECT_NE(saved.find("reached=2\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("last=1\n"), std::string::npos) << saved;

  // A damaged record: the level still plays to its end, and the log says why progress restarted.
  std::ofstream(profile / "progress.txt") << "garbage";
  const std::string dump = Scratch() + "/profile_dump.json";
  ASSERT_EQ(RunStomp(env, "--autoplay --scene 1 --profile " + profile.string() + " --dump " + dump), 0);
  std::ifstream in(dump);
  // With exceptions off, a missing or broken dump gives a discarded value, which the assertion
  // below reports.
  const stomp::Json d = stomp::Json::parse(in, nullptr, false);
  ASSERT_FALSE(d.is_discarded());
  int warned = 0;
  // Each log entry adds 1 if its text holds the word, so the warning must come exactly once, not
  // on every read or save.
  for (const stomp::Json& l : d["log"]) warned += l.value("text", "").find("damaged") != std::string::npos;
  EXPECT_EQ(warned, 1) << d["log"].dump();
  // The win replaced the garbage: counting from a fresh start, winning level 1 unlocks level 2
  // again.
  EXPECT_NE(ReadFile(profile / "progress.txt").find("reached=2\n"), std::string::npos);

  // A single frame on scene 0 wins nothing, so no new record takes the place of the one removed.
  ASSERT_EQ(RunStomp(env, "--frames 1 --scene 0 --reset-progress --profile " + profile.string()), 0);
  EXPECT_FALSE(fs::exists(profile / "progress.txt"));
}

// Reading some of these to the end would never finish: a pipe without a writer blocks and
// /dev/zero has no end. A regression may therefore show as a hang, not a failed check.
TEST(Profile, WhateverStandsUnderTheRecordsNameARunPlaysOnAndResetClearsIt) {
  const fs::path home = fs::path(Scratch()) / "profile_odd";
  const fs::path profile = home / "profile", record = profile / "progress.txt";
  const struct {
    const char* what;
    std::string make;  // shell commands
  } cases[] = {
      {"a folder", "mkdir -p " + record.string()},
      {"a link to a folder",
       "mkdir -p " + (home / "dir").string() + " && ln -s " + (home / "dir").string() + " " + record.string()},
      {"a pipe", "mkfifo " + record.string()},
      {"a link to /dev/zero", "ln -s /dev/zero " + record.string()},
      {"a link to a huge file",
       "truncate -s 3G " + (home / "huge").string() + " && ln -s " + (home / "huge").string() + " " + record.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the tree deletes the links themselves and does not follow them, so /dev/zero is
    // untouched and each case starts with the record's name free.
    fs::remove_all(home);
    fs::create_directories(profile);
    ASSERT_EQ(std::system(c.make.c_str()), 0);
    ASSERT_EQ(RunStomp("", "--frames 3 --profile " + profile.string()), 0);
    EXPECT_NE(ReadFile(Scratch() + "/profile_run.out").find("cannot read the saved progress"), std::string::npos)
        << ReadFile(Scratch() + "/profile_run.out");
    ASSERT_EQ(RunStomp("", "--frames 1 --reset-progress --profile " + profile.string()), 0);
    // symlink_status looks at the link itself; a plain exists() follows it and would take a
    // dangling link for a removed one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(record)));
    // Nothing it pointed to went with it.
    for (const char* other : {"dir", "huge"}) {
      // Only the cases whose command names one of these made it; for the pipe, for example,
      // neither is checked.
      if (c.make.find((home / other).string()) != std::string::npos) {
        EXPECT_TRUE(fs::exists(home / other)) << other;
      }
    }
  }
  fs::remove_all(home);
}

// A recording holds the progress its run started from: replayed, the title's tap plays the
// level that run would have played, whatever the player's own progress says, and the
// player's saved progress is left as it was.
TEST(Profile, AReplayStartsFromTheRecordedProgressAndLeavesThePlayersOwnAlone) {
  const fs::path home = fs::path(Scratch()) / "profile_replay";
  fs::remove_all(home);
  fs::create_directories(home / "player");
  // Level 2 here against level 7 in the recording: the scene reached after the tap tells whose
  // progress was used.
  const std::string players = "stomp progress 1\nreached=2\nlast=1\nsound=1\nmusic=1\nvibration=1\n";
  std::ofstream(home / "player" / "progress.txt") << players;
  // A press of three frames; the run's 120 frames leave 87 after the release for the level to come
  // up.
  const std::string tap = R"([{"frame": 30, "pointer": "down", "x": 0.5, "y": 0.3},
                              {"frame": 33, "pointer": "up", "x": 0.5, "y": 0.3}])";
  const struct {
    const char* what;
    std::string recording;
    const char* scene;  // played after the tap on the title
  } cases[] = {
      {"with its progress",
       R"({"seed": 1, "scene": "Title", "progress": {"reached": 7, "last": 6, "sound": 1, "music": 0,
           "vibration": 1}, "events": )" +
           tap + "}",
       "Level 7"},
      {"without (an older recording): the profile's", R"({"seed": 1, "scene": "Title", "events": )" + tap + "}",
       "Level 2"},
  };
  // The order matters: both cases share the player's folder, and the second finds Level 2 only if
  // the first left the record alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path rec = home / "run.json", dump = home / "dump.json";
    std::ofstream(rec) << c.recording;
    ASSERT_EQ(RunStomp("XDG_DATA_HOME=" + home.string(), "--frames 120 --input " + rec.string() + " --profile " +
                                                             (home / "player").string() + " --dump " + dump.string()),
              0)
        << ReadFile(Scratch() + "/profile_run.out");
    std::ifstream in(dump);
    const stomp::Json d = stomp::Json::parse(in, nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"]["name"], c.scene);
    // Only the replay that brings its own progress is held to leave the file identical, byte for
    // byte.
    if (std::string(c.scene) == "Level 7") {
      EXPECT_EQ(ReadFile(home / "player" / "progress.txt"), players) << "the replay wrote the player's progress";
    }
  }
}

}  // namespace
}  // namespace profile_test
