/*
 * Checks that a scene put together from included part files behaves like one written in a single
 * file. Each test writes a small data folder to a temporary directory, then loads it as the game
 * does, runs the folder checker on it, or both. Good parts are judged by comparing dumps of the
 * loaded objects. Bad ones are judged by the text of the error, which the game throws as a
 * DataError and the checker collects in a report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/data/Check.h"
#include "platform/data/Dump.h"
#include "support/Fixture.h"
#include "tools/Shell.h"

namespace stomp {
namespace include_test {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A project of one scene, scenes/s.json, with the files given.
void WriteProject(const fs::path& dir, const Files& files) {
  // The project lists one scene, so LoadScene(0) opens scenes/s.json, which the caller has to
  // supply among the files.
  test::WriteFile(dir / "project.json", R"({"scenes": [{"name": "S", "path": "scenes/s.json"}]})");
  for (const auto& [rel, text] : files) test::WriteFile(dir / rel, text);
}

// What loading the scene says, as the game loads it ("(no error)" when it loads).
std::string GameError(const fs::path& dir) {
  test::Fixture f(dir.string());
  try {
    f.LoadScene(0);
  } catch (const DataError& e) {
    // Looked at while the fixture is still alive, so each faulty project also proves that the
    // objects made before the fault are gone.
    EXPECT_TRUE(f.engine().AllObjects().empty()) << "a failed load leaves nothing behind: " << e.what();
    return e.what();
  }
  return "(no error)";
}

// Catches nothing: a project that fails to load ends the test with the DataError. Each call has
// its own fixture, so two dumps share no engine.
Json DumpedObjects(const fs::path& dir) {
  test::Fixture f(dir.string());
  f.LoadScene(0);
  return DumpState(f.engine())["objects"];
}

// A canvas whose page refers out to the canvas and is referred to from it, between two other
// children (drawing order), and a part at the top of the scene that includes another part.
const char* kPage = R"({"generated": "tools/levelgen", "name": "Page", "id": "page", "components": [
    {"type": "Probe", "label": "page", "other": {"ref": "canvas"}, "peer": {"ref": "back", "component": "Probe"}}],
    "children": [{"name": "Back", "id": "back", "components": [{"type": "Probe", "label": "back",
      "onPoke": [{"ref": "canvas", "component": "Probe", "method": "Poke"}]}]},
      {"name": "Caption", "position": [1, 2, 3]}]})";
// The same object as kPage but for the "generated" key. The comparison of dumps rests on this, so
// a change to one text has to be made in the other; it also shows that "generated" leaves no trace
// in the loaded objects.
const char* kInlinePage = R"({"name": "Page", "id": "page", "components": [
    {"type": "Probe", "label": "page", "other": {"ref": "canvas"}, "peer": {"ref": "back", "component": "Probe"}}],
    "children": [{"name": "Back", "id": "back", "components": [{"type": "Probe", "label": "back",
      "onPoke": [{"ref": "canvas", "component": "Probe", "method": "Poke"}]}]},
      {"name": "Caption", "position": [1, 2, 3]}]})";

// Both arguments are JSON texts put in as they are, so each can be a whole object or an include.
// The page goes between Before and After, which makes a part spliced in at the wrong place show up
// in the dump.
std::string Scene(const std::string& page, const std::string& sound) {
  return R"({"name": "S", "objects": [{"name": "Canvas", "id": "canvas", "components": [
      {"type": "Probe", "label": "canvas", "other": {"ref": "page"}, "peer": {"ref": "back", "component": "Probe"}}],
      "children": [{"name": "Before"}, )" +
         page + R"(, {"name": "After"}]}, )" + sound + "]}";
}

TEST(Include, ASplicedPartLoadsTheSameObjectsAsItsTextWrittenInline) {
  test::TempDir inlined, parted;
  WriteProject(inlined.path(), {{"scenes/s.json", Scene(kInlinePage, R"({"name": "Sound", "children": [
      {"name": "Ambience", "components": [{"type": "Probe", "label": "amb", "other": {"ref": "page"}}]}]})")}});
  // The references cross file borders both ways: the canvas in the scene refers to ids in the page
  // part, the page refers back to the canvas, and the ambience part refers to the page in another
  // part. The sound part includes a further one, whose path starts at the data folder and not at
  // the folder of the file naming it.
  WriteProject(parted.path(),
               {{"scenes/s.json", Scene(R"({"include": "parts/page.json"})", R"({"include": "parts/sound.json"})")},
                {"parts/page.json", kPage},
                {"parts/sound.json", R"({"name": "Sound", "children": [
                                   {"include": "parts/ambience.json"}]})"},
                {"parts/ambience.json", R"({"name": "Ambience", "components": [
                                   {"type": "Probe", "label": "amb", "other": {"ref": "page"}}]})"}});
  Json want = DumpedObjects(inlined.path());
  // Without this, two dumps that both lack the included objects would compare equal and pass.
  ASSERT_NE(want.dump().find("Ambience"), std::string::npos);
  EXPECT_EQ(DumpedObjects(parted.path()), want);
  CheckReport r = CheckDataFolder(parted.path().string());
  // GoogleTest evaluates the streamed message only when the expectation fails, so front() is not
  // called on an empty list.
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_TRUE(r.warnings.empty()) << "parts are used by the scene that includes them: " << r.warnings.front();
}

// Each fault is reported by the game's load and by the checker with the same words, naming
// the file where it is written.
TEST(Include, BadIncludesAreReportedAlikeByTheGameAndTheChecker) {
  Files depth;
  // A chain in which p0 includes p1 and so on to p9, which includes nothing. The files p0 to p7
  // make up the 8 levels allowed, so the error falls on the include of p8, written in p7.json.
  for (int i = 0; i < 10; ++i)
    depth["parts/p" + std::to_string(i) + ".json"] =
        i == 9 ? R"({"name": "Last"})"
               : R"({"name": "P", "children": [{"include": "parts/p)" + std::to_string(i + 1) + R"(.json"}]})";
  depth["scenes/s.json"] = R"({"objects": [{"include": "parts/p0.json"}]})";
  std::string many = R"({"objects": [)";
  // Runs to 1024 inclusive, which makes 1025 includes, one over the limit; the error names the
  // last, at index 1024. All name the same small file, so it is the includes that are counted and
  // not the different files.
  for (int i = 0; i <= 1024; ++i) many += std::string(i ? ", " : "") + R"({"include": "parts/a.json"})";
  many += "]}";
  struct Case {
    const char* what;
    Files files;
    // Names the file holding the fault, with a pointer that starts at that file's own root. In the
    // cycle, parts/b.json is nothing but an include, so its fault is at /include, however deep in
    // the scene it is spliced.
    std::string message;
  } cases[] = {
      {"a missing file",
       {{"scenes/s.json", R"({"objects": [{"name": "A", "children": [{"include": "parts/none.json"}]}]})"}},
       "scenes/s.json: /objects/0/children/0/include: cannot open \"parts/none.json\""},
      {"a path out of the data folder",
       {{"scenes/s.json", R"({"objects": [{"include": "../outside.json"}]})"}},
       "scenes/s.json: /objects/0/include: path \"../outside.json\" must be relative to the data folder, without '..' "
       "or empty parts"},
      {"a path that is not a string",
       {{"scenes/s.json", R"({"objects": [{"include": 3}]})"}},
       "scenes/s.json: /objects/0/include: expected a path string, got 3"},
      {"keys beside the include",
       {{"scenes/s.json", R"({"objects": [{"include": "parts/a.json", "name": "B"}]})"},
        {"parts/a.json", R"({"name": "A"})"}},
       "scenes/s.json: /objects/0/name: an include {\"include\": \"path\"} stands alone: the part's keys are written "
       "in its file"},
      {"a part that is not an object",
       {{"scenes/s.json", R"({"objects": [{"name": "A"}, {"include": "parts/list.json"}]})"},
        {"parts/list.json", R"([{"name": "A"}])"}},
       "parts/list.json: /: expected one object to stand for the include at scenes/s.json: /objects/1, got "
       "[{\"name\":\"A\"}]"},
      {"a part that is not JSON",
       {{"scenes/s.json", R"({"objects": [{"include": "parts/a.json"}]})"}, {"parts/a.json", "{"}},
       "parts/a.json: invalid JSON"},
      {"a cycle",
       {{"scenes/s.json", R"({"objects": [{"include": "parts/a.json"}]})"},
        {"parts/a.json", R"({"name": "A", "children": [{"include": "parts/b.json"}]})"},
        {"parts/b.json", R"({"include": "parts/a.json"})"}},
       "parts/b.json: /include: \"parts/a.json\" includes itself (scenes/s.json -> parts/a.json "
       "-> parts/b.json -> parts/a.json)"},
      {"a scene that includes itself",
       {{"scenes/s.json", R"({"objects": [{"include": "scenes/s.json"}]})"}},
       "scenes/s.json: /objects/0/include: \"scenes/s.json\" includes itself (scenes/s.json -> scenes/s.json)"},
      {"parts nested too deep", depth, "parts/p7.json: /children/0/include: includes nested deeper than 8 files"},
      {"too many parts",
       {{"scenes/s.json", many}, {"parts/a.json", R"({"name": "A"})"}},
       "scenes/s.json: /objects/1024/include: more than 1024 parts included in one scene"},
      {"a bad value inside a part",
       {{"scenes/s.json", R"({"objects": [{"name": "A"}, {"include": "parts/a.json"}]})"},
        {"parts/a.json", R"({"name": "A", "children": [{"components": [{"type": "Probe", "speed": "x"}]}]})"}},
       "parts/a.json: /children/0/components/0/speed: expected a number, got \"x\""},
      {"a dangling reference inside a part",
       {{"scenes/s.json", R"({"objects": [{"include": "parts/a.json"}]})"},
        {"parts/a.json", R"({"components": [{"type": "Probe", "other": {"ref": "ghost"}}]})"}},
       "parts/a.json: /components/0/other: dangling reference: no object with id \"ghost\" in this file"},
      {"a missing template named inside a part",
       {{"scenes/s.json", R"({"objects": [{"include": "parts/a.json"}]})"},
        {"parts/a.json", R"({"children": [{"template": "templates/none.json"}]})"}},
       "parts/a.json: /children/0/template: cannot open \"templates/none.json\""},
      {"an include inside a template",
       {{"scenes/s.json", R"({"objects": [{"template": "templates/t.json"}]})"},
        {"templates/t.json", R"({"name": "T", "children": [{"include": "parts/a.json"}]})"},
        {"parts/a.json", R"({"name": "A"})"}},
       "templates/t.json: /children/0/include: parts are included only in a scene's objects and their children"},
  };
  for (const auto& c : cases) {
    // A directory of its own for each case, so that parts/a.json from one case cannot satisfy the
    // include of another.
    test::TempDir tmp;
    WriteProject(tmp.path(), c.files);
    std::string game = GameError(tmp.path());
    // rfind with position 0 can match only at the start, so the game's error must begin with the
    // message but may go on after it.
    EXPECT_EQ(game.rfind(c.message, 0), 0u) << c.what << "\n got: " << game << "\nwant: " << c.message;
    CheckReport r = CheckDataFolder(tmp.path().string());
    // The checker must give the game's whole error, not just the expected beginning. It is looked
    // for among all the errors, as the checker goes on where the game stops and may report more.
    bool found = std::any_of(r.errors.begin(), r.errors.end(), [&](const std::string& e) { return e == game; });
    EXPECT_TRUE(found) << c.what << ": the checker does not say: " << game
                       << "\nit says: " << (r.errors.empty() ? "nothing" : r.errors.front());
  }
}

// A part included by several scenes has its faults reported once, each one, at the pointer
// of the part's file; the scenes' own faults stay theirs.
TEST(Include, TheCheckerReportsEachFaultOfASharedPartOnce) {
  test::TempDir tmp;
  // Two scenes reach the same part at different depths: as the first object in one, and as a child
  // of the second object in the other.
  test::WriteFile(tmp.path() / "project.json", R"({"scenes": [{"name": "S", "path": "scenes/s.json"},
      {"name": "T", "path": "scenes/t.json"}]})");
  test::WriteFile(tmp.path() / "scenes/s.json", R"({"objects": [{"include": "parts/a.json"},
      {"name": "S", "colour": 1}]})");
  test::WriteFile(tmp.path() / "scenes/t.json", R"({"objects": [{"name": "T"}, {"name": "U", "children": [
      {"include": "parts/a.json"}]}]})");
  // The part holds two faults, so a checker that stopped at the first, or that repeated both for
  // the second scene, would give a different list.
  test::WriteFile(tmp.path() / "parts/a.json", R"({"name": "A", "children": [
      {"components": [{"type": "Probe", "speed": "x"}]}, {"name": "B", "tag": "Boss"}]})");
  CheckReport r = CheckDataFolder(tmp.path().string());
  std::vector<std::string> want = {
      "parts/a.json: /children/0/components/0/speed: expected a number, got \"x\"",
      "parts/a.json: /children/1/tag: unknown tag \"Boss\" (project.json lists the tags)",
      "scenes/s.json: /objects/1/colour: unknown key 'colour' of an object",
  };
  // Compares the whole list, so a repeated error, an extra one or a change of order fails.
  EXPECT_EQ(r.errors, want);
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}

}  // namespace
}  // namespace include_test
}  // namespace stomp
