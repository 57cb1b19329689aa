#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace runner_test {
namespace {

std::string Bin() { return std::string(STOMP_BIN_DIR) + "/stomp"; }
std::string Fixtures() { return STOMP_TEST_FIXTURES; }

// `env` goes before the program: variables to set or (env -u) take away.
int RunStomp(const std::string& args, std::string* err = nullptr, const std::string& env = "") {
  // Per process: ctest runs the tests of this file side by side.
  std::string errFile = stomp::test::Scratch() + "/stomp_err_" + std::to_string(getpid()) + ".txt";
  int rc = std::system((env + " " + Bin() + " " + args + " 2> " + errFile).c_str());
  if (err) {
    std::ifstream in(errFile);
    err->assign(std::istreambuf_iterator<char>(in), {});
  }
  return WEXITSTATUS(rc);
}

TEST(Runner, WritesACompleteDumpOfAFixtureScene) {
  std::string dump = stomp::test::Scratch() + "/stomp_dump.json";
  std::string input = stomp::test::Scratch() + "/stomp_input.json";
  std::ofstream(input) << R"([{"frame": 2, "pointer": "down", "x": 0.5, "y": 0.5}, {"frame": 4, "pointer": "up"}])";
  ASSERT_EQ(RunStomp("--headless --data " + Fixtures() + "/project --frames 5 --input " + input + " --dump " + dump),
            0);
  std::ifstream in(dump);
  auto d = stomp::Json::parse(in);
  EXPECT_EQ(d["frame"], 5);
  EXPECT_EQ(d["scene"]["name"], "Start");
  EXPECT_EQ(d["objects"][1]["path"], "A/B");
  EXPECT_EQ(d["objects"][1]["layer"], "Car");
}

TEST(Runner, ExitCodesForBadCommandLinesAndBadData) {
  std::string err;
  EXPECT_EQ(RunStomp("--frames lots", &err), 2);
  EXPECT_NE(err.find("--frames: expected a non-negative number"), std::string::npos);
  EXPECT_EQ(RunStomp("--bogus", &err), 2);
  EXPECT_EQ(RunStomp("--headless --data " + Fixtures() + "/project --scene Nowhere", &err), 2);
  EXPECT_EQ(RunStomp("--headless --data " + Fixtures() + "/badproject --frames 1", &err), 3);
  EXPECT_NE(err.find("scenes/broken.json: /objects/0/position: expected an array of 3 numbers, got \"far\""),
            std::string::npos)
      << err;
  std::string input = stomp::test::Scratch() + "/stomp_bad_input.json";
  std::ofstream(input) << R"([{"frame": 1, "pointer": "sideways"}])";
  EXPECT_EQ(RunStomp("--headless --data " + Fixtures() + "/project --input " + input, &err), 3);
  EXPECT_NE(err.find("/0/pointer: expected \"down\", \"up\" or \"move\""), std::string::npos) << err;
  EXPECT_EQ(RunStomp("--help"), 0);
}

stomp::Json RunForDump(const std::string& args, int* rc = nullptr, std::string* err = nullptr) {
  std::string dump = stomp::test::Scratch() + "/stomp_keys_dump_" + std::to_string(getpid()) + ".json";
  std::remove(dump.c_str());
  int code = RunStomp(args + " --dump " + dump, err);
  if (rc) *rc = code;
  std::ifstream in(dump);
  return in ? stomp::Json::parse(in) : stomp::Json();
}

// Returns the first component of that type on an object with that path, or null when there is
// none. The pointer leads into `dump`, so the caller must keep the dump in a variable for as long
// as the pointer is used.
const stomp::Json* Component(const stomp::Json& dump, const std::string& path, const std::string& type) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path)
      for (const auto& c : o["components"])
        if (c["type"] == type) return &c;
  return nullptr;
}

// Index 2 of a position is z. Without a Giant the result is -1, which is below the 0.5 that the
// walking test compares with.
double GiantZ(const stomp::Json& dump) {
  for (const auto& o : dump["objects"])
    if (o["path"] == "Giant") return o["position"][2].get<double>();
  return -1;
}

