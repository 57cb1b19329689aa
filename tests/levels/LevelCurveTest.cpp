// Every shipped level played headless through the runner (a batch per level): the bot wins
// it on each of ten seeds, letting go at least once, and so does the bot given a player's
// reaction time (it acts 0.2 s after it decides, so the street must leave that margin); a
// finger held from the start (or from any moment of the first five seconds) to the end
// loses it. Forty players of a random rhythm (holds and pauses of random length, blind to
// the street) win the first levels now and then, and less and less often along the curve.
// The level's difficulty is the number of stops the street demands of the bot
// (its mean over the seeds): a stop is a moment where walking on would have put a foot on
// a car or a person. Each level writes its figures; the curve case then checks that
// difficulty rises over the levels on the whole and writes the table
// (level_figures/table.md in the build tree).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace level_curve_test {
namespace {

using stomp::test::Scratch;

using stomp::Json;
namespace fs = std::filesystem;

constexpr int kSeeds = 10;
constexpr int kHoldSeeds = 3;            // the first car of a level is timed, so seeds change little here
constexpr long long kFrameLimit = 9000;  // 150 s of game time: far beyond any level's walk
constexpr int kRhythmPlayers = 40;
// Of 40 random players, how many more may win a level than the one before it (noise, not
// a harder level before an easier one).
constexpr int kFewMoreWins = 3;
constexpr int kBands = 5;  // the curve in fifths: the players' wins fall from one to the next

struct Outcome {
  std::string word;  // won, lost, unfinished; empty when the runner printed no outcome
  long long frame = 0;
  double seconds = 0;
  double progress = 0;  // share of the street walked, 0..1
  int stops = -1;       // the bot's stops; -1 without the bot
  std::string output;
};

// The runs of one level on seeds 1..seeds, in one batch of the runner (one process, one
// outcome line per run), by seed.
std::vector<Outcome> Play(int level, int seeds, const std::string& args, const std::string& tag) {
  const std::string out = Scratch() + "/level" + std::to_string(level) + "_" + tag + ".out";
  const std::string cmd = std::string(STOMP_BIN_DIR) + "/stomp --levels " + std::to_string(level) + " --seeds 1-" +
                          std::to_string(seeds) + " --frames " + std::to_string(kFrameLimit) + " " + args + " > " +
                          out + " 2>&1";
  std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<Outcome> runs(static_cast<size_t>(seeds));
  for (Outcome& o : runs) o.output = text;
  static const std::regex line(
      R"(level \d+ seed (\d+): outcome: (\w+) "[^"]*" at frame (\d+) \(([0-9.]+) s of game time\), ([0-9.]+)% of the way(, (\d+) stops)?)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const int seed = std::stoi(m[1]);
    if (seed < 1 || seed > seeds) continue;
    Outcome& o = runs[static_cast<size_t>(seed - 1)];
    o.word = m[2];
    o.frame = std::stoll(m[3]);
    o.seconds = std::stod(m[4]);
    o.progress = std::stod(m[5]) / 100.0;
    if (m[7].matched) o.stops = std::stoi(m[7]);
    o.output = m.str();
  }
  return runs;
}

std::string HoldScript() {
  const std::string path = Scratch() + "/hold_through.json";
  std::ofstream(path) << R"([{"frame": 0, "pointer": "down"}])";
  return path;
}

Json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return Json::parse(in, nullptr, false);
}

int LevelCount() {
  Json project = ReadJson(fs::path(STOMP_DATA_DIR) / "project.json");
  if (project.is_discarded()) return 0;
  // The levels follow the title; the streets built in the game come after them.
  int levels = 0;
  for (const Json& s : project["scenes"]) levels += s["path"].get<std::string>().rfind("scenes/level", 0) == 0;
  return levels;
}

// Street length: from the giant's start to the finish line.
double StreetLength(int level) {
  Json scene = ReadJson(fs::path(STOMP_DATA_DIR) / "scenes" / ("level" + std::to_string(level) + ".json"));
  if (scene.is_discarded()) return 0;
  for (const Json& o : scene["objects"])
    if (o.value("name", "") == "Finish") return o["position"][2].get<double>();
  return 0;
}

fs::path FiguresDir() { return fs::path(STOMP_LEVEL_FIGURES); }

constexpr const char* kReaction = "0.2";  // seconds: a player's usual reaction time

struct Figures {
  int level = 0;
  double length = 0, botMean = 0, botMax = 0, difficulty = 0;
  int fewestStops = 0;
  int botWins = 0, lateWins = 0;  // of kSeeds
  double lateMean = 0;            // the reacting bot's mean time to win
};

std::vector<int> Levels() {
  std::vector<int> v(static_cast<size_t>(std::max(LevelCount(), 0)));
  std::iota(v.begin(), v.end(), 1);
  return v;
}

class PlayedHeadless : public ::testing::TestWithParam<int> {};

