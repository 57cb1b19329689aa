#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/data/Json.h"

namespace {

std::string Bin() { return std::string(STOMP_BIN_DIR) + "/stomp"; }
std::string Fixtures() { return STOMP_TEST_FIXTURES; }

int RunStomp(const std::string& args, std::string* err = nullptr) {
  std::string errFile = ::testing::TempDir() + "/stomp_err.txt";
  int rc = std::system((Bin() + " " + args + " 2> " + errFile).c_str());
  if (err) {
    std::ifstream in(errFile);
    err->assign(std::istreambuf_iterator<char>(in), {});
  }
  return WEXITSTATUS(rc);
}

TEST(Runner, WritesACompleteDumpOfAFixtureScene) {
  std::string dump = ::testing::TempDir() + "/stomp_dump.json";
  std::string input = ::testing::TempDir() + "/stomp_input.json";
  std::ofstream(input) << R"([{"frame": 2, "pointer": "down", "x": 0.5, "y": 0.5}, {"frame": 4, "pointer": "up"}])";
  ASSERT_EQ(RunStomp("--headless --data " + Fixtures() + "/project --frames 5 --input " + input + " --dump " + dump),
            0);
  std::ifstream in(dump);
  auto d = stomp::Json::parse(in);
  EXPECT_EQ(d["frame"], 5);
  EXPECT_EQ(d["scene"]["name"], "Start");
  EXPECT_EQ(d["objects"][1]["path"], "A/B");
  EXPECT_EQ(d["objects"][1]["layer"], "Car");
}

TEST(Runner, ExitCodesForBadCommandLinesAndBadData) {
  std::string err;
  EXPECT_EQ(RunStomp("--frames lots", &err), 2);
  EXPECT_NE(err.find("--frames: expected a non-negative number"), std::string::npos);
  EXPECT_EQ(RunStomp("--bogus", &err), 2);
  EXPECT_EQ(RunStomp("--headless --data " + Fixtures() + "/project --scene Nowhere", &err), 2);
  EXPECT_EQ(RunStomp("--headless --data " + Fixtures() + "/badproject --frames 1", &err), 3);
  EXPECT_NE(err.find("scenes/broken.json: /objects/0/position: expected an array of 3 numbers, got \"far\""),
            std::string::npos)
      << err;
  std::string input = ::testing::TempDir() + "/stomp_bad_input.json";
  std::ofstream(input) << R"([{"frame": 1, "pointer": "sideways"}])";
  EXPECT_EQ(RunStomp("--headless --data " + Fixtures() + "/project --input " + input, &err), 3);
  EXPECT_NE(err.find("/0/pointer: expected \"down\", \"up\" or \"move\""), std::string::npos) << err;
  EXPECT_EQ(RunStomp("--help"), 0);
}

}  // namespace