// Standard output of a run of the game executable.
std::string StompOutput(const std::string& args) {
  std::string out;
  FILE* p = popen((Bin() + " " + args + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

TEST(Runner, ABatchPlaysEachRunAsItsOwnProcessWould) {
  const std::string batch = StompOutput("--levels 1-2 --seeds 3-4 --autoplay");
  std::string separate;
  for (int level : {1, 2})
    for (int seed : {3, 4})
      separate +=
          "level " + std::to_string(level) + " seed " + std::to_string(seed) + ": " +
          StompOutput("--headless --autoplay --scene " + std::to_string(level) + " --seed " + std::to_string(seed));
  EXPECT_EQ(batch, separate);
  EXPECT_NE(batch.find("level 2 seed 4: outcome: won \"Level 2\""), std::string::npos) << batch;
  // A lost run makes the batch's exit code.
  std::string hold = ::testing::TempDir() + "/stomp_batch_hold.json";
  std::ofstream(hold) << R"([{"frame": 0, "pointer": "down"}])";
  EXPECT_EQ(RunStomp("--levels 1 --seeds 1-2 --input " + hold + " > /dev/null"), 1);
}

// The runs of a batch on several threads print what they print on one, in the same order
// and to the same streams, with the same exit code: wins, a loss, runs of random players,
// and batches that stop at their first bad run (a level past the last scene, a project
// with bad data) with its message in between.
TEST(Runner, ABatchOnFourThreadsPrintsWhatItPrintsOnOne) {
  const std::string hold = stomp::test::Scratch() + "/stomp_jobs_hold.json";
  std::ofstream(hold) << R"([{"frame": 0, "pointer": "down"}])";
  struct Case {
    std::string args;
    int rc;
  };
  const Case cases[] = {
      {"--levels 1-3 --seeds 1-3 --autoplay", 0},
      {"--levels 2-3 --seeds 5-9 --rhythm --frames 3000", 1},
      {"--levels 1 --seeds 1-5 --input " + hold, 1},
      {"--levels 22-1000000 --seeds 1-3 --frames 3", 2},
      {"--data " + Fixtures() + "/badproject --seeds 1-6 --frames 1", 3},
  };
  const std::string scratch = stomp::test::Scratch() + "/stomp_jobs_" + std::to_string(getpid());
  for (const Case& c : cases) {
    std::string text[2], out[2];
    int rc[2] = {-1, -1};
    for (int i : {0, 1}) {
      const std::string jobs = i == 0 ? " --jobs 1" : " --jobs 4";
      // Both streams in one file (the order between them counts), and stdout alone.
      rc[i] = RunStomp(c.args + jobs + " > " + scratch + ".all 2>&1");
      RunStomp(c.args + jobs + " > " + scratch + ".out 2> /dev/null");
      std::ifstream all(scratch + ".all"), only(scratch + ".out");
      text[i].assign(std::istreambuf_iterator<char>(all), {});
      out[i].assign(std::istreambuf_iterator<char>(only), {});
    }
    EXPECT_EQ(rc[0], c.rc) << c.args << "\n" << text[0];
    EXPECT_EQ(rc[1], rc[0]) << c.args;
    EXPECT_EQ(text[1], text[0]) << c.args;
    EXPECT_EQ(out[1], out[0]) << c.args;
    EXPECT_NE(text[0].find("level "), std::string::npos) << c.args << "\n" << text[0];
  }
}

// Blind players of a random rhythm: one per seed, each its own, and the same again on a
// second batch; every run ends with an outcome line.
TEST(Runner, RhythmPlayersDifferBySeedAndRepeat) {
  const std::string batch = StompOutput("--levels 1 --seeds 1-6 --frames 9000 --rhythm");
  EXPECT_EQ(batch, StompOutput("--levels 1 --seeds 1-6 --frames 9000 --rhythm"));
  std::set<long long> frames;
  int lines = 0;
  for (size_t at = batch.find("outcome: "); at != std::string::npos; at = batch.find("outcome: ", at + 1)) {
    long long frame = 0;
    char word[16] = {};
    ASSERT_EQ(std::sscanf(batch.c_str() + at, "outcome: %15s \"%*[^\"]\" at frame %lld", word, &frame), 2) << batch;
    EXPECT_TRUE(std::string(word) == "won" || std::string(word) == "lost") << batch;
    frames.insert(frame);
    ++lines;
  }
  EXPECT_EQ(lines, 6) << batch;
  EXPECT_GE(frames.size(), 4u) << "the players all played alike: " << batch;
}

TEST(Runner, SceneNamesMatchWithoutRegardToCaseAndAMissListsThem) {
  struct Case {
    const char* scene;
    // The third case selects by index: the title is number 0, so "3" gives Level 3.
    const char* name;
  } cases[] = {{"level 2", "Level 2"}, {"TITLE", "Title"}, {"3", "Level 3"}};
  for (const Case& c : cases) {
    int rc = -1;
    // The quotes keep a name with a space, such as "level 2", together as one shell argument.
    stomp::Json d = RunForDump("--headless --frames 1 --scene \"" + std::string(c.scene) + "\"", &rc);
    EXPECT_EQ(rc, 0) << c.scene;
    EXPECT_EQ(d["scene"]["name"], c.name) << c.scene;
  }
  std::string err;
  EXPECT_EQ(RunStomp("--headless --frames 1 --scene \"Level 99\"", &err), 2);
  EXPECT_NE(err.find("no scene \"Level 99\""), std::string::npos) << err;
  EXPECT_NE(err.find("0 \"Title\", 1 \"Level 1\", 2 \"Level 2\", 3 \"Level 3\""), std::string::npos) << err;
}

TEST(Runner, HeadlessWarningsAndErrorsReachStderrAndInfoDoesNot) {
  // A scene that plays a sound definition without clips warns once it starts.
  std::string dir = stomp::test::Scratch() + "/stomp_warn";
  std::system(("rm -rf " + dir + " && cp -r " + Fixtures() + "/audio " + dir).c_str());
  std::ofstream(dir + "/scenes/one.json") << R"({"name": "One", "objects": [{"name": "Cue", "components": [
      {"type": "SoundCue", "sound": {"asset": "audio/sounds/Empty.json"}}]}]})";
  std::string err;
  EXPECT_EQ(RunStomp("--headless --frames 3 --data " + dir, &err), 0);
  EXPECT_NE(err.find("[warning] AudioManager: sound definition \"Empty\" has no clip to play"), std::string::npos)
      << err;
  EXPECT_EQ(err.find("[info]"), std::string::npos) << err;
}

