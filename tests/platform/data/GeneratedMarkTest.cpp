/*
 * Checks that a "generated" entry at the top of a project, scene, template or material file is
 * accepted and stays out of the loaded state, and that its value must be text. Both tests write
 * the same small project to a temporary folder and load its scene; they differ only in the mark
 * given to the scene file.
 */
#include <gtest/gtest.h>

#include "platform/data/Dump.h"
#include "support/Fixture.h"
#include "tools/Shell.h"

namespace stomp {
namespace generated_mark_test {
namespace {

// A tool-written project: every file carries the "generated" entry at its top.
void WriteMarkedProject(const std::filesystem::path& dir, const std::string& mark) {
  // The mark is pasted into the scene as raw JSON, so a caller passes text with its quotes or a
  // bare value such as true. The other three files keep a valid mark, which leaves the scene as
  // the only possible source of an error about it.
  test::WriteFile(dir / "project.json",
                  R"({"generated": "tools/levelgen", "scenes": [{"name": "S", "path": "scenes/s.json"}]})");
  test::WriteFile(dir / "scenes/s.json", R"({"generated": )" + mark + R"(, "name": "S", "objects": [
      {"template": "templates/t.json"}]})");
  test::WriteFile(dir / "templates/t.json", R"({"generated": "tools/levelgen", "name": "T", "components": [
      {"type": "MeshRenderer", "mesh": "Cube", "sharedMaterial": {"asset": "materials/m.json"}}]})");
  test::WriteFile(dir / "materials/m.json",
                  R"({"generated": "tools/levelgen", "type": "Material", "color": [1, 0, 0, 1]})");
}

TEST(GeneratedMark, IsAcceptedAtTheTopOfEveryKindOfFileAndIsNotData) {
  test::TempDir tmp;
  WriteMarkedProject(tmp.path(), R"("tools/levelgen")");
  // Declared after the temporary folder, so the fixture is destroyed first and its files exist for
  // as long as it does.
  test::Fixture f(tmp.path().string());
  ASSERT_NO_THROW(f.LoadScene(0));
  Json d = DumpState(f.engine());
  ASSERT_EQ(d["objects"].size(), 1u);
  EXPECT_EQ(d["objects"][0]["name"], "T");
  // The renderer is the template's only listed component but has index 1 in the dump, because
  // another component comes before it.
  EXPECT_EQ(d["objects"][0]["components"][1]["fields"]["sharedMaterial"]["asset"], "materials/m.json");
  // Searches the whole dump as text, so the mark would be found at any depth.
  EXPECT_EQ(d.dump().find("generated"), std::string::npos);
}

TEST(GeneratedMark, MustNameTheTool) {
  test::TempDir tmp;
  WriteMarkedProject(tmp.path(), "true");
  test::Fixture f(tmp.path().string());
  try {
    // The fixture above was made without an error because project.json has a valid mark; the scene
    // file is read only here.
    f.LoadScene(0);
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(), "scenes/s.json: /generated: expected the name of the tool that wrote the file, got true");
  }
}

}  // namespace
}  // namespace generated_mark_test
}  // namespace stomp
