// The record folder under whatever a player's folder may hold: only regular files of a
// bounded size are read, and without waiting; writes never go through a link; removing a
// record removes what stands under its name, never what a link points to; a relative
// XDG_DATA_HOME is not a data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/services/Storage.h"
#include "support/Scratch.h"

namespace stomp {
namespace storage_test {
namespace {

namespace fs = std::filesystem;
using stomp::test::Scratch;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FolderStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(Scratch()) /
          ("storage_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FolderStorageTest, OnlyRegularFilesWithinTheLimitAreReadAndNothingWaits) {
  const fs::path p = dir / "profile" / "rec";
  const struct {
    const char* what;
    void (*make)(const fs::path& p, const fs::path& dir);
    const char* reason;
  } cases[] = {
      {"a folder", [](const fs::path& p, const fs::path&) { fs::create_directories(p); }, "is a folder"},
      {"a link to a folder",
       [](const fs::path& p, const fs::path& d) {
         fs::create_directories(d / "elsewhere");
         fs::create_symlink(d / "elsewhere", p);
       },
       "is a folder"},
      {"a pipe", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p, const fs::path&) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"a huge file",
       [](const fs::path& p, const fs::path&) {
         std::ofstream(p) << "x";
         fs::resize_file(p, uintmax_t{4} << 30);  // sparse: no disk used
       },
       "above the limit"},
      {"a link that loops", [](const fs::path& p, const fs::path&) { fs::create_symlink(p, p); }, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "profile");
    fs::create_directories(dir / "profile");
    c.make(p, dir);
    FolderStorage s((dir / "profile").string());
    std::string out = "untouched", error;
    EXPECT_EQ(s.Read("rec", out, error), Storage::Result::Failed);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
    // Whatever stands there goes, and the record can then be written.
    EXPECT_TRUE(s.Remove("rec", error)) << error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(p)));
    EXPECT_TRUE(s.Write("rec", "new", error)) << error;
    EXPECT_EQ(ReadFile(p), "new");
  }
  EXPECT_TRUE(fs::is_directory(dir / "elsewhere")) << "removing a link removed what it points to";
}

TEST_F(FolderStorageTest, WritesNeverFollowALink) {
  // Links where a writer might put its temporary, or the record itself, pointing at a file
  // of the player's that must stay as it is.
  const fs::path victim = dir / "precious.txt";
  std::ofstream(victim) << "keep me";
  const fs::path profile = dir / "profile";
  for (const char* name : {"rec.tmp", "rec.tmp.1", "rec"}) fs::create_symlink(victim, profile / name);
  for (int pid = 0; pid < 4; ++pid)
    fs::create_symlink(victim, profile / ("rec.tmp." + std::to_string(::getpid()) + "." + std::to_string(pid)));
  FolderStorage s(profile.string());
  std::string error;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.Write("rec", "record " + std::to_string(i), error)) << error;
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(profile / "rec")));
  EXPECT_EQ(ReadFile(profile / "rec"), "record 2");
  // Only the record is left: the temporaries (and the links under their names) are gone.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(profile)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"rec"});
}

TEST_F(FolderStorageTest, UpdateHandsTheSavedRecordToTheMerge) {
  FolderStorage s((dir / "profile").string());
  std::string error;
  std::optional<std::string> seen;
  auto keep = [&](const std::string* saved) {
    seen = saved ? std::optional<std::string>(*saved) : std::nullopt;
    return std::string(saved ? *saved + "+" : "first");
  };
  ASSERT_TRUE(s.Update("rec", keep, error)) << error;
  EXPECT_FALSE(seen.has_value());
  ASSERT_TRUE(s.Update("rec", keep, error)) << error;
  EXPECT_EQ(seen, "first");
  EXPECT_EQ(ReadFile(dir / "profile" / "rec"), "first+");
}

TEST(UserDataFolder, ARelativeXdgDataHomeIsIgnored) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  const struct {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data/x", "/home/p", "/data/x/stomp"},
      {"rel/data", "/home/p", "/home/p/.local/share/stomp"},
      {"./data", "/home/p", "/home/p/.local/share/stomp"},
      {"", "/home/p", "/home/p/.local/share/stomp"},
      {"rel", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg);
    ::setenv("XDG_DATA_HOME", c.xdg, 1);
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(FolderStorage::UserDataFolder("stomp"), c.folder);
  }
  oldXdg ? ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  oldHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace storage_test
}  // namespace stomp
