// The same level, seed and input give the same run: two headless runs of a level write
// byte-identical dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Scratch.h"

namespace determinism_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Determinism, OneLevelRunTwiceGivesByteIdenticalDumps) {
  const fs::path dir = fs::path(stomp::test::Scratch()) / "determinism";
  fs::create_directories(dir);
  // Walk, freeze, walk again: the giant's steps, the traffic and the physics all take part.
  std::ofstream(dir / "input.json") << R"([{"frame": 5, "pointer": "down", "x": 0.5, "y": 0.4},
    {"frame": 140, "pointer": "up"}, {"frame": 170, "pointer": "down", "x": 0.5, "y": 0.4}])";
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    fs::path dump = dir / (i == 0 ? "dump0.json" : "dump1.json");
    fs::remove(dump);
    std::string cmd = std::string(STOMP_BIN_DIR) + "/stomp --headless --scene 1 --frames 300 --seed 7 --input " +
                      (dir / "input.json").string() + " --dump " + dump.string() + " > /dev/null";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
    dumps[i] = ReadAll(dump);
  }
  ASSERT_GT(dumps[0].size(), 1000u);
  EXPECT_TRUE(dumps[0] == dumps[1]) << "the two dumps differ";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace determinism_test
