// Reading a whole data file: what it holds, or why it cannot be read, and every opening counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Files.h"
#include "support/Scratch.h"

namespace stomp {
namespace files_test {
namespace {

namespace fs = std::filesystem;

TEST(Files, ReadWholeFileReadsARegularFileAndSaysWhyAnythingElseCannotBe) {
  const fs::path dir = fs::path(test::Scratch()) / "files_test";
  // Clears what an earlier run left: create_symlink below throws if the link already exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "ten.txt") << "0123456789";
  std::ofstream(dir / "empty.txt");
  fs::create_symlink(dir / "ten.txt", dir / "link.txt");
  const struct {
    // A std::string and not a char pointer, so that one case can hold a NUL: built with length 3,
    // "a\0b" keeps all its characters.
    std::string path;
    // The limit is inclusive: the ten bytes of ten.txt are read at 10 and refused at 9.
    size_t limit;
    const char* text;   // read, or nullptr
    const char* error;  // when not read
  } cases[] = {
      {(dir / "ten.txt").string(), 10, "0123456789", ""},
      {(dir / "empty.txt").string(), 10, "", ""},
      {(dir / "link.txt").string(), 10, "0123456789", ""},
      {(dir / "ten.txt").string(), 9, nullptr, "is 10 bytes, above the limit of 9 bytes"},
      {(dir / "missing.txt").string(), 10, nullptr, "cannot open"},
      {(dir / "folder").string(), 10, nullptr, "is a folder, not a file"},
      {"/dev/null", 10, nullptr, "is not a regular file"},
      {std::string("a\0b", 3), 10, nullptr, "the path holds a NUL character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand so that the empty file proves something: out must become "", which fails
    // if the text is appended or out is left alone.
    std::string out = "left over", error;
    // The count runs on through the process, so each case compares it with its own starting value.
    const long long opened = DataFilesOpened();
    const bool read = ReadWholeFile(c.path, c.limit, out, error);
    EXPECT_EQ(read, c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(out, c.text);
      EXPECT_EQ(DataFilesOpened(), opened + 1);
    } else {
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(DataFilesOpened(), opened) << "refused before it was opened";
    }
  }
}

}  // namespace
}  // namespace files_test
}  // namespace stomp
