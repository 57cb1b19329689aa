// The shipped levels played headless by the runner's bot: each one is won, reported once
// under its own scene name, and the dump written after the win shows the succeeded page in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace bot_win_test {
namespace {

using stomp::Json;

struct BotRun {
  int exitCode = -1;
  std::string out;
  Json dump;
};

// Runs the game as a child process through the shell and collects what it leaves behind. The scene
// number is part of the file names, so the runs for scenes 1, 2 and 3 do not overwrite each
// other's output.
BotRun PlayWithBot(int scene) {
  const std::string base = stomp::test::Scratch() + "/e2e_bot_" + std::to_string(scene);
  const std::string cmd = std::string(STOMP_BIN_DIR) + "/stomp --headless --autoplay --scene " + std::to_string(scene) +
                          " --dump " + base + ".json > " + base + ".out 2>&1";
  BotRun r;
  // std::system returns a wait status, not the exit code: an exit with 1 typically arrives as 256
  // and is unpacked here.
  r.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
  std::ifstream out(base + ".out");
  r.out.assign(std::istreambuf_iterator<char>(out), {});
  std::ifstream in(base + ".json");
  // With exceptions off, a missing or broken dump becomes a discarded value, so the test can still
  // print the runner's output.
  r.dump = Json::parse(in, nullptr, false);
  return r;
}

// The result points into the dump, which must outlive it; null when no object has that path.
const Json* ObjectAt(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// A missing object, component or field gives null, so a comparison with true or 1.0 fails instead
// of throwing.
Json FieldOf(const Json& dump, const std::string& path, const std::string& type, const std::string& field) {
  const Json* o = ObjectAt(dump, path);
  if (!o) return nullptr;
  for (const Json& c : (*o)["components"])
    if (c["type"] == type) return c["fields"].value(field, Json());
  return nullptr;
}

int Progressions(const Json& dump, const std::string& status, const std::string& name) {
  int n = 0;
  for (const Json& e : dump["analytics"]) n += e.value("status", "") == status && e.value("name", "") == name;
  return n;
}

// Counts entries whose whole text is equal, not those merely containing it.
int LogCount(const Json& dump, const std::string& text) {
  int n = 0;
  for (const Json& l : dump["log"]) n += l.value("text", "") == text;
  return n;
}

class BotWins : public ::testing::TestWithParam<int> {};

TEST_P(BotWins, TheLevelIsWonOnceAndTheSucceededPageIsIn) {
  const int scene = GetParam();
  const std::string name = "Level " + std::to_string(scene);
  const BotRun r = PlayWithBot(scene);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("outcome: won \"" + name + "\" at frame "), std::string::npos) << r.out;
  // Must stop here, since the lookups below need a parsed object.
  ASSERT_FALSE(r.dump.is_discarded()) << "no dump; runner said: " << r.out;

  EXPECT_EQ(r.dump["scene"]["name"], name);
  EXPECT_EQ(Progressions(r.dump, "start", name), 1);
  EXPECT_EQ(Progressions(r.dump, "complete", name), 1);
  EXPECT_EQ(Progressions(r.dump, "fail", name), 0);
  // Start plus complete makes two; an event under another name or status would slip past the
  // counts above.
  EXPECT_EQ(r.dump["analytics"].size(), 2u) << r.dump["analytics"].dump();
  EXPECT_EQ(LogCount(r.dump, "执行"), 1);

  EXPECT_EQ(FieldOf(r.dump, "Finish", "GameManager", "isGameOver"), true);
  EXPECT_EQ(FieldOf(r.dump, "Finish", "GameManager", "needCheck"), true);
  EXPECT_EQ(FieldOf(r.dump, "Canvas/PageGame/Progress", "Slider", "value"), 1.0);

  EXPECT_EQ(FieldOf(r.dump, "Canvas/PageSucceeded", "UIPage", "state"), true);
  EXPECT_EQ(FieldOf(r.dump, "Canvas/PageFailed", "UIPage", "state"), false);
  const Json* page = ObjectAt(r.dump, "Canvas/PageSucceeded");
  ASSERT_NE(page, nullptr);
  // Checked besides the page's own state, because an inactive parent would still hide it.
  EXPECT_EQ((*page)["activeInHierarchy"], true);
}

// Each value serves as both the scene index and the number in the expected level name.
INSTANTIATE_TEST_SUITE_P(Levels, BotWins, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace bot_win_test