TEST(Runner, SpaceWalksLikeThePointerAndEscapePausesTheLevel) {
  std::string input = stomp::test::Scratch() + "/stomp_keys_" + std::to_string(getpid()) + ".json";
  struct Case {
    const char* what;
    const char* script;
    bool walks;
    bool paused;
  } cases[] = {
      {"space held", R"([{"frame": 5, "key": "Space", "state": "down"}])", true, false},
      {"nothing held", "[]", false, false},
      {"escape before holding", R"([{"frame": 3, "key": "Escape"}, {"frame": 4, "key": "Escape", "state": "up"},
          {"frame": 5, "pointer": "down"}])",
       false, true},
      {"escape twice", R"([{"frame": 3, "key": "Escape"}, {"frame": 4, "key": "Escape", "state": "up"},
          {"frame": 6, "key": "Escape"}, {"frame": 7, "pointer": "down"}])",
       true, false},
  };
  for (const Case& c : cases) {
    std::ofstream(input) << c.script;
    stomp::Json d = RunForDump("--headless --scene 1 --frames 120 --input " + input);
    ASSERT_FALSE(d.is_null()) << c.what;
    EXPECT_EQ(GiantZ(d) > 0.5, c.walks) << c.what << ": giant at z " << GiantZ(d);
    const stomp::Json* key = Component(d, "Canvas", "PauseMenu");
    ASSERT_NE(key, nullptr) << c.what;
    EXPECT_EQ((*key)["fields"]["paused"], c.paused) << c.what;
  }
}