TEST_P(PlayedHeadless, TheBotWinsWithStopsAndHoldingThroughLoses) {
  const int level = GetParam();
  Figures f;
  f.level = level;
  f.length = StreetLength(level);
  ASSERT_GT(f.length, 0) << "level " << level << " has no finish";

  std::vector<double> botTimes;
  int stops = 0;
  f.fewestStops = 1 << 20;
  const std::vector<Outcome> bot = Play(level, kSeeds, "--autoplay", "bot");
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const Outcome& o = bot[static_cast<size_t>(seed - 1)];
    EXPECT_EQ(o.word, "won") << "the bot on seed " << seed << ": " << o.output;
    EXPECT_GE(o.stops, 1) << "seed " << seed << ": the street never asked the bot to stop";
    f.botWins += o.word == "won";
    botTimes.push_back(o.seconds);
    stops += std::max(o.stops, 0);
    f.fewestStops = std::min(f.fewestStops, o.stops);
  }
  double lateTimes = 0;
  const std::vector<Outcome> reacting = Play(level, kSeeds, "--autoplay --reaction " + std::string(kReaction), "react");
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const Outcome& o = reacting[static_cast<size_t>(seed - 1)];
    EXPECT_EQ(o.word, "won") << "the bot reacting in " << kReaction << " s on seed " << seed << ": " << o.output;
    f.lateWins += o.word == "won";
    lateTimes += o.seconds;
  }
  f.lateMean = lateTimes / kSeeds;
  const std::string hold = HoldScript();
  const std::vector<Outcome> held = Play(level, kHoldSeeds, "--input " + hold, "hold");
  for (int seed = 1; seed <= kHoldSeeds; ++seed) {
    const Outcome& o = held[static_cast<size_t>(seed - 1)];
    EXPECT_EQ(o.word, "lost") << "holding through on seed " << seed << ": " << o.output;
  }
  f.difficulty = static_cast<double>(stops) / kSeeds;
  f.botMean = std::accumulate(botTimes.begin(), botTimes.end(), 0.0) / kSeeds;
  f.botMax = *std::max_element(botTimes.begin(), botTimes.end());

  fs::create_directories(FiguresDir());
  std::ofstream(FiguresDir() / ("level" + std::to_string(level) + ".txt"))
      << f.level << " " << f.length << " " << f.botMean << " " << f.botMax << " " << f.fewestStops << " "
      << f.difficulty << " " << f.botWins << " " << f.lateWins << " " << f.lateMean << "\n";
}

// A level's first lesson cannot be skipped by starting late: a single hold, never released,
// loses whenever it begins (the lesson is set off by the giant's first step, not the clock).
TEST_P(PlayedHeadless, ASingleHoldLosesWheneverItBegins) {
  const int level = GetParam();
  constexpr int kLateSeeds = 5;
  int wins = 0;
  for (int start = 0; start <= 300; start += 30) {  // 0, 0.5, ... 5 s at 60 frames a second
    const std::string script = Scratch() + "/late_hold_" + std::to_string(level) + ".json";
    std::ofstream(script) << R"([{"frame": )" << start << R"(, "pointer": "down"}])";
    const std::vector<Outcome> late = Play(level, kLateSeeds, "--input " + script, "late");
    for (int seed = 1; seed <= kLateSeeds; ++seed) {
      const Outcome& o = late[static_cast<size_t>(seed - 1)];
      EXPECT_EQ(o.word, "lost") << "a hold from frame " << start << " on seed " << seed << ": " << o.output;
      wins += o.word == "won";
    }
  }
  fs::create_directories(FiguresDir());
  std::ofstream(FiguresDir() / ("level" + std::to_string(level) + "_holds.txt"))
      << wins << " " << 11 * kLateSeeds << "\n";
}

// Forty blind players (the runner's --rhythm: random holds and pauses, from the seed): how
// many of them win the level, for the curve case.
TEST_P(PlayedHeadless, RandomRhythmPlayers) {
  const int level = GetParam();
  const std::vector<Outcome> runs = Play(level, kRhythmPlayers, "--rhythm", "rhythm");
  int wins = 0;
  for (int seed = 1; seed <= kRhythmPlayers; ++seed) {
    const Outcome& o = runs[static_cast<size_t>(seed - 1)];
    EXPECT_TRUE(o.word == "won" || o.word == "lost") << "player " << seed << ": " << o.output;
    wins += o.word == "won";
  }
  fs::create_directories(FiguresDir());
  std::ofstream(FiguresDir() / ("level" + std::to_string(level) + "_rhythm.txt")) << wins << "\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayedHeadless, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

// Spearman's rank correlation of the difficulty with the level's number (no ties expected).
double RankCorrelation(const std::vector<double>& d) {
  const size_t n = d.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return d[a] < d[b]; });
  std::vector<double> rank(n);
  for (size_t r = 0; r < n; ++r) rank[order[r]] = static_cast<double>(r);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += (rank[i] - static_cast<double>(i)) * (rank[i] - static_cast<double>(i));
  const double nn = static_cast<double>(n);
  return 1.0 - 6.0 * sum / (nn * (nn * nn - 1.0));
}

