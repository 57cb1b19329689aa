#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Check.h"
#include "tools/Shell.h"

namespace stomp {
namespace check_test {
namespace {

const std::string kStomp = std::string(STOMP_BIN_DIR) + "/stomp";

TEST(Check, ReportsEveryIndependentErrorAndExits3) {
  auto run = test::RunCommand(kStomp + " --check --data '" + std::string(STOMP_TEST_FIXTURES) + "/checkerrors'");
  EXPECT_EQ(run.code, 3) << run.out;
  for (const char* line : {
           "scenes/one.json: /objects/0/components/0/fieldOfView: expected a number, got \"wide\"",
           "scenes/one.json: /objects/1/tag: unknown tag \"Boss\" (project.json lists the tags)",
           "materials/red.json: /color: expected a colour [r, g, b] or [r, g, b, a], got [1,0]",
           "notes.txt: warning: nothing in the project refers to this file",
           "stomp: --check: 3 error(s), 1 warning(s)",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << "\ngot:\n" << run.out;
}

TEST(Check, FindsNothingWrongWithTheGame) {
  auto run = test::RunCommand(kStomp + " --check");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("0 error(s), 0 warning(s)"), std::string::npos) << run.out;
}

// A file's errors after the first still show, each once, at the pointer of the file as
// written (earlier faulty array entries taken out do not shift later ones).
TEST(Check, KeepsPointersOfTheFileAsWritten) {
  test::TempDir tmp;
  test::WriteFile(tmp.path() / "project.json", R"({"scenes": [{"name": "S", "path": "scenes/s.json"}]})");
  test::WriteFile(tmp.path() / "scenes/s.json", R"({"objects": [{"name": "A", "components": [
      {"type": "Nope"}, {"type": "Camera", "depth": "x"}, {"type": "Light", "range": "far"}]},
      {"name": "B", "position": "here", "scale": [1]}]})");
  CheckReport r = CheckDataFolder(tmp.path().string());
  std::vector<std::string> want = {
      "scenes/s.json: /objects/0/components/0/type: unknown component type 'Nope'",
      "scenes/s.json: /objects/0/components/1/depth: expected a number, got \"x\"",
      "scenes/s.json: /objects/0/components/2/range: expected a number, got \"far\"",
      "scenes/s.json: /objects/1/position: expected an array of 3 numbers, got \"here\"",
      "scenes/s.json: /objects/1/scale: expected an array of 3 numbers, got [1]",
  };
  EXPECT_EQ(r.errors, want);
  EXPECT_TRUE(r.warnings.empty());
}

// Every error costs a reading of the whole file: a large file is read again a bounded number
// of times (its size into 256 MiB), and a warning says that the list stops early.
TEST(Check, StopsEarlyOnALargeFileWithManyErrorsAndSaysSo) {
  test::TempDir tmp;
  test::WriteFile(tmp.path() / "project.json", R"({"scenes": [{"name": "S", "path": "scenes/s.json"}]})");
  std::string scene = R"({"objects": [{"name": ")" + std::string(2u << 20, 'n') + R"("})";
  for (int i = 0; i < 400; ++i) scene += R"(, {"name": "o", "colour": "red"})";
  test::WriteFile(tmp.path() / "scenes/s.json", scene + "]}");
  CheckReport r = CheckDataFolder(tmp.path().string());
  ASSERT_EQ(r.errors.size(), 127u);  // 256 MiB over the 2 MiB file
  EXPECT_EQ(r.errors.back(), "scenes/s.json: /objects/127/colour: unknown key 'colour' of an object");
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("scenes/s.json: warning: the check of this file stopped after reading it 127 times"),
            std::string::npos)
      << r.warnings[0];
}

// The game reads a data folder as the checker does: a resource the checker refuses stops
// the game's run with the checker's first error (exit 3 in both).
TEST(Check, TheGameRefusesWhatTheCheckRefuses) {
  struct Case {
    const char* component;  // a component of the resource, holding the bad value
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "sharedMaterial": {"liveAsset": 12345, "anything": "goes"}})",
       {"resources/R.json: /components/0/sharedMaterial/liveAsset: unknown field 'liveAsset' of Material",
        "resources/R.json: /components/0/sharedMaterial/anything: unknown field 'anything' of Material"}},
      {R"({"type": "FeelCue", "spawn": {"liveTemplate": 7}})",
       {"resources/R.json: /components/0/spawn/liveTemplate: unexpected key 'liveTemplate' in a reference"}},
      {R"({"type": "FeelCue", "spawn": {"instance": 1}})",
       {"resources/R.json: /components/0/spawn/instance: unexpected key 'instance' in a reference"}},
  };
  for (const Case& c : cases) {
    test::TempDir tmp;
    test::WriteFile(tmp.path() / "project.json", R"({"scenes": [{"name": "S", "path": "scenes/s.json"}]})");
    test::WriteFile(tmp.path() / "scenes/s.json", R"({"objects": [{"name": "A"}]})");
    test::WriteFile(tmp.path() / "resources/R.json",
                    std::string(R"({"name": "R", "components": [)") + c.component + "]}");
    const std::string data = " --data '" + tmp.path().string() + "'";
    auto check = test::RunCommand(kStomp + " --check" + data);
    EXPECT_EQ(check.code, 3) << c.component << "\n" << check.out;
    for (const std::string& e : c.errors) EXPECT_NE(check.out.find(e), std::string::npos) << e << "\n" << check.out;
    EXPECT_NE(check.out.find(std::to_string(c.errors.size()) + " error(s)"), std::string::npos) << check.out;
    auto game = test::RunCommand(kStomp + " --headless --frames 3" + data);
    EXPECT_EQ(game.code, 3) << c.component << "\n" << game.out;
    EXPECT_NE(game.out.find("bad data: " + c.errors.front()), std::string::npos) << c.errors.front() << "\n"
                                                                                 << game.out;
  }
}

}  // namespace
}  // namespace check_test
}  // namespace stomp
