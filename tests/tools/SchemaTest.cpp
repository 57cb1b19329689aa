/*
 * Holds the printed schema, the schema in docs and the data reader to one another. The tests run
 * the stomp binary and an external JSON validator as shell commands and judge them by exit code
 * and output. One test compares the printed schema with docs/schema.json, and two more feed that
 * file's validator with shipped data and documentation examples. The last writes a small broken
 * project and sends it through both the validator and CheckDataFolder. Pointers turns both reports
 * into the same map, so they can be compared file by file.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/data/Check.h"
#include "tools/Shell.h"

namespace stomp {
namespace schema_test {
namespace {

namespace fs = std::filesystem;

// Must stay above kValidate, which is built from it: constants in one source file are initialised
// from top to bottom.
const std::string kSchema = test::RepoDir() + "/docs/schema.json";
// The validator is Debian's (python3-jsonschema), whatever python3 comes first on the PATH.
const std::string kValidate = "/usr/bin/python3 '" + test::RepoDir() + "/tests/tools/validate.py' '" + kSchema + "'";

// "file: /pointer: message" lines as file -> pointers.
std::map<std::string, std::set<std::string>> Pointers(const std::string& text, const std::string& strip = "") {
  // The sets drop repeats, so two messages at one pointer of a file count as one.
  std::map<std::string, std::set<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    auto a = line.find(": /");
    // Lines with no ": /" carry no pointer, such as a summary, and are passed over.
    if (a == std::string::npos) continue;
    auto b = line.find(": ", a + 2);
    std::string file = line.substr(0, a);
    if (!strip.empty() && file.rfind(strip, 0) == 0) file = file.substr(strip.size());
    // For "m.json: /color: bad", a is 6 and b is 14, so 6 characters from position 8 give
    // "/color". With no second ": " the rest of the line is taken.
    out[file].insert(line.substr(a + 2, b - a - 2));
  }
  return out;
}

TEST(Schema, IsCurrent) {
  auto run = test::RunCommand(std::string(STOMP_BIN_DIR) + "/stomp --schema");
  ASSERT_EQ(run.code, 0) << run.out;
  // Compared inside EXPECT_TRUE, so a mismatch prints the hint below instead of both whole texts.
  EXPECT_TRUE(run.out == test::ReadFile(kSchema))
      << "docs/schema.json is out of date; regenerate it with: build/bin/stomp --schema > docs/schema.json";
}

// A schema that cannot be written (a full disk) is an error with its message, as a dump is.
TEST(Schema, AFailedWriteIsExit2WithTheReason) {
  // The parentheses confine the redirection to stomp. Only its stdout goes to /dev/full, where
  // writes fail for lack of space, so the message expected below has to arrive through stderr.
  std::string cmd = "(";
  cmd += STOMP_BIN_DIR;
  cmd += "/stomp --schema > /dev/full)";
  auto run = test::RunCommand(cmd);
  EXPECT_EQ(run.code, 2) << run.out;
  EXPECT_NE(run.out.find("stomp: --schema: cannot write the schema"), std::string::npos) << run.out;
}

TEST(Schema, AcceptsEveryShippedFile) {
  std::string files;
  int n = 0;
  for (const fs::path& root : {fs::path(STOMP_DATA_DIR), fs::path(STOMP_TEST_FIXTURES)})
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      // Relative to its own root and with forward slashes, as the prefix tests below need.
      std::string rel = fs::relative(e.path(), root).generic_string();
      if (e.path().extension() != ".json") continue;
      // Not level data: input scripts and string tables; the fixtures broken on purpose; and one
      // that uses a component its own test defines (not in the game's registry).
      if (e.path().filename() == "hold.json" || rel.find("localization/") != std::string::npos ||
          rel.rfind("badproject/", 0) == 0 || rel.rfind("checkerrors/", 0) == 0 ||
          rel == "project/templates/bad.json" || rel == "anim/scenes/walk.json")
        continue;
      files += " '" + e.path().string() + "'";
      ++n;
    }
  // Guards against a wrong or nearly empty root, with which the validator would have little to
  // refuse and the test would pass.
  ASSERT_GT(n, 100);
  auto run = test::RunCommand(kValidate + files);
  EXPECT_EQ(run.code, 0) << run.out;
}

// The examples of the format's documentation are level data the schema accepts.
TEST(Schema, AcceptsTheExamplesOfTheDocumentation) {
  std::istringstream doc(test::ReadFile(test::RepoDir() + "/docs/data-format.md"));
  test::TempDir tmp;
  std::string line, block, files;
  bool in = false;
  int n = 0;
  while (std::getline(doc, line)) {
    // A fence counts only when it is the whole line, so an indented one is missed. A block still
    // open at the end of the document is never written out.
    if (!in && line == "```json") {
      in = true, block.clear();
    } else if (in && line == "```") {
      in = false;
      auto file = tmp.path() / ("example" + std::to_string(n++) + ".json");
      test::WriteFile(file, block);
      files += " '" + file.string() + "'";
    } else if (in) {
      block += line + "\n";
    }
  }
  ASSERT_GE(n, 8);
  auto run = test::RunCommand(kValidate + files);
  EXPECT_EQ(run.code, 0) << run.out;
}

// Each broken file is refused by the schema and by the reader, at the same place.
TEST(Schema, AndReaderRefuseBrokenFilesAtTheSamePointer) {
  struct Case {
    const char* object;  // the scene's one object
    const char* pointer;
  } cases[] = {
      {R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]})",
       "/objects/0/components/0/fieldOfView"},
      {R"({"name": "A", "components": [{"type": "Camera", "zoom": 2}]})", "/objects/0/components/0/zoom"},
      {R"({"name": "A", "components": [{"type": "Nope"}]})", "/objects/0/components/0/type"},
      {R"({"name": "A", "components": [{"type": "Light", "lightType": "Laser"}]})",
       "/objects/0/components/0/lightType"},
      {R"({"name": "A", "colour": 1})", "/objects/0/colour"},
      {R"({"name": "A", "position": [1, 2]})", "/objects/0/position"},
      {R"({"name": "A", "children": [{"name": "B", "active": "yes"}]})", "/objects/0/children/0/active"},
      {R"({"name": "A", "components": [{"type": "MeshRenderer", "sharedMaterial": {"asset": "../m.json"}}]})",
       "/objects/0/components/0/sharedMaterial/asset"},
  };
  // Each case gets a scene file of its own, so its pointer can be checked apart from the others.
  test::TempDir tmp;
  std::string scenes, files;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string rel = "scenes/case" + std::to_string(i) + ".json";
    test::WriteFile(tmp.path() / rel, std::string(R"({"name": "Case", "objects": [)") + cases[i].object + "]}");
    // For i = 1 this appends: , {"name": "C1", "path": "scenes/case1.json"}
    scenes += std::string(i ? ", " : "") + R"({"name": "C)" + std::to_string(i) + R"(", "path": ")" + rel + "\"}";
    files += " '" + (tmp.path() / rel).string() + "'";
  }
  // An asset file with a bad colour, used by a scene that is right.
  test::WriteFile(tmp.path() / "materials/m.json", R"({"type": "Material", "color": "#12"})");
  test::WriteFile(tmp.path() / "scenes/ok.json", R"({"objects": [{"components": [
      {"type": "MeshRenderer", "sharedMaterial": {"asset": "materials/m.json"}}]}]})");
  test::WriteFile(tmp.path() / "project.json",
                  R"({"scenes": [)" + scenes + R"(, {"name": "Ok", "path": "scenes/ok.json"}]})");
  // The validator is handed each file by name, while the reader gets only the folder.
  files += " '" + (tmp.path() / "materials/m.json").string() + "' '" + (tmp.path() / "scenes/ok.json").string() + "'";

  auto schema = test::RunCommand(kValidate + files);
  EXPECT_EQ(schema.code, 1) << schema.out;
  // The validator was given absolute paths; stripping the folder and its slash leaves keys like
  // "scenes/case0.json", the form looked up below.
  auto bySchema = Pointers(schema.out, tmp.path().string() + "/");
  CheckReport check = CheckDataFolder(tmp.path().string());
  std::string all;
  for (const auto& e : check.errors) all += e + "\n";
  auto byReader = Pointers(all);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string rel = "scenes/case" + std::to_string(i) + ".json";
    // Whole sets are compared, so an extra pointer fails as a missing one does. A file without a
    // report yields an empty set here and fails too.
    EXPECT_EQ(bySchema[rel], std::set<std::string>{cases[i].pointer}) << cases[i].object << "\n" << schema.out;
    EXPECT_EQ(byReader[rel], std::set<std::string>{cases[i].pointer}) << cases[i].object << "\n" << all;
  }
  EXPECT_EQ(bySchema["materials/m.json"], std::set<std::string>{"/color"}) << schema.out;
  EXPECT_EQ(byReader["materials/m.json"], std::set<std::string>{"/color"}) << all;
  // The fault belongs to the material's file alone; the scene that refers to it must have no entry
  // in either report.
  EXPECT_EQ(bySchema.count("scenes/ok.json"), 0u) << schema.out;
  EXPECT_EQ(byReader.count("scenes/ok.json"), 0u) << all;
}

}  // namespace
}  // namespace schema_test
}  // namespace stomp
