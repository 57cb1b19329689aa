#include <gtest/gtest.h>
#include <unistd.h>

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
    // Nothing else of R is reported (the services' resources this small project lacks are).
    size_t ofR = 0;
    for (size_t at = check.out.find("resources/R.json: "); at != std::string::npos;
         at = check.out.find("resources/R.json: ", at + 1))
      ++ofR;
    EXPECT_EQ(ofR, c.errors.size()) << check.out;
    auto game = test::RunCommand(kStomp + " --headless --frames 3" + data);
    EXPECT_EQ(game.code, 3) << c.component << "\n" << game.out;
    EXPECT_NE(game.out.find("bad data: " + c.errors.front()), std::string::npos) << c.errors.front() << "\n"
                                                                                 << game.out;
  }
}

// What the game's data may hold on disk or lack: a link that loops and a folder the checker
// may not read are errors of their own and the check goes on (all files are still read);
// what the code asks for by name (the resources of the components used, the services'
// resources and their component) is checked as well as what the data names by path.
TEST(Check, ReportsEntriesItCannotReadAndWhatTheCodeLooksUpByName) {
  namespace fs = std::filesystem;
  const std::string svc = "resources/SYS Audio Manager.json";
  const struct {
    const char* what;
    std::string make;  // shell commands in the copy of the data folder
    std::vector<std::string> errors;
    bool allFilesRead;
  } cases[] = {
      {"a link that loops",
       "ln -s loop loop && ln -s self.json scenes/self.json",
       {"loop: /: cannot be read (Too many levels of symbolic links)",
        "scenes/self.json: /: cannot be read (Too many levels of symbolic links)"},
       true},
      {"a folder it may not read",
       "mkdir notes && touch notes/a.txt && chmod 0 notes",
       {"notes: /: cannot read this folder (Permission denied)"},
       true},
      {"no resources folder",
       "rm -r resources",
       {"project.json: /resources: no folder \"resources\" in the data folder",
        "resources/JingKong.json: /: missing: EnemyCon (used in templates/people/",
        "resources/Angry.json: /: missing: CarCon (used in templates/cars/",
        "resources/SYS Audio Manager.json: /: missing: the AudioManager service is made from the resource",
        "resources/SYS Haptic Manager.json: /: missing: the HapticManager service",
        "resources/SYS Data Manager.json: /: missing: the DataManager service"},
       false},
      {"a resource a component asks for",
       "rm resources/JingKong.json",
       {"resources/JingKong.json: /: missing: EnemyCon (used in templates/people/"},
       false},
      {"a service's resource without its component",
       "echo '{\"name\": \"SYS Audio Manager\", \"components\": [{\"type\": \"AudioSource\"}]}' > '" + svc + "'",
       {svc + ": /components: no AudioManager component: the AudioManager service is made from"},
       false},
  };
  // The files a check of the game's data reads ("in N file(s)").
  const std::string allRead = [] {
    const std::string out = test::RunCommand(kStomp + " --check").out;
    const size_t at = out.rfind(" in ");
    return at == std::string::npos ? std::string("?") : out.substr(at);
  }();
  // Root reads every folder: the check then runs as a user who may not.
  const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir tmp;
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path d = tmp.path() / "data";
    fs::copy(STOMP_DATA_DIR, d, fs::copy_options::recursive);
    ASSERT_EQ(std::system(("cd '" + d.string() + "' && " + c.make).c_str()), 0);
    auto run = test::RunCommand(as + kStomp + " --check --data '" + d.string() + "'");
    std::system(("chmod -R u+rwx '" + d.string() + "'").c_str());
    EXPECT_EQ(run.code, 3) << run.out;
    for (const std::string& line : c.errors)
      EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << "\ngot:\n" << run.out;
    EXPECT_NE(run.out.find(std::to_string(c.errors.size()) + " error(s)"), std::string::npos) << run.out;
    if (c.allFilesRead) {
      EXPECT_NE(run.out.find(allRead), std::string::npos) << "the check went on to read every file\n" << run.out;
    }
  }
}

}  // namespace
}  // namespace check_test
}  // namespace stomp
