// The game's mix as the runner renders it (--audio-out): headless runs of the real game
// write their sound to a WAV file, and the peaks of each sound's window and the loudness
// of the music and the street are read from it, with the sounds' frames from the dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/Json.h"
#include "support/RenderedMix.h"
#include "support/Scratch.h"

namespace stomp::test {
namespace mix_test {
namespace {

namespace fs = std::filesystem;

std::string Bin() {
  std::string bin = STOMP_BIN_DIR;
  bin += "/stomp";
  return bin;
}

int RunStomp(const std::string& args, std::string* err = nullptr) {
  const std::string errFile = Scratch() + "/mix_err.txt";
  int rc = std::system((Bin() + " " + args + " > /dev/null 2> " + errFile).c_str());
  if (err) {
    std::ifstream in(errFile);
    err->assign(std::istreambuf_iterator<char>(in), {});
  }
  return WEXITSTATUS(rc);
}

// A saved profile with these settings, in a folder of its own.
std::string Profile(const std::string& name, bool sound, bool music) {
  const fs::path dir = fs::path(Scratch()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "progress.txt") << "stomp progress 1\nreached=1\nlast=1\nsound=" << sound << "\nmusic=" << music
                                      << "\nvibration=1\n";
  return dir.string();
}

// A tap in the middle of the title: "Tap to play" starts level 1.
std::string TapToPlay() {
  const std::string path = Scratch() + "/mix_tap.json";
  std::ofstream(path) << R"([{"frame": 30, "pointer": "down", "x": 0.5, "y": 0.5}, {"frame": 33, "pointer": "up"}])";
  return path;
}

// Runs the game headless with `args` and reads back what it rendered and started.
RenderedMix Render(const std::string& name, const std::string& args, int expectedRc = 0) {
  const std::string wav = Scratch() + "/" + name + ".wav", dump = Scratch() + "/" + name + ".json";
  std::string err;
  RenderedMix mix;
  EXPECT_EQ(RunStomp("--headless " + args + " --audio-out " + wav + " --dump " + dump, &err), expectedRc) << err;
  std::string error;
  EXPECT_TRUE(ReadWav(wav, mix, error)) << error;
  EXPECT_EQ(mix.rate, 22050) << "the mixer's rate";
  EXPECT_EQ(mix.channels, 2);
  std::ifstream in(dump);
  const Json d = Json::parse(in);
  for (const Json& s : d["sounds"]["list"]) mix.started.push_back({s["frame"].get<long long>(), s["clip"]});
  EXPECT_NEAR(mix.seconds(), d["frame"].get<double>() / 60, 1.0 / 60) << "a frame's sound for every frame";
  return mix;
}

void ExpectTargets(const RenderedMix& mix, const std::vector<const char*>& clips) {
  for (const char* clip : clips) {
    const auto target = std::find_if(kMixTargets.begin(), kMixTargets.end(),
                                     [&](const MixTarget& t) { return std::string(t.clip) == clip; });
    ASSERT_NE(target, kMixTargets.end()) << clip;
    int count = 0;
    EXPECT_EQ(MissedTargets(mix, *target, count), "");
    EXPECT_GT(count, 0) << "no " << clip << " in the run";
  }
  EXPECT_EQ(mix.ClippedSamples(), 0) << "the mix clips";
}

TEST(RenderedMix, AWonLevelsFootfallsAndStingStandWhereTheyShould) {
  RenderedMix won = Render("mix_won", "--scene 1 --autoplay");
  ExpectTargets(won, {"Footfall", "WinSting"});
}

TEST(RenderedMix, ACarCrushAndTheFailStingStandWhereTheyShould) {
  const std::string hold = Scratch() + "/mix_hold.json";
  std::ofstream(hold) << R"([{"frame": 5, "pointer": "down", "x": 0.5, "y": 0.5}])";
  for (const char* scene : {"1", "4"}) {
    SCOPED_TRACE(scene);
    RenderedMix lost =
        Render(std::string("mix_lost") + scene, std::string("--scene ") + scene + " --outcome --input " + hold, 1);
    ExpectTargets(lost, {"Footfall", "CarCrush", "FailSting"});
  }
}

TEST(RenderedMix, AButtonsClickIsHeardOnTheTitle) {
  // Music off, as a player may set it: the title is silent but for the click.
  RenderedMix title = Render("mix_click", "--scene 0 --frames 60 --input " + TapToPlay() + " --profile " +
                                              Profile("mix_click_profile", true, false));
  ExpectTargets(title, {"UIClick"});
  EXPECT_LT(title.PeakDb(0, 0.45), -60) << "before the tap";
}

TEST(RenderedMix, TheMusicIsHeardOnTheTitleAndCarriesOverTheStreet) {
  RenderedMix title = Render("mix_title", "--scene 0 --frames 300");
  const double titleMusic = title.RmsDb(1.5, 5.0);  // past its fade-in
  EXPECT_GT(titleMusic, -30) << "the title's music is too quiet to hear";
  EXPECT_LT(titleMusic, -15);
  // Into level 1 from the title, once with the sound off (music alone), once with the music
  // off (the street alone); the giant stands still.
  const std::string args = "--scene 0 --frames 360 --input " + TapToPlay() + " --profile ";
  RenderedMix music = Render("mix_music_alone", args + Profile("mix_music_profile", false, true));
  RenderedMix street = Render("mix_street_alone", args + Profile("mix_street_profile", true, false));
  const double musicDb = music.RmsDb(3.5, 6.0), streetDb = street.RmsDb(3.5, 6.0);
  EXPECT_GT(streetDb, -45) << "the street is silent";
  EXPECT_GE(musicDb - streetDb, 6) << "music " << musicDb << " dBFS RMS, street " << streetDb;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run that writes no sound mixes none: what it prints, dumps and exits with is the same.
TEST(RenderedMix, ARunWithoutAudioOutEndsAsTheOneThatWritesIt) {
  const std::string hold = Scratch() + "/mix_same_hold.json";
  std::ofstream(hold) << R"([{"frame": 5, "pointer": "down", "x": 0.5, "y": 0.5}])";
  const struct {
    std::string args;
    int rc;
  } cases[] = {
      {"--scene 0 --frames 200 --input " + TapToPlay(), 0},
      {"--scene 4 --outcome --input " + hold, 1},
      {"--scene 22 --autoplay --seed 2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string base = Scratch() + "/mix_same", wav = base + ".wav";
    const std::string run = Bin() + " --headless " + c.args + " --dump " + base;
    for (const char* with : {"_with", "_without"}) {
      const std::string out = std::string(with) == "_with" ? " --audio-out " + wav : "";
      const int rc = std::system((run + with + ".json" + out + " > " + base + with + ".txt 2>&1").c_str());
      EXPECT_EQ(WEXITSTATUS(rc), c.rc) << with;
    }
    EXPECT_EQ(ReadFile(base + "_without.txt"), ReadFile(base + "_with.txt"));
    const std::string dump = ReadFile(base + "_without.json");
    EXPECT_NE(dump.find("\"sounds\""), std::string::npos);
    EXPECT_EQ(dump, ReadFile(base + "_with.json"));
  }
}

TEST(RenderedMix, AnAudioFileThatCannotBeWrittenIsACommandLineError) {
  std::string err;
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--headless --frames 5 --audio-out " + Scratch() + "/missing/out.wav", "--audio-out: the folder"},
      {"--headless --frames 5 --audio-out " + Scratch(), "is a folder, not a file"},
      {"--headless --frames 30 --audio-out /dev/full", "--audio-out: cannot write \"/dev/full\""},
      {"--frames 5 --audio-out " + Scratch() + "/window.wav", "--audio-out: needs --headless"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunStomp(c.args, &err), 2) << c.args;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
  }
}

}  // namespace
}  // namespace mix_test
}  // namespace stomp::test
