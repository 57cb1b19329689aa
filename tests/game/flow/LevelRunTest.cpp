// The headless runner on the fixture level: holding the pointer walks the giant to the
// finish, the progress rises, and the win is logged and reported once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace level_run_test {
namespace {

using stomp::Json;

// Runs the game as a separate process and returns its parsed state dump. The frame count is part
// of the dump's name, so runs of different lengths don't overwrite each other. Parsing doesn't
// throw: a missing or broken dump comes back as a discarded value, which the caller has to check.
Json RunLevel(int frames) {
  const std::string data = std::string(STOMP_TEST_FIXTURES) + "/giant";
  const std::string dump = stomp::test::Scratch() + "/giant_dump_" + std::to_string(frames) + ".json";
  const std::string cmd = std::string(STOMP_BIN_DIR) + "/stomp --headless --data " + data + " --input " + data +
                          "/hold.json --frames " + std::to_string(frames) + " --dump " + dump + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  return Json::parse(in, nullptr, false);
}

// The pointer leads into the given document, so it must not outlive it; null means no object has
// that path.
const Json* Object(const Json& d, const std::string& path) {
  for (const Json& o : d["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

float Progress(const Json& d) {
  for (const Json& c : (*Object(d, "UI/Progress"))["components"])
    if (c["type"] == "Slider") return c["fields"]["value"].get<float>();
  // Stands for no slider found, and fails both the check for above 0.4 and the one for 1.
  return -1;
}

int Count(const Json& list, const std::string& key, const std::string& value) {
  int n = 0;
  // Each comparison adds 0 or 1, and an entry without the key compares as an empty string.
  for (const Json& e : list) n += e.value(key, std::string()) == value;
  return n;
}

TEST(LevelRun, HoldingThePointerWalksTheGiantToTheFinishAndWinsOnce) {
  const Json half = RunLevel(300);
  ASSERT_FALSE(half.is_discarded());
  ASSERT_NE(Object(half, "Giant"), nullptr);
  const float halfZ = (*Object(half, "Giant"))["position"][2].get<float>();
  EXPECT_GT(halfZ, 4.0f);
  EXPECT_GT(Progress(half), 0.4f);
  EXPECT_LT(Progress(half), 0.6f);
  EXPECT_EQ(Count(half["log"], "text", "执行"), 0);

  // A fresh run from the first frame, not a continuation, so the counts below cover the whole
  // level.
  const Json end = RunLevel(720);
  ASSERT_FALSE(end.is_discarded());
  EXPECT_NEAR((*Object(end, "Giant"))["position"][2].get<float>(), 10.0f, 0.1f);
  EXPECT_FLOAT_EQ(Progress(end), 1.0f);
  EXPECT_EQ(Count(end["log"], "text", "执行"), 1);
  EXPECT_EQ(Count(end["analytics"], "status", "start"), 1);
  EXPECT_EQ(Count(end["analytics"], "status", "complete"), 1);
  EXPECT_EQ(Count(end["analytics"], "status", "fail"), 0);
  for (const Json& e : end["analytics"]) EXPECT_EQ(e["name"], "Level1");
}

}  // namespace
}  // namespace level_run_test