TEST(Curve, DifficultyRisesOverTheLevelsOnTheWhole) {
  const int count = LevelCount();
  ASSERT_GE(count, 20) << "the game ships at least twenty levels";
  std::vector<Figures> all;
  std::vector<int> holdWins(static_cast<size_t>(count) + 1, -1);
  std::vector<int> rhythmWins(static_cast<size_t>(count) + 1, -1);
  for (int level = 1; level <= count; ++level) {
    std::ifstream in(FiguresDir() / ("level" + std::to_string(level) + ".txt"));
    Figures f;
    ASSERT_TRUE(in >> f.level >> f.length >> f.botMean >> f.botMax >> f.fewestStops >> f.difficulty >> f.botWins >>
                f.lateWins >> f.lateMean)
        << "no figures for level " << level << " (its test did not run or failed early)";
    std::ifstream holds(FiguresDir() / ("level" + std::to_string(level) + "_holds.txt"));
    int runs = 0;
    int& hw = holdWins[static_cast<size_t>(level)];
    if (!(holds >> hw >> runs)) hw = -1;
    std::ifstream rhythm(FiguresDir() / ("level" + std::to_string(level) + "_rhythm.txt"));
    ASSERT_TRUE(rhythm >> rhythmWins[static_cast<size_t>(level)]) << "no random players' figures for level " << level;
    all.push_back(f);
  }
  std::ostringstream table;
  table << "| level | length (m) | bot wins of " << kSeeds << " | reacting in " << kReaction
        << " s | random players won of " << kRhythmPlayers
        << " | late single holds won | bot's time to win, mean / longest (s) | reacting (s) | fewest stops | "
           "difficulty (mean stops) |\n"
        << "| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n";
  char row[220];
  for (const Figures& f : all) {
    const int hw = holdWins[static_cast<size_t>(f.level)];
    std::snprintf(row, sizeof row, "| %d | %.1f | %d | %d | %d | %s | %.1f / %.1f | %.1f | %d | %.1f |\n", f.level,
                  f.length, f.botWins, f.lateWins, rhythmWins[static_cast<size_t>(f.level)],
                  hw < 0 ? "-" : std::to_string(hw).c_str(), f.botMean, f.botMax, f.lateMean, f.fewestStops,
                  f.difficulty);
    table << row;
  }
  std::ofstream(FiguresDir() / "table.md") << table.str();
  std::printf("%s", table.str().c_str());

  for (const Figures& f : all) {
    EXPECT_EQ(f.botWins, kSeeds) << "level " << f.level << "\n" << table.str();
    EXPECT_EQ(f.lateWins, kSeeds) << "level " << f.level << " leaves no margin for a player's reaction\n"
                                  << table.str();
  }
  std::vector<double> d;
  for (const Figures& f : all) d.push_back(f.difficulty);
  EXPECT_GE(RankCorrelation(d), 0.8) << table.str();
  const size_t fifth = d.size() / 5;
  const double first =
      std::accumulate(d.begin(), d.begin() + static_cast<long>(fifth), 0.0) / static_cast<double>(fifth);
  const double last = std::accumulate(d.end() - static_cast<long>(fifth), d.end(), 0.0) / static_cast<double>(fifth);
  EXPECT_GT(last, 2 * first) << "the last levels are not clearly harder than the first ones\n" << table.str();
}

// Random players win less along the curve: no level lets clearly more of them win than the
// one before it, and their wins fall from each fifth of the levels to the next (where any
// are left to fall); the first levels are won by some.
TEST(Curve, RandomPlayersWinLessBandByBand) {
  const int count = LevelCount();
  ASSERT_GE(count, kBands);
  std::vector<int> wins;
  for (int level = 1; level <= count; ++level) {
    std::ifstream in(FiguresDir() / ("level" + std::to_string(level) + "_rhythm.txt"));
    int w = -1;
    ASSERT_TRUE(in >> w) << "no random players' figures for level " << level;
    wins.push_back(w);
  }
  std::ostringstream row;
  for (int w : wins) row << w << " ";
  for (size_t i = 1; i < wins.size(); ++i)
    EXPECT_LE(wins[i], wins[i - 1] + kFewMoreWins)
        << "level " << i + 1 << " is won by more random players than level " << i << ": " << row.str();
  const size_t per = wins.size() / kBands;
  std::vector<double> band(kBands, 0);
  for (int b = 0; b < kBands; ++b) {
    const auto from = wins.begin() + static_cast<long>(per * static_cast<size_t>(b));
    const auto to = b == kBands - 1 ? wins.end() : from + static_cast<long>(per);
    band[static_cast<size_t>(b)] = std::accumulate(from, to, 0.0) / static_cast<double>(to - from);
  }
  EXPECT_GT(band[0], 0) << row.str();
  for (size_t b = 1; b < band.size(); ++b) {
    if (band[b - 1] > 0)
      EXPECT_LT(band[b], band[b - 1]) << "band " << b + 1 << " of " << kBands << ": " << row.str();
    else
      EXPECT_EQ(band[b], 0) << "band " << b + 1 << " of " << kBands << ": " << row.str();
  }
}

}  // namespace
}  // namespace level_curve_test