// The outcome line's time is the game time at the outcome, not when the run stopped (the
// result page comes in for a while after the outcome before the run ends).
TEST(Runner, TheOutcomeLineGivesTheGameTimeOfTheOutcome) {
  const std::string out = stomp::test::Scratch() + "/stomp_outcome_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(RunStomp("--headless --autoplay --scene 1 > " + out), 0);
  std::ifstream in(out);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  long long frame = 0;
  double seconds = 0;
  const size_t at = text.find("outcome: won");
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_EQ(
      std::sscanf(text.c_str() + at, "outcome: won \"%*[^\"]\" at frame %lld (%lf s of game time)", &frame, &seconds),
      2)
      << text;
  // A won walk runs at full speed to its end: one frame is 1/60 s of game time.
  EXPECT_NEAR(seconds, static_cast<double>(frame) / 60.0, 1.0 / 60.0 + 0.005) << text;
}

TEST(Runner, EscapeOnTheTitleEndsTheRun) {
  std::string input = stomp::test::Scratch() + "/stomp_quit.json";
  std::ofstream(input) << R"([{"frame": 10, "key": "Escape"}])";
  stomp::Json d = RunForDump("--headless --scene 0 --frames 600 --input " + input);
  EXPECT_EQ(d["frame"], 10);
}

