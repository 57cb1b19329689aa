// The streets the game builds, through the runner: the street of the day of a date given
// by --date (or by a replay's recorded date) is the same street in every run and another
// one on another date; a date that is not one is refused; the endless street, walked long
// by the bot, keeps its built pieces bounded while its metres rise, and its best is kept
// in the profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data/Json.h"
#include "support/Scratch.h"

namespace street_run_test {
namespace {

using stomp::Json;
using stomp::test::Scratch;
namespace fs = std::filesystem;

int RunStomp(const std::string& args) {
  const std::string cmd =
      std::string(STOMP_BIN_DIR) + "/stomp --headless " + args + " > " + Scratch() + "/street_run.out 2>&1";
  return WEXITSTATUS(std::system(cmd.c_str()));
}

std::string Output() {
  std::ifstream in(Scratch() + "/street_run.out");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Json Dump(const std::string& args) {
  const std::string file = Scratch() + "/street_run_dump.json";
  fs::remove(file);
  RunStomp(args + " --dump " + file);
  std::ifstream in(file);
  return Json::parse(in, nullptr, false);
}

// The street as the dump shows it: every object the builder made, by path and place.
std::string Street(const Json& dump) {
  std::string out;
  for (const Json& o : dump["objects"]) {
    const std::string path = o.value("path", "");
    if (path.rfind("Street/", 0) == 0) out += path + " " + o["position"].dump() + "\n";
  }
  return out;
}

int CountUnderStreet(const Json& dump) {
  int n = 0;
  for (const Json& o : dump["objects"]) n += o.value("path", "").rfind("Street/", 0) == 0;
  return n;
}

const Json& Fields(const Json& dump, const std::string& type) {
  for (const Json& o : dump["objects"])
    for (const Json& c : o["components"])
      if (c["type"] == type) return c["fields"];
  static const Json none;
  return none;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StreetOfTheDay, ADateGivesItsStreetInEveryRunAndAReplayCarriesIt) {
  const std::string daily = "--scene \"Daily Street\" --frames 20";
  const Json first = Dump(daily + " --date 2027-03-04");
  ASSERT_FALSE(first.is_discarded()) << Output();
  const std::string street = Street(first);
  ASSERT_NE(street.find("CarSpawner"), std::string::npos) << street;
  EXPECT_EQ(Fields(first, "StreetBuilder")["date"], "2027-03-04");
  EXPECT_EQ(Street(Dump(daily + " --date 2027-03-04")), street);
  EXPECT_NE(Street(Dump(daily + " --date 2027-03-05")), street);
  // A recording carries the date it was played on: its replay builds the same street.
  const std::string replay = Scratch() + "/street_replay.json";
  std::ofstream(replay) << R"({"seed": 1, "scene": "Daily Street", "date": "2027-03-04", "events": []})";
  EXPECT_EQ(Street(Dump("--frames 20 --input " + replay)), street);
}

// Whatever the date, the street cannot be walked blind (a finger held from the start and
// never lifted is squashed) and the bot with a human's reaction time walks it to the end.
TEST(StreetOfTheDay, EveryDayAsksForStopsAndLeavesTimeToReact) {
  // Held from the first frame, and from a second and a half in.
  const std::string holds[] = {Scratch() + "/street_hold0.json", Scratch() + "/street_hold90.json"};
  std::ofstream(holds[0]) << R"([{"frame": 0, "pointer": "down", "x": 0.5, "y": 0.45}])";
  std::ofstream(holds[1]) << R"([{"frame": 90, "pointer": "down", "x": 0.5, "y": 0.45}])";
  for (const char* date : {"2027-01-01", "2027-01-02", "2027-03-04", "2027-07-19", "2028-02-29"}) {
    SCOPED_TRACE(date);
    const std::string daily = std::string("--scene \"Daily Street\" --date ") + date;
    for (const std::string& hold : holds)
      EXPECT_EQ(RunStomp(daily + " --outcome --frames 4000 --input " + hold), 1) << hold << ": " << Output();
    EXPECT_EQ(RunStomp(daily + " --autoplay --reaction 0.2"), 0) << Output();
  }
}

TEST(StreetOfTheDay, ADateThatIsNotOneIsRefused) {
  for (const char* bad : {"2027-02-30", "2027-13-01", "27-01-01", "2027-1-01", "tomorrow", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RunStomp(std::string("--frames 1 --date \"") + bad + "\""), 2);
    EXPECT_NE(Output().find("--date"), std::string::npos) << Output();
  }
}

TEST(EndlessStreet, ALongWalkKeepsThePiecesBoundedTheMetresRisingAndTheBestKept) {
  const fs::path profile = fs::path(Scratch()) / "endless_profile";
  fs::remove_all(profile);
  const std::string run = "--autoplay --scene \"Endless Street\" --seed 3 --profile " + profile.string();
  // Two and a half and five minutes of walking, both well into the densest band.
  const Json shortWalk = Dump(run + " --frames 9000");
  ASSERT_FALSE(shortWalk.is_discarded()) << Output();
  const Json longWalk = Dump(run + " --frames 18000");
  ASSERT_FALSE(longWalk.is_discarded()) << Output();
  const int metresShort = Fields(shortWalk, "StreetRun")["metres"],
            metresLong = Fields(longWalk, "StreetRun")["metres"];
  const int builtShort = Fields(shortWalk, "StreetBuilder")["built"],
            builtLong = Fields(longWalk, "StreetBuilder")["built"];
  EXPECT_GT(metresShort, 400);
  EXPECT_GT(metresLong, metresShort + 300) << "the bot's walk does not go on";
  // A piece is at most three strides (10.8 m): the walk between the two took at least this many.
  EXPECT_GE(builtLong - builtShort, (metresLong - metresShort) / 11) << "no pieces added ahead";
  // What stands of the street does not grow with the walk: the old pieces are gone.
  EXPECT_LT(CountUnderStreet(longWalk), CountUnderStreet(shortWalk) * 13 / 10) << "pieces behind are not removed";
  EXPECT_LT(longWalk["objects"].size(), shortWalk["objects"].size() * 13 / 10);
  EXPECT_NE(ReadFile(profile / "progress.txt").find("endlessBest=" + std::to_string(metresLong) + "\n"),
            std::string::npos)
      << ReadFile(profile / "progress.txt");
  // A shorter walk later keeps the best.
  Dump(run + " --frames 3000");
  EXPECT_NE(ReadFile(profile / "progress.txt").find("endlessBest=" + std::to_string(metresLong) + "\n"),
            std::string::npos)
      << ReadFile(profile / "progress.txt");
}

}  // namespace
}  // namespace street_run_test
