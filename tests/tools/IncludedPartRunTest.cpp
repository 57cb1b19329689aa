#include <gtest/gtest.h>

#include <string>

#include "tools/Shell.h"

namespace stomp {
namespace included_part_run_test {
namespace {

const std::string kStomp = std::string(STOMP_BIN_DIR) + "/stomp";

// A fault inside a part shared by two scenes: the runner refuses the scene with the part's
// file and pointer, and --check prints the same line, once.
TEST(IncludedPart, TheRunnerAndTheCheckNameThePartsFileAlike) {
  test::TempDir tmp;
  test::WriteFile(tmp.path() / "project.json", R"({"scenes": [{"name": "S", "path": "scenes/s.json"},
      {"name": "T", "path": "scenes/t.json"}]})");
  test::WriteFile(tmp.path() / "scenes/s.json", R"({"objects": [{"name": "A"}, {"include": "parts/cam.json"}]})");
  test::WriteFile(tmp.path() / "scenes/t.json", R"({"objects": [{"include": "parts/cam.json"}]})");
  test::WriteFile(tmp.path() / "parts/cam.json", R"({"name": "Cam", "children": [
      {"name": "Lens", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})");
  const std::string line = "parts/cam.json: /children/0/components/0/fieldOfView: expected a number, got \"wide\"";
  auto run = test::RunCommand(kStomp + " --headless --frames 1 --data '" + tmp.path().string() + "'");
  EXPECT_EQ(run.code, 3) << run.out;
  EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  auto check = test::RunCommand(kStomp + " --check --data '" + tmp.path().string() + "'");
  EXPECT_EQ(check.code, 3) << check.out;
  const size_t at = check.out.find(line);
  EXPECT_NE(at, std::string::npos) << check.out;
  EXPECT_EQ(check.out.find(line, at + 1), std::string::npos) << "reported twice:\n" << check.out;
  EXPECT_NE(check.out.find("1 error(s), 0 warning(s)"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace included_part_run_test
}  // namespace stomp
