// Saving progress when other runs share the profile or a run dies mid-save: a save merges
// with what was saved meanwhile (never lowering the level reached, keeping names a later
// version wrote); two processes saving at once lose nothing and a reader only ever sees
// whole records; a process killed at any step of a save leaves the old record or the new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/flow/Progress.h"
#include "platform/core/Log.h"
#include "platform/services/Storage.h"
#include "support/Scratch.h"

namespace stomp {
namespace progress_save_test {
namespace {

namespace fs = std::filesystem;
using stomp::test::Scratch;
using Step = FolderStorage::SaveStep;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Warnings(const std::string& part) {
  int n = 0;
  for (const LogLine& l : Log::Lines()) n += l.level == LogLevel::Warning && l.text.find(part) != std::string::npos;
  return n;
}

class ProgressSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::path(Scratch()) / ("save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    Log::Clear();
    Storage::Install(std::make_unique<FolderStorage>(dir.string()));
  }
  void TearDown() override {
    FolderStorage::SetSaveStepHook(nullptr);
    Storage::Install(nullptr);
    Progress::Load();
    fs::remove_all(dir);
  }
  fs::path record() const { return dir / Progress::kRecord; }
  fs::path dir;
};

TEST(ProgressRecord, ASaveMergesWithTheRecordSavedMeanwhile) {
  Progress mine;
  mine.reached = 5;
  mine.last = 4;
  mine.settings.music = false;
  const struct {
    const char* what;
    const char* saved;  // null: no record
    const char* merged;
  } cases[] = {
      {"none saved", nullptr, "stomp progress 2\nreached=5\nlast=4\nsound=1\nmusic=0\nvibration=1\n"},
      {"saved further", "stomp progress 1\nreached=9\nlast=8\nsound=0\nmusic=1\nvibration=1\n",
       "stomp progress 2\nreached=9\nlast=4\nsound=1\nmusic=0\nvibration=1\n"},
      {"saved behind", "stomp progress 1\nreached=2\nlast=1\n",
       "stomp progress 2\nreached=5\nlast=4\nsound=1\nmusic=0\nvibration=1\n"},
      {"a later version's names", "stomp progress 1\nreached=7\nstars=12\noutfit=3\n",
       "stomp progress 2\nreached=7\nlast=4\nsound=1\nmusic=0\nvibration=1\nstars=12\noutfit=3\n"},
      {"damaged", "stomp progress 1\nreached=99\nstars=many\n",
       "stomp progress 2\nreached=5\nlast=4\nsound=1\nmusic=0\nvibration=1\n"},
      {"not ours", "reached=99\n", "stomp progress 2\nreached=5\nlast=4\nsound=1\nmusic=0\nvibration=1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string saved = c.saved ? c.saved : "";
    EXPECT_EQ(Progress::Merge(c.saved ? &saved : nullptr, mine), c.merged);
  }
}

// The streets' records: a day's best meets the one saved meanwhile on the same day as the
// larger of the two and gives way to a later day's; the endless best and the end of the
// levels keep the larger. A record of an older version (none of them) reads as none.
TEST(ProgressRecord, TheStreetsBestsMergeByDayAndByLength) {
  Progress mine;
  mine.dailyDate = 20270105;
  mine.dailyBest = 120;
  mine.endlessBest = 300;
  const std::string head = std::string(Progress::kHeader) + "\nreached=1\nlast=0\nsound=1\nmusic=1\nvibration=1\n";
  const struct {
    const char* what;
    const char* saved;   // after the header
    const char* merged;  // after the header and the settings
  } cases[] = {
      {"an older version's record", "reached=1\n", "dailyDate=20270105\ndailyBest=120\nendlessBest=300\n"},
      {"the same day, further", "dailyDate=20270105\ndailyBest=200\nendlessBest=100\n",
       "dailyDate=20270105\ndailyBest=200\nendlessBest=300\n"},
      {"the same day, shorter", "dailyDate=20270105\ndailyBest=50\nendlessBest=900\nfinished=1\n",
       "finished=1\ndailyDate=20270105\ndailyBest=120\nendlessBest=900\n"},
      {"a later day", "dailyDate=20270106\ndailyBest=40\n", "dailyDate=20270106\ndailyBest=40\nendlessBest=300\n"},
      {"a later day, not walked to the end", "dailyDate=20270106\n", "dailyDate=20270106\nendlessBest=300\n"},
      {"an earlier day", "dailyDate=20270104\ndailyBest=500\n", "dailyDate=20270105\ndailyBest=120\nendlessBest=300\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Saved by this version or by one before it (which wrote no stars and no outfit).
    for (const char* version : {Progress::kHeader, "stomp progress 1"}) {
      SCOPED_TRACE(version);
      const std::string saved = std::string(version) + "\n" + c.saved;
      EXPECT_EQ(Progress::Merge(&saved, mine), head + c.merged);
    }
  }
  Progress read;
  std::string error;
  ASSERT_TRUE(Progress::Parse("stomp progress 1\nreached=3\nlast=2\n", read, error)) << error;
  EXPECT_EQ(read.dailyDate, 0);
  EXPECT_EQ(read.dailyBest, 0);
  EXPECT_EQ(read.endlessBest, 0);
  EXPECT_FALSE(read.finished);
}

TEST_F(ProgressSave, ADailyBestOfAnotherDayIsDroppedAndOneOfAnEarlierDayIgnored) {
  Progress::Load();
  EXPECT_TRUE(Progress::DailyWalked(20270105, 80));
  EXPECT_FALSE(Progress::DailyWalked(20270105, 60)) << "a shorter walk is no best";
  EXPECT_EQ(Progress::DailyBest(20270105), 80);
  EXPECT_FALSE(Progress::DailyWalked(20270104, 500)) << "a walk of a day gone by";
  EXPECT_TRUE(Progress::DailyWalked(20270106, 30));
  EXPECT_EQ(Progress::DailyBest(20270105), 0) << "yesterday's best is dropped";
  EXPECT_EQ(Progress::DailyBest(20270106), 30);
  Progress::Get() = Progress{};
  Progress::Load();
  EXPECT_EQ(Progress::DailyBest(20270106), 30);
}

TEST_F(ProgressSave, ALevelAnotherRunReachedIsKeptAndCountsHere) {
  Progress::Load();
  Progress::LevelStarted(2);
  Progress::LevelWon(2, 22);  // reached 3 here
  // Meanwhile another run of the same profile got further and wrote a name of a later version.
  std::ofstream(record()) << "stomp progress 1\nreached=8\nlast=7\nstars=4\n";
  Progress::Get().settings.sound = false;
  Progress::Save();
  EXPECT_EQ(ReadFile(record()), "stomp progress 2\nreached=8\nlast=2\nsound=0\nmusic=1\nvibration=1\nstars=4\n");
  EXPECT_EQ(Progress::Get().reached, 8) << "the level reached elsewhere is offered here too";
}

Step g_killAt = Step::Locked;
void KillAt(Step step) {
  if (step == g_killAt) ::kill(::getpid(), SIGKILL);
}

TEST_F(ProgressSave, AProcessKilledAtAnyStepOfASaveLeavesTheOldRecordOrTheNew) {
  const std::string before = "stomp progress 1\nreached=3\nlast=2\nsound=1\nmusic=1\nvibration=1\n";
  const std::string after = "stomp progress 2\nreached=9\nlast=8\nsound=1\nmusic=0\nvibration=1\n";
  const struct {
    Step step;
    bool published;  // the new record has its name by then
  } steps[] = {{Step::Locked, false}, {Step::Created, false}, {Step::Written, false},
               {Step::Synced, false}, {Step::Renamed, true},  {Step::FolderSynced, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.step));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(record()) << before;
    Progress::Load();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_killAt = s.step;
      FolderStorage::SetSaveStepHook(KillAt);
      Progress::Get().reached = 9;
      Progress::Get().last = 8;
      Progress::Get().settings.music = false;
      Progress::Save();
      ::_exit(0);  // not reached: the hook ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save never reached the step";
    const std::string text = ReadFile(record());
    EXPECT_TRUE(text == before || text == after) << text;
    EXPECT_EQ(text, s.published ? after : before);
    Log::Clear();
    Progress::Load();
    EXPECT_EQ(Warnings("Progress"), 0);
    EXPECT_EQ(Progress::Get().reached, s.published ? 9 : 3);
    // The next save takes the folder over; what the dead writer left is cleared away.
    Progress::LevelWon(9, 22);
    EXPECT_EQ(Warnings("cannot save"), 0);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{Progress::kRecord});
  }
}

// A writer's loop: each save sets the level reached to the round's number (never above
// what the other writer may have saved by then), so the record's level can only rise.
[[noreturn]] void SaveInALoop(int rounds, bool music) {
  Progress::Load();
  for (int i = 1; i <= rounds; ++i) {
    Progress::Get().reached = i;
    Progress::Get().last = i;
    Progress::Get().settings.music = music;
    Progress::Save();
  }
  ::_exit(Warnings("Progress") == 0 ? 0 : 1);
}

TEST_F(ProgressSave, TwoProcessesSavingAtOnceLoseNothingAndAReaderSeesWholeRecords) {
  constexpr int kRounds = 300;
  fs::create_directories(dir);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) SaveInALoop(kRounds, w == 0);
  }
  FolderStorage reader(dir.string());
  int running = 2, reads = 0, highest = 0, status[2] = {-1, -1};
  bool bad = false;
  // Reads until both writers are done (bounded in case one never ends).
  for (long n = 0; running > 0 && n < 50'000'000 && !bad; ++n) {
    for (int w = 0; w < 2; ++w) {
      int st = 0;
      if (status[w] == -1 && ::waitpid(writers[w], &st, WNOHANG) == writers[w]) status[w] = st, --running;
    }
    std::string text, error;
    const Storage::Result r = reader.Read(Progress::kRecord, text, error);
    if (r == Storage::Result::Missing && highest == 0) continue;
    Progress p;
    if (r != Storage::Result::Ok || !Progress::Parse(text, p, error)) {
      ADD_FAILURE() << "read " << reads << ": " << error << "\n" << text;
      bad = true;
    } else if (p.reached < highest) {
      ADD_FAILURE() << "read " << reads << ": reached went down from " << highest << " to " << p.reached;
      bad = true;
    }
    highest = std::max(highest, p.reached);
    ++reads;
  }
  for (int w = 0; w < 2; ++w) {
    if (status[w] == -1) {
      ASSERT_EQ(::waitpid(writers[w], &status[w], 0), writers[w]);
    }
    EXPECT_TRUE(WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0) << "writer " << w << " could not save";
  }
  EXPECT_GT(reads, 0);
  std::string text, error;
  Progress last;
  ASSERT_EQ(reader.Read(Progress::kRecord, text, error), Storage::Result::Ok);
  ASSERT_TRUE(Progress::Parse(text, last, error)) << error;
  EXPECT_EQ(last.reached, kRounds);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{Progress::kRecord}) << "a temporary was left behind";
}

}  // namespace
}  // namespace progress_save_test
}  // namespace stomp
