// The saved progress: written atomically into its folder and read back; a missing record
// is a fresh start, a damaged one a fresh start with a warning; a folder that cannot be
// written lets the game play on and says so once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/flow/Progress.h"
#include "platform/core/Log.h"
#include "platform/services/Storage.h"
#include "support/Scratch.h"

namespace stomp {
namespace progress_test {
namespace {

using stomp::test::Scratch;

namespace fs = std::filesystem;

class ProgressStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(Scratch()) /
          ("progress_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    Log::Clear();
  }
  void TearDown() override {
    Storage::Install(nullptr);
    Progress::Load();  // back to a fresh start for whatever runs next
    fs::remove_all(dir);
  }
  void Use(const fs::path& folder) { Storage::Install(std::make_unique<FolderStorage>(folder.string())); }
  int Warnings(const std::string& part) {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.level == LogLevel::Warning && l.text.find(part) != std::string::npos;
    return n;
  }
  fs::path dir;
};

TEST_F(ProgressStore, WrittenAtomicallyAndReadBack) {
  Use(dir);
  Progress::Load();
  EXPECT_EQ(Progress::Get().reached, 1);
  EXPECT_EQ(Warnings("Progress"), 0) << "a missing record is a fresh start, not a fault";
  Progress::LevelStarted(3);
  Progress::LevelWon(3, 22);
  Progress::Get().settings.music = false;
  Progress::Save();
  EXPECT_TRUE(fs::exists(dir / Progress::kRecord));
  EXPECT_FALSE(fs::exists(dir / (std::string(Progress::kRecord) + ".tmp"))) << "the temporary file is renamed";

  Progress::Get() = Progress{};
  Progress::Load();
  EXPECT_EQ(Progress::Get().reached, 4);
  EXPECT_EQ(Progress::Get().last, 3);
  EXPECT_EQ(Progress::Get().settings, (PlayerSettings{true, false, true}));
  EXPECT_EQ(Progress::NextLevel(22), 4);

  Progress::LevelWon(22, 22);
  EXPECT_EQ(Progress::Get().reached, 22) << "the last level unlocks nothing beyond the list";
  Progress::LevelWon(2, 22);
  EXPECT_EQ(Progress::Get().reached, 22) << "an earlier win never takes progress back";

  Progress::Reset();
  EXPECT_EQ(Progress::Get().reached, 1);
  EXPECT_FALSE(fs::exists(dir / Progress::kRecord));
}

TEST_F(ProgressStore, ADamagedRecordIsAFreshStartWithAWarning) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"not ours", "{\"reached\": 5}\n"},
      {"empty", ""},
      {"bad number", "stomp progress 1\nreached=five\n"},
      {"no value", "stomp progress 1\nreached\n"},
      {"out of range", "stomp progress 1\nreached=0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    fs::create_directories(dir);
    std::ofstream(dir / Progress::kRecord) << c.text;
    Use(dir);
    Progress::Get().reached = 9;
    Progress::Load();
    EXPECT_EQ(Progress::Get().reached, 1);
    EXPECT_EQ(Progress::Get().settings, PlayerSettings{});
    EXPECT_EQ(Warnings("damaged"), 1);
  }
  // A record from a later version with names this one does not know still reads.
  std::ofstream(dir / Progress::kRecord) << "stomp progress 1\nreached=7\nstars=12\n";
  Log::Clear();
  Progress::Load();
  EXPECT_EQ(Progress::Get().reached, 7);
  EXPECT_EQ(Warnings("Progress"), 0);
}

TEST_F(ProgressStore, AFolderThatCannotBeWrittenSaysSoOnceAndPlaysOn) {
  // A regular file where the folder should be: no folder can be made there, even by root.
  fs::create_directories(dir);
  std::ofstream(dir / "blocked") << "not a folder";
  Use(dir / "blocked" / "stomp");
  Progress::Load();
  for (int level = 1; level <= 3; ++level) {
    Progress::LevelStarted(level);
    Progress::LevelWon(level, 22);
  }
  EXPECT_EQ(Progress::Get().reached, 4) << "progress is kept for the run";
  EXPECT_EQ(Warnings("cannot save progress"), 1);
}

TEST_F(ProgressStore, NoStorageReadsAndWritesNothing) {
  Storage::Install(nullptr);
  Progress::Load();
  Progress::LevelWon(1, 22);
  EXPECT_EQ(Progress::Get().reached, 2);
  EXPECT_EQ(Warnings("Progress"), 0);
}

}  // namespace
}  // namespace progress_test
}  // namespace stomp
