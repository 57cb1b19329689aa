/*
 * Feeds faulty data to the loader and checks the words of the error it raises. Scene texts are
 * built in a fresh fixture, and the DataError caught is turned into a string that must contain the
 * expected message, after which the engine must hold no objects. Resource names are handled
 * differently: a bad one gives a null result and a log line, not an exception. The last test makes
 * a Content on a folder that does not exist and expects its constructor to throw.
 */
#include <gtest/gtest.h>

#include "platform/data/Content.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace errors_test {
namespace {

using test::Fixture;

// Builds the text as if it were the file scenes/case.json, the name that then opens most of the
// messages. Only DataError is caught; another exception would leave this function and fail the
// test.
std::string ErrorOf(Fixture& f, const std::string& json) {
  try {
    f.Build(json, "scenes/case.json");
  } catch (const DataError& e) {
    return e.what();
  }
  // Matches none of the expected messages, so a faulty text that builds without complaint fails
  // its case and shows this as what it got.
  return "(no error)";
}

TEST(DataErrors, NameTheFileThePointerAndWhatWasExpected) {
  // After the file name comes a JSON pointer whose indexes start at 0:
  // /objects/0/components/0/speed is the speed of the first component of the first object, and a
  // duplicate id is reported at the second object, /objects/1/id.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})",
       "scenes/case.json: /objects/0/components/0/speed: expected a number, got \"fast\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/case.json: /objects/0/components/0/type: unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
       "scenes/case.json: /objects/0/components/0/sped: unknown field 'sped' of Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": {"ref": "ghost"}}]}]})",
       "scenes/case.json: /objects/0/components/0/other: dangling reference: no object with id \"ghost\" in this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "pokes": 3}]}]})",
       "scenes/case.json: /objects/0/components/0/pokes: field 'pokes' of Probe is run-time state and cannot be set"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": {"template": "../secret.json"}}]}]})",
       "scenes/case.json: /objects/0/components/0/spawn/template: path \"../secret.json\" must be relative to the data "
       "folder, "
       "without '..' or empty parts"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": {"template": "/etc/passwd"}}]}]})",
       "must be relative to the data folder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": {"template": "templates/none.json"}}]}]})",
       "cannot open \"templates/none.json\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": {"template": "templates/bad.json"}}]}]})",
       "templates/bad.json: invalid JSON"},
      {R"({"objects": [{"name": "A", "layer": "Water"}]})",
       "scenes/case.json: /objects/0/layer: expected a layer name of project.json or a number 0..31, got \"Water\""},
      {R"({"objects": [{"name": "A", "tag": "Boss"}]})", "scenes/case.json: /objects/0/tag: unknown tag \"Boss\""},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "scenes/case.json: /objects/0/position: expected an array of 3 numbers, got [1,2]"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "scenes/case.json: /objects/0/colour: unknown key 'colour'"},
      {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "scenes/case.json: /objects/1/id: duplicate id \"a\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"ref": "x", "method": "Fly"}]}]}]})",
       "scenes/case.json: /objects/0/components/0/onPoke/0: dangling reference"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Probe", "onPoke": [{"ref": "x", "component": "Probe",
          "method": "Fly"}]}]}]})",
       "scenes/case.json: /objects/0/components/0/onPoke/0/method: no operation 'Fly' on Probe"},
      // A word where the operation takes a number would otherwise arrive as 0.
      {R"({"objects": [{"id": "x", "components": [{"type": "Probe", "onPoke": [{"ref": "x", "component": "Probe",
          "method": "PokeWith", "arg": "music"}]}]}]})",
       "scenes/case.json: /objects/0/components/0/onPoke/0/arg: expected a number, got \"music\""},
  };
  for (const auto& c : cases) {
    // A new engine for each case, so that the check for leftover objects sees this build alone.
    Fixture f;
    std::string msg = ErrorOf(f, c.json);
    // The message is searched for, not compared whole, so a case may give just the part that
    // matters, such as "templates/bad.json: invalid JSON", and leave out details that follow it.
    EXPECT_NE(msg.find(c.message), std::string::npos) << "got: " << msg << "\nwanted: " << c.message;
    EXPECT_TRUE(f.engine().AllObjects().empty()) << "a failed build leaves nothing behind: " << c.json;
  }
}

TEST(DataErrors, ResourceNamesCannotLeaveTheResourcesFolder) {
  Fixture f;
  // Each name is refused by itself: a parent folder, a subfolder, a bare "..", a single backslash
  // (escaped here) and the empty name.
  for (const char* bad : {"../project", "a/b", "..", "a\\b", ""}) {
    EXPECT_EQ(f.content().LoadResource(bad), nullptr) << bad;
  }
  EXPECT_TRUE(Log::Contains("Resources: invalid resource name \"../project\" (no '..', '/' or '\\')"));
}

TEST(DataErrors, AMissingProjectFileIsReported) {
  try {
    Content c(test::Fixture::FixturesDir() + "/nowhere");
    // Reached when the constructor does not throw; without it the test would pass with no error at
    // all.
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "project.json: /: cannot open \"project.json\"");
  }
}

}  // namespace
}  // namespace errors_test
}  // namespace stomp
