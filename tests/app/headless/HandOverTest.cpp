// The runner's two programs: stomp, which plays headless, batches and checks without the
// window's libraries (and without OpenAL's unless a run writes its sound), and stomp-window
// beside it, which it hands window runs over to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/Scratch.h"

namespace hand_over_test {
namespace {

// Runs `program` with `args` under `env`; its exit code, and what it wrote to stderr.
int RunProgram(const std::string& program, const std::string& args, const std::string& env, std::string& err) {
  const std::string errFile = stomp::test::Scratch() + "/hand_over_err.txt";
  const int rc = std::system((env + " " + program + " " + args + " > /dev/null 2> " + errFile).c_str());
  std::ifstream in(errFile);
  err.assign(std::istreambuf_iterator<char>(in), {});
  return WEXITSTATUS(rc);
}

const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST(HandOver, OnlyARunThatAsksForAWindowLoadsTheWindowsLibraries) {
  const std::string wav = stomp::test::Scratch() + "/hand_over.wav";
  struct Case {
    std::string args;
    int rc;
    bool window;  // SDL is loaded: the run went to the window program
    bool sound;   // OpenAL is loaded: the run mixes sound
  } cases[] = {
      {"--headless --scene 1 --frames 3", 0, false, false},
      {"--headless --scene 1 --frames 3 --audio-out " + wav, 0, false, true},
      {"--levels 1 --seeds 1-2 --frames 3", 1, false, false},  // unfinished in three frames
      {"--check", 0, false, false},
      {"--frames 3", 4, true, false},  // a window, with no display to open it on
  };
  for (const Case& c : cases) {
    std::string err;
    // The dynamic loader names every library it loads, the window program's too.
    EXPECT_EQ(RunProgram(std::string(STOMP_BIN_DIR) + "/stomp", c.args, kNoDisplay + " LD_DEBUG=libs", err), c.rc)
        << c.args;
    EXPECT_EQ(err.find("calling init: ") != std::string::npos, true) << c.args;
    EXPECT_EQ(err.find("libSDL2") != std::string::npos, c.window) << c.args;
    EXPECT_EQ(err.find("libGL") != std::string::npos || err.find("libOpenGL") != std::string::npos, c.window) << c.args;
    EXPECT_EQ(err.find("libopenal") != std::string::npos, c.sound) << c.args;
  }
}

TEST(HandOver, WithoutTheWindowProgramAWindowRunSaysWhatIsMissing) {
  namespace fs = std::filesystem;
  const fs::path alone = fs::path(stomp::test::Scratch()) / "alone";
  fs::create_directories(alone);
  fs::copy_file(fs::path(STOMP_BIN_DIR) / "stomp", alone / "stomp", fs::copy_options::overwrite_existing);
  const std::string shot = (alone / "shot.png").string();
  for (const std::string& args : {std::string("--frames 3"), "--headless --scene 1 --frames 1 --screenshot " + shot}) {
    std::string err;
    EXPECT_EQ(RunProgram((alone / "stomp").string(), args, kNoDisplay, err), 4) << args;
    EXPECT_NE(err.find("cannot start the window program \"" + (alone / "stomp-window").string() + "\""),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(shot));
  }
  // Headless runs need nothing beside it.
  std::string err;
  EXPECT_EQ(RunProgram((alone / "stomp").string(), "--headless --scene 1 --frames 3", kNoDisplay, err), 0) << err;
}

}  // namespace
}  // namespace hand_over_test
