/*
 * Runs the Python level generator into a temporary folder and compares the result with the data
 * folder in both directions. Each generated file must carry the generator's mark and equal its
 * shipped copy, while a shipped file outside the generated set must not carry the mark. Paths
 * relative to each root pair up the two trees.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/data/Json.h"
#include "tools/Shell.h"

namespace stomp {
namespace generator_test {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// A file says it was written by the generator: a top-level "generated" entry (JSON), a
// "generated" text chunk (PNG) or the generator named in the asset block (glTF binary).
bool MarkedGenerated(const fs::path& p) {
  std::string bytes = ReadFile(p);
  if (p.extension() == ".png") return bytes.find(std::string("tEXtgenerated\0tools/levelgen", 27)) != std::string::npos;
  if (p.extension() == ".glb") {
    // The first chunk's length sits at bytes 12 to 15 and its JSON starts at 20, so anything
    // shorter has nothing to read.
    if (bytes.size() < 20) return false;
    const uint32_t length = static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8 |
                            static_cast<uint8_t>(bytes[14]) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(bytes[15])) << 24;
    // With exceptions off, malformed JSON yields a value that is not an object, and the file
    // counts as unmarked. substr cuts a length that runs past the end.
    Json j = Json::parse(bytes.substr(20, length), nullptr, false);
    return j.is_object() && j.contains("asset") && j["asset"].value("generator", "") == "tools/levelgen";
  }
  if (p.extension() != ".json") return false;
  Json j = Json::parse(bytes, nullptr, false);
  return j.is_object() && j.value("generated", "") == "tools/levelgen";
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> out;
  // Folders themselves are left out, so an empty one makes no difference.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

TEST(LevelGenerator, ReproducesTheDataFolderByteForByte) {
  test::TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  auto run = test::RunCommand("python3 '" + test::RepoDir() + "/tools/levelgen/levels.py' --out '" +
                              tmp.path().string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  const fs::path data = STOMP_DATA_DIR;
  auto generated = FilesUnder(tmp.path());
  auto shipped = FilesUnder(data);
  // Without a minimum, a generator that wrote nothing would pass the loop below.
  ASSERT_GT(generated.size(), 20u);
  for (const auto& rel : generated) {
    EXPECT_TRUE(MarkedGenerated(tmp.path() / rel)) << rel << " does not say it is generated";
    // A missing file ends the test here, before its shipped copy is read; differing files are all
    // listed.
    ASSERT_TRUE(shipped.count(rel)) << "data/" << rel << " is missing: run python3 tools/levelgen/levels.py";
    // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure message.
    EXPECT_TRUE(ReadFile(tmp.path() / rel) == ReadFile(data / rel))
        << "data/" << rel << " differs from the generator's output: run python3 tools/levelgen/levels.py";
  }
  // What the generator no longer writes must not claim to come from it.
  for (const auto& rel : shipped) {
    // Files in both trees were compared above; the rest may be written by hand.
    if (generated.count(rel)) continue;
    EXPECT_FALSE(MarkedGenerated(data / rel)) << "data/" << rel << " is marked generated but the generator "
                                              << "does not write it any more (a stale file): delete it";
  }
}

}  // namespace
}  // namespace generator_test
}  // namespace stomp