// Leaves out --headless and removes the display variables, so the result is the same on a desktop,
// where a window could otherwise open.
TEST(Runner, AWindowWithoutADisplayExitsWithNoDisplay) {
  std::string err;
  EXPECT_EQ(RunStomp("--frames 5 --data " + Fixtures() + "/project", &err,
                     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"),
            4)
      << err;
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
}

// A copy of the shipped data whose first level has no traffic and, when `parkedCar`, one
// parked car across the right foot's third landing.
std::string QuietLevel(const std::string& tag, bool parkedCar) {
  namespace fs = std::filesystem;
  const fs::path shipped = STOMP_DATA_DIR;
  const fs::path dir = fs::path(stomp::test::Scratch()) / ("stomp_quiet_" + tag + std::to_string(getpid()));
  fs::remove_all(dir);
  // A copy: links leading out of a data folder are refused.
  fs::copy(shipped, dir, fs::copy_options::recursive);
  std::ifstream in(shipped / "scenes/level1.json");
  stomp::Json level = stomp::Json::parse(in);
  stomp::Json kept = stomp::Json::array();
  for (const stomp::Json& o : level["objects"])
    if (o.value("name", "") != "Spawners" && o.value("name", "") != "Walkers") kept.push_back(o);
  if (parkedCar) {
    std::ifstream carIn(shipped / "templates/cars/sedan.json");
    stomp::Json car = stomp::Json::parse(carIn);
    car["position"] = {0.62, 0.4, 23.2};
    for (stomp::Json& c : car["components"])
      if (c["type"] == "CarCon") c["enabled"] = false;
    kept.push_back(car);
  }
  level["objects"] = kept;
  std::ofstream(dir / "scenes/level1.json") << level.dump(1);
  return dir.string();
}

TEST(Runner, FootfallsCrushesAndTheEndsAreFeltInTheDump) {
  std::string input = stomp::test::Scratch() + "/stomp_feel_" + std::to_string(getpid()) + ".json";
  std::ofstream(input) << R"([{"frame": 2, "pointer": "down"}])";
  struct Case {
    const char* what;
    bool parkedCar;
    int frames;
    const char* end;  // the last vibration
    int confetti;
  } cases[] = {{"a walk to the finish", false, 900, "Success", 1}, {"a crushed car", true, 400, "Failure", 0}};
  for (const Case& c : cases) {
    stomp::Json d = RunForDump("--headless --scene 1 --frames " + std::to_string(c.frames) + " --input " + input +
                               " --data " + QuietLevel(c.parkedCar ? "car" : "walk", c.parkedCar));
    ASSERT_FALSE(d.is_null()) << c.what;
    std::vector<std::string> haptics;
    for (const auto& h : d["haptics"]) haptics.push_back(h["type"]);
    ASSERT_GE(haptics.size(), 3u) << c.what;
    EXPECT_EQ(haptics.back(), c.end) << c.what;
    int light = 0, heavy = 0, bumps = 0, hits = 0, confetti = 0;
    for (const auto& h : haptics) light += h == "LightImpact", heavy += h == "HeavyImpact";
    for (const auto& e : d["feel"]) {
      if (e["what"] == "impulse") (e["detail"]["amplitude"].get<double>() > 0.5 ? hits : bumps)++;
      if (e["what"] == "spawn" && e["detail"]["object"] == "Confetti") ++confetti;
    }
    EXPECT_GE(light, 2) << c.what << ": a light vibration on every footfall";
    EXPECT_EQ(bumps, light) << c.what << ": a camera bump on every footfall";
    EXPECT_EQ(heavy, c.parkedCar ? 1 : 0) << c.what;
    EXPECT_EQ(hits, c.parkedCar ? 1 : 0) << c.what << ": a stronger impulse on the crush";
    EXPECT_EQ(confetti, c.confetti) << c.what;
  }
}

// The answers of the dump's feel table to a moment at frame `at`: the kinds of entry
// within one frame after it (the moment's own frame included).
std::set<std::string> AnswersTo(const stomp::Json& feel, long long at) {
  std::set<std::string> out;
  for (const auto& e : feel) {
    const long long f = e["frame"].get<long long>();
    if (f >= at && f <= at + 1) out.insert(e["what"].get<std::string>());
  }
  return out;
}

bool CategoryHas(const std::string& sound) {
  std::ifstream in(std::string(STOMP_DATA_DIR) + "/audio/Category.json");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return text.find("\"" + sound + "\"") != std::string::npos;
}

// The feel table of two runs (the bot on level 1; a walk into a parked car): each moment is
// listed with its frame and answered within one frame by what the player sees, hears and
// feels; a footfall's shake is over within 150 ms; the losing pause after the car crush is
// one second of game time at 0.6 speed, 100 frames of 1/60 s.
TEST(Runner, TheFeelTableAnswersEveryMomentWithinAFrame) {
  std::string input = ::testing::TempDir() + "/stomp_feeltable_" + std::to_string(getpid()) + ".json";
  std::ofstream(input) << R"([{"frame": 2, "pointer": "down"}])";
  const std::set<std::string> footfall{"sound", "particles", "impulse", "haptic"};
  std::set<std::string> thrown{"particles", "impulse"};
  if (CategoryHas("TyreSqueal")) thrown.insert("sound");
  const struct {
    const char* what;
    std::string args;
    std::vector<std::string> moments;  // each must be there
  } runs[] = {
      {"the bot on level 1", "--headless --autoplay --scene 1", {"footfall", "stop hint", "throw", "win"}},
      {"a crushed car",
       "--headless --scene 1 --frames 400 --input " + input + " --data " + QuietLevel("table", true),
       {"footfall", "crush", "impact", "fail"}},
  };
  const std::map<std::string, std::set<std::string>> answers = {
      {"footfall", footfall},
      {"throw", thrown},
      {"crush", {"impact", "sound", "particles", "impulse", "haptic"}},
      {"win", {"sound", "haptic", "spawn"}},
      {"fail", {"sound", "haptic"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const stomp::Json d = RunForDump(run.args);
    ASSERT_FALSE(d.is_null());
    const stomp::Json& feel = d["feel"];
    std::map<std::string, long long> first;
    long long last = -1;
    for (const auto& e : feel) {
      const std::string what = e["what"];
      const long long f = e["frame"];
      EXPECT_GE(f, last) << "the table is out of order at " << what;
      last = f;
      first.emplace(what, f);
      if (auto a = answers.find(what); a != answers.end()) {
        const std::set<std::string> got = AnswersTo(feel, f);
        for (const std::string& kind : a->second) {
          EXPECT_TRUE(got.count(kind)) << what << " at frame " << f << " has no " << kind;
        }
      }
      if (what == "impulse" && e["detail"]["object"] == "Footprint") {
        EXPECT_LE(e["detail"]["duration"].get<double>(), 0.15) << "a footfall shakes too long";
      }
      if (what == "stop hint") {
        EXPECT_GE(e["detail"]["inSeconds"].get<double>(), 1.0) << "the stop hint came late, at frame " << f;
      }
    }
    for (const std::string& m : run.moments) EXPECT_TRUE(first.count(m)) << "no " << m;
    if (first.count("crush") && first.count("fail")) {
      EXPECT_NEAR(static_cast<double>(first["fail"] - first["crush"]), 100.0, 1.0) << "the losing pause changed";
    }
  }
}

}  // namespace
}  // namespace runner_test
