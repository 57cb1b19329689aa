// The device services: haptic requests, analytics events in a JSON-lines file, the social
// SDK's initialisation and hide/show, and localisation from JSON catalogues.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/Dump.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Localization.h"
#include "platform/services/SocialSdk.h"
#include "support/Fixture.h"

namespace stomp {
namespace services_test {
namespace {

namespace fs = std::filesystem;

// Counts lines, not occurrences: a line holding the text twice adds one.
int LinesContaining(const std::string& part) {
  int n = 0;
  for (const auto& l : Log::Lines()) n += l.text.find(part) != std::string::npos;
  return n;
}

// A data folder of its own with a "services" section and localisation catalogues.
fs::path MakeProject(const std::string& services) {
  // The services text is pasted in as raw JSON, so it must be a complete value such as {}. The
  // process id keeps parallel runs apart, but each call in one process uses the same folder, so
  // the caller removes it when done.
  fs::path dir = fs::temp_directory_path() / ("stomp_services_" + std::to_string(::getpid()));
  fs::create_directories(dir / "localization");
  std::ofstream(dir / "project.json") << R"({"scenes": [{"name": "S", "path": "s.json"}], "services": )" << services
                                      << "}";
  std::ofstream(dir / "s.json") << R"({"name": "S", "objects": []})";
  std::ofstream(dir / "localization/fr.json")
      << R"({"language": "fr", "decimalSeparator": ",", "terms": {"Level": "Niveau", "Tap": "Touchez"}})";
  std::ofstream(dir / "localization/tr.json")
      << R"({"language": "tr", "decimalSeparator": ",", "upperCase": "turkic", "terms": {"Level": "Seviye"}})";
  return dir;
}

// The services keep their state outside any object the tests own, and environment variables
// outlive a test, so both are reset before and after each one. TearDown runs once the locals of
// the test body, its Fixture included, are gone.
struct ServicesTest : ::testing::Test {
  void SetUp() override {
    Haptics::Reset();
    Analytics::Reset();
    SocialSdk::Reset();
    Localization::Reset();
    unsetenv("STOMP_ANALYTICS_FILE");
    unsetenv("STOMP_SOCIAL_APP_ID");
  }
  void TearDown() override { SetUp(); }
};

TEST_F(ServicesTest, EveryHapticRequestIsRecordedWithItsOptionsAndDumped) {
  test::Fixture f;
  Haptics::PlayHaptic(HapticType::HeavyImpact, false, false, nullptr, -1);
  Haptics::PlayHaptic(HapticType::None, true, false, nullptr, 2);
  ASSERT_EQ(Haptics::Requests().size(), 2u);
  EXPECT_EQ(Haptics::Requests()[0].type, HapticType::HeavyImpact);
  EXPECT_FALSE(Haptics::Requests()[0].rumbled);
  EXPECT_EQ(Haptics::Requests()[1].controllerId, 2);
  Json dump = DumpState(f.engine())["haptics"];
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_EQ(dump[0]["type"], "HeavyImpact");
  EXPECT_EQ(dump[1]["fallback"], true);
  EXPECT_STREQ(HapticTypeName(static_cast<HapticType>(12)), "?");
}

TEST_F(ServicesTest, TheAnalyticsFileHoldsEveryEventAfterARun) {
  fs::path file = fs::temp_directory_path() / ("stomp_analytics_" + std::to_string(::getpid()) + ".jsonl");
  fs::remove(file);
  setenv("STOMP_ANALYTICS_FILE", file.c_str(), 1);
  {
    // The inner scope ends the Fixture before the file is read, as the test is about what a
    // finished run leaves behind.
    test::Fixture f;
    Analytics::Initialize();
    Analytics::Start("Level1");
    f.Step(3);
    Analytics::Fail("Level1");
    Analytics::Start("Level1");
    Analytics::Complete("Level1");
    EXPECT_EQ(DumpState(f.engine())["analytics"].size(), 4u);
  }
  std::ifstream in(file);
  std::vector<Json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(Json::parse(l));
  ASSERT_EQ(lines.size(), 4u);
  const char* want[] = {"start", "fail", "start", "complete"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i]["status"], want[i]);
    EXPECT_EQ(lines[i]["name"], "Level1");
  }
  // Fail was called after three steps, so its event carries frame 3.
  EXPECT_EQ(lines[1]["frame"], 3);
  fs::remove(file);
}

TEST_F(ServicesTest, AnAnalyticsSettingMayNotLeaveTheWorkingDirectory) {
  fs::path dir = MakeProject(R"({"analyticsFile": "../escape.jsonl"})");
  test::Fixture f(dir.string());
  Analytics::Initialize();
  // A path leading out through .. is refused with one log line and leaves the file path empty; the
  // event sent afterwards is still recorded in memory.
  EXPECT_EQ(Analytics::FilePath(), "");
  EXPECT_EQ(LinesContaining("must be a relative path"), 1);
  Analytics::Start("S");  // still kept in memory
  EXPECT_EQ(Analytics::Events().size(), 1u);
  fs::remove_all(dir);
}

TEST_F(ServicesTest, ARelativeAnalyticsFileLivesInTheDataFolder) {
  fs::path dir = MakeProject(R"({"analyticsFile": "events.jsonl"})");
  test::Fixture f(dir.string());
  Analytics::Initialize();
  EXPECT_EQ(fs::path(Analytics::FilePath()), dir / "events.jsonl");
  Analytics::Start("S");
  // Checked while the Fixture is still alive: the file has to exist once the first event is sent,
  // not only after the run.
  EXPECT_TRUE(fs::exists(dir / "events.jsonl"));
  fs::remove_all(dir);
}

TEST_F(ServicesTest, WithoutAnAppIdTheSocialSdkFailsToInitialiseAndSaysSoOnce) {
  test::Fixture f;
  int completions = 0;
  // The completion callback runs on failure too, so a caller learns the outcome from IsInitialized
  // rather than from being called back. The second attempt completes again but adds no second log
  // line.
  for (int i = 0; i < 2; ++i) SocialSdk::Initialize([&] { ++completions; }, [](bool) {});
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(SocialSdk::IsInitialized());
  EXPECT_EQ(LinesContaining("no app id"), 1);
  SocialSdk::ActivateApp();
  EXPECT_EQ(SocialSdk::activateAppCount(), 0);
}

TEST_F(ServicesTest, WithAnAppIdTheSocialSdkInitialisesAndCanHideTheGame) {
  fs::path dir = MakeProject(R"({"socialAppId": "1234"})");
  test::Fixture f(dir.string());
  std::vector<bool> shown;
  bool initialisedInCallback = false;
  // The flag is sampled inside the callback because it has to be set before the callback runs, not
  // just by the time Initialize returns.
  SocialSdk::Initialize([&] { initialisedInCallback = SocialSdk::IsInitialized(); },
                        [&](bool s) { shown.push_back(s); });
  EXPECT_TRUE(initialisedInCallback);
  EXPECT_EQ(SocialSdk::appId(), "1234");
  SocialSdk::ActivateApp();
  EXPECT_EQ(SocialSdk::activateAppCount(), 1);
  SocialSdk::SetGameShown(false);
  SocialSdk::SetGameShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  fs::remove_all(dir);
}

TEST_F(ServicesTest, TermsTranslateForTheCurrentLanguageWithItsCulture) {
  fs::path dir = MakeProject("{}");
  struct Case {
    const char* language;
    const char* level;  // Translate("Level")
    const char* upper;  // ToUpper("istanbul straße")
    const char* separator;
  };
  // fr_FR finds fr.json, so the region part is dropped. MakeProject writes no catalogue for en,
  // which gives untranslated keys and the default separator. In all three cases ß widens to SS,
  // while i becomes the dotted İ only under the turkic rule.
  for (Case c : {Case{"fr_FR", "Niveau", "ISTANBUL STRASSE", ","}, Case{"tr", "Seviye", "İSTANBUL STRASSE", ","},
                 Case{"en", "Level", "ISTANBUL STRASSE", "."}}) {
    Localization::SetLanguage(c.language, dir.string());
    EXPECT_EQ(Localization::Translate("Level"), c.level) << c.language;
    EXPECT_EQ(Localization::ToUpper("istanbul straße"), c.upper) << c.language;
    EXPECT_EQ(Localization::DecimalSeparator(), c.separator) << c.language;
    EXPECT_EQ(Localization::Translate("Unknown term"), "Unknown term");
  }
  Localization::SetLanguage("fr", dir.string());
  EXPECT_EQ(Localization::ToUpper("élan"), "ÉLAN");
  // French terms are loaded at this point, so getting "Level" back shows that a refused name also
  // drops the previous language's terms.
  Localization::SetLanguage("../fr", dir.string());  // never reaches a file name
  EXPECT_EQ(Localization::Translate("Level"), "Level");
  fs::remove_all(dir);
}

// A damaged catalogue is one logged error naming the file and the pointer of the fault; the
// terms stay untranslated, the culture rules at their defaults, and nothing throws.
TEST_F(ServicesTest, ADamagedCatalogueIsAnErrorWithFileAndPointerAndLeavesTermsUntranslated) {
  fs::path dir = MakeProject("{}");
  struct Case {
    std::string text;
    const char* error;  // the logged error holds this
  };
  // Balanced brackets, so well-formed JSON nested 600 levels deep; the case using it expects a
  // logged error with a pointer even at that depth.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  // In a JSON Pointer a slash inside a key is written ~1, so the key a/b is reported as
  // /terms/a~1b. The byte \xC3 opens a two-byte UTF-8 character that the closing quote cuts short,
  // which makes that text invalid JSON.
  const Case cases[] = {
      {R"({"terms": {"Level": "Niveau",}})", "localization/fr.json: invalid JSON"},
      {R"(["Level", "Niveau"])", "localization/fr.json: /: expected an object"},
      {R"({"terms": {"Level": 3}})", "localization/fr.json: /terms/Level: expected a string, got 3"},
      {R"({"terms": {"a/b": ["x"]}})", "localization/fr.json: /terms/a~1b: expected a string"},
      {R"({"terms": ["Level"]})", "localization/fr.json: /terms: expected an object of terms"},
      {R"({"decimalSeparator": 44})", "localization/fr.json: /decimalSeparator: expected a string"},
      {R"({"upperCase": "shouting"})", "localization/fr.json: /upperCase: expected \"turkic\" or \"default\""},
      {R"({"terms": {}, "term": {}})", "localization/fr.json: /term: unknown key 'term'"},
      {R"({"terms": {"Level": "Niveau", "Level": "Plan"}})",
       "localization/fr.json: /terms/Level: the key 'Level' is written twice"},
      {"{\"terms\": {\"Level\": \"Niv\xC3\"}}", "localization/fr.json: invalid JSON"},
      {"{\"terms\": " + deep + "}", "localization/fr.json: /terms/0/0"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file and asks for the same language, so SetLanguage has to
    // read the catalogue again each time. No Fixture brings a fresh log here, so the clear makes
    // the counts belong to this case.
    std::ofstream(dir / "localization/fr.json", std::ios::trunc) << c.text;
    Log::Clear();
    Localization::SetLanguage("fr", dir.string());
    EXPECT_EQ(Localization::Translate("Level"), "Level") << c.text.substr(0, 60);
    EXPECT_EQ(Localization::DecimalSeparator(), ".") << c.text.substr(0, 60);
    // Counting the prefix shows there is one message in total, and the next check that it holds
    // the expected text. ASSERT stops the test before back() could be called on an empty log.
    ASSERT_EQ(LinesContaining("Localization: "), 1) << c.text.substr(0, 60);
    EXPECT_EQ(LinesContaining(c.error), 1) << c.text.substr(0, 60) << "\n" << Log::Lines().back().text;
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace services_test
}  // namespace stomp
