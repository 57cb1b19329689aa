// Bad command lines, input scripts and level data through the runner: each gives its exit
// code and a message naming the option, or the file and the JSON pointer; legal input runs.
// The data and input cases are the reproducer files kept in the fuzz corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/Bundle.h"
#include "platform/data/JsonRead.h"
#include "support/Scratch.h"

namespace bad_input_test {
namespace {

namespace fs = std::filesystem;

// Runs the built stomp program as a child process and compares its exit code and stderr with
// tables of expected results. Each test turns a Case into a command line, RunStomp executes it and
// hands back the exit code and the error text, and Check judges both. The first test varies
// options only and the second passes script files straight from the corpus. The last two build a
// data folder under Temp() for each case, spoil or extend it, run the program on it and delete it
// again. What Case::args holds depends on the test: option text, a file name, a bundle name or a
// mere label.
std::string Bin() { return std::string(STOMP_BIN_DIR) + "/stomp"; }
std::string Fixtures() { return STOMP_TEST_FIXTURES; }
// The corpus lies beside the fixtures folder: tests/fixtures would give tests/fuzz/corpus. The
// fixtures path must not end in a slash, since parent_path() would then strip only the slash.
fs::path Corpus() { return fs::path(STOMP_TEST_FIXTURES).parent_path() / "fuzz" / "corpus"; }
// Shared by the tests below, which may run at the same time, so what they create in it needs
// distinct names: stderr files carry the test's name, data folders the case's name or "model".
fs::path Temp() { return fs::path(stomp::test::Scratch()) / "bad_input"; }

// Goes through the shell, so args follow its quoting rules: '' in a case reaches the program as an
// empty argument, and a path with a space would be split in two. Stdout is dropped; err is
// overwritten with what the run wrote to stderr.
int RunStomp(const std::string& args, std::string& err) {
  // One file per test: ctest runs the tests of this program side by side.
  fs::create_directories(Temp());
  // Works only inside a running test, because current_test_info() is null outside one. The cases
  // of one test run in turn, and each run truncates the file of the one before.
  fs::path errFile = Temp() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".err");
  int rc = std::system((Bin() + " " + args + " > /dev/null 2> " + errFile.string()).c_str());
  std::ifstream in(errFile);
  err.assign(std::istreambuf_iterator<char>(in), {});
  // std::system returns a wait status, not the exit code: exit 3 arrives as 768 (3 << 8) and is
  // turned back into 3 here.
  return WEXITSTATUS(rc);
}

// An aggregate of plain pointers, so a table row can be written in braces. The pointers are not
// owned; the tables fill them with string literals.
struct Case {
  const char* args;
  int exit;
  const char* message;  // a part of stderr; "" for a clean run
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it. args only
// labels the failure; the run is already over.
void Check(const Case& c, const std::string& args, const std::string& err, int rc) {
  EXPECT_EQ(rc, c.exit) << args << "\n" << err;
  // An empty message is found at position 0 of whatever stderr holds, so a legal case is judged by
  // its exit code and the UTF-8 check alone.
  EXPECT_NE(err.find(c.message), std::string::npos) << args << "\nwanted: " << c.message << "\ngot: " << err;
  // Messages quote pieces of the input, and a quote shortened in the middle of a multi-byte
  // character would leave invalid bytes. The text must therefore come back from ValidUtf8
  // unchanged.
  EXPECT_EQ(stomp::ValidUtf8(err), err) << "stderr is valid UTF-8: " << args;
}

TEST(BadInput, CommandLinesAreParsedStrictly) {
  // Ends in a space because the rest of a HEADLESS row is appended directly.
  const std::string data = "--headless --data " + Fixtures() + "/project ";
  // Several rows sit just past a limit. 18446744073709551616 is 2^64, one more than a 64-bit
  // unsigned seed can hold, and the legal row uses the value just below it; 2147483648 is 2^31,
  // one more than a 32-bit signed index can hold. Scene 999999 is a well-formed index, so it is
  // refused only once the project's scenes are known.
  const Case cases[] = {
      {"--size nan", 2, "--size: expected WIDTHxHEIGHT"},
      {"--size 540.5x960", 2, "--size: expected WIDTHxHEIGHT"},
      {"--size 540x", 2, "--size: expected WIDTHxHEIGHT"},
      {"--size 99999999999999999999999x960", 2, "--size: expected WIDTHxHEIGHT"},
      {"--seed 1e30", 2, "--seed: expected a whole number"},
      {"--seed 18446744073709551616", 2, "--seed: expected a whole number"},
      {"--seed 1.5", 2, "--seed: expected a whole number"},
      {"--seed -1", 2, "--seed: expected a whole number"},
      {"--frames 1e300", 2, "--frames: expected a non-negative number"},
      {"--frames inf", 2, "--frames: expected a non-negative number"},
      {"--frames nan", 2, "--frames: expected a non-negative number"},
      {"--frames 12abc", 2, "--frames: expected a non-negative number"},
      {"--dt nan", 2, "--dt: expected seconds in (0, 1]"},
      {"--dt inf", 2, "--dt: expected seconds in (0, 1]"},
      {"--dt 0", 2, "--dt: expected seconds in (0, 1]"},
      {"--dt 1e-60", 2, "--dt: expected seconds in (0, 1]"},
      {"--dt 0x1p-4", 2, "--dt: expected seconds in (0, 1]"},
      {"--scene 99999999999999999999", 2, "--scene: expected a scene index"},
      {"--scene 2147483648", 2, "--scene: expected a scene index"},
      {"--levels 0", 2, "--levels: expected a level or a range of levels"},
      {"--levels 3-1", 2, "--levels: expected a level or a range of levels"},
      {"--levels 1-", 2, "--levels: expected a level or a range of levels"},
      {"--seeds 5-2", 2, "--seeds: expected a seed or a range of seeds"},
      {"--levels 1 --dump d.json", 2, "--dump is for one run; it cannot be used with --levels or --seeds"},
      {"--levels 1 --scene 2", 2, "--scene is for one run"},
      {"--levels 1 --jobs 0", 2, "--jobs: expected a number of threads 1..64, got \"0\""},
      {"--levels 1 --jobs -1", 2, "--jobs: expected a number of threads 1..64, got \"-1\""},
      {"--levels 1 --jobs x", 2, "--jobs: expected a number of threads 1..64, got \"x\""},
      {"--levels 1 --jobs 65", 2, "--jobs: expected a number of threads 1..64, got \"65\""},
      {"--levels 1 --jobs 99999999999999999999999", 2, "--jobs: expected a number of threads 1..64"},
      {"--levels 1 --jobs", 2, "--jobs needs a value"},
      {"--headless --jobs 4", 2, "--jobs is for a batch; it needs --levels or --seeds"},
      {"--levels 1 --jobs 2 --profile p", 2, "--jobs: a batch with --profile runs one run after another"},
      {"--dump", 2, "--dump needs a value"},
      {"--dump ''", 2, "--dump needs a value"},
      // Checked once the project is read:
      {"HEADLESS --scene 999999 --frames 1", 2, "--scene: no scene \"999999\""},
      {"HEADLESS --frames 1 --dump /dev/full", 2, "--dump: cannot write \"/dev/full\""},
      {"HEADLESS --frames 1 --dump /nonexistent/folder/d.json", 2, "--dump: the folder \"/nonexistent/folder\""},
      {"HEADLESS --frames 1 --screenshot /nonexistent/folder/s.png", 2,
       "--screenshot: the folder \"/nonexistent/folder\" does not exist"},
      {"HEADLESS --frames 1 --dump /tmp", 2, "--dump: \"/tmp\" is a folder"},
      // Legal edges run:
      {"HEADLESS --frames 0 --seed 18446744073709551615 --dt 1 --size 16x8192", 0, ""},
      {"HEADLESS --frames 2 --seed 0 --dt .5 --scene 1", 0, ""},
      {"HEADLESS --frames 2 --dt 1e-3", 0, ""},
  };
  for (const Case& c : cases) {
    std::string args = c.args;
    // HEADLESS is a marker of this table, not an option. The nine characters removed are the word
    // and its space, so "HEADLESS --frames 0" becomes "--headless --data <fixtures>/project
    // --frames 0". The comparison is case-sensitive, which leaves the row starting with --headless
    // as it is.
    if (args.rfind("HEADLESS ", 0) == 0) args = data + args.substr(9);
    std::string err;
    int rc = RunStomp(args, err);
    Check(c, args, err, rc);
  }
}

TEST(BadInput, InputScriptsNameTheFileAndThePointer) {
  // Ends with --input and a space, so a script's path can be appended as the option's value.
  const std::string data = "--headless --data " + Fixtures() + "/project --frames 3 --input ";
  // Here args is a file name in the corpus folder "input". Errors in a script's content exit with
  // 3, where errors in the command line exit with 2.
  const Case cases[] = {
      {"x_is_a_string.json", 3, "x_is_a_string.json: /0/x: expected a number (0..1 of the screen), got \"left\""},
      {"state_is_a_number.json", 3, "/0/state: expected \"down\" or \"up\", got 1"},
      {"frame_is_a_string.json", 3, "/0/frame: expected a whole frame number, 0 or more, got \"1\""},
      {"frame_is_a_fraction.json", 3, "/0/frame: expected a whole frame number"},
      {"frame_is_negative.json", 3, "/0/frame: expected a whole frame number"},
      {"pointer_is_a_number.json", 3, "/0/pointer: expected \"down\", \"up\" or \"move\", got 7"},
      {"key_is_an_array.json", 3, "/0/key: expected a key name"},
      {"x_overflows.json", 3, "/0/x: a number out of range"},
      {"unknown_key.json", 3, "/0/stat: unknown key 'stat' of an input event"},
      {"not_an_array.json", 3, "not_an_array.json: /: expected an array of input events"},
      {"event_is_a_number.json", 3, "/0: expected an event object"},
      {"nested_600_deep.json", 3, "nested deeper than 512 levels"},
      {"duplicate_key.json", 3, "/0/pointer: the key 'pointer' is written twice"},
      {"finger_out_of_range.json", 3, "/0/finger: expected 0 (the playing pointer) or 1 (a second finger), got 2"},
      {"finger_on_a_key.json", 3, "/0/finger: \"finger\" belongs to pointer events"},
      {"legal_script.json", 0, ""},
      // A recording names its own scene and progress: errors there name the file's field.
      {"recording_unknown_scene.json", 3, "recording_unknown_scene.json: /scene: no scene \"No Such Level\""},
      {"recording_progress_not_an_object.json", 3,
       "recording_progress_not_an_object.json: /progress: expected an object of names and whole numbers, got [7]"},
      {"recording_progress_out_of_range.json", 3,
       "recording_progress_out_of_range.json: /progress: reached or last level out of range"},
      {"recording_progress_bad_name.json", 3,
       "recording_progress_bad_name.json: /progress/reached\nlast: a progress name is letters, digits and '_'"},
      {"recording_date_not_a_date.json", 3,
       "recording_date_not_a_date.json: /date: expected a date YYYY-MM-DD, got \"2027-02-30\""},
      {"recording_progress_not_whole.json", 3,
       "recording_progress_not_whole.json: /progress/reached: expected a whole number, got 2.5"},
  };
  for (const Case& c : cases) {
    std::string args = data + (Corpus() / "input" / c.args).string();
    std::string err;
    int rc = RunStomp(args, err);
    Check(c, args, err, rc);
  }
  {
    // Check can only ask for text that is present, so this case runs again to assert what is
    // absent: the scene name came from the recording, and the message must not blame an option the
    // user did not give.
    std::string err;
    RunStomp(data + (Corpus() / "input" / "recording_unknown_scene.json").string(), err);
    EXPECT_EQ(err.find("--scene"), std::string::npos) << "no --scene was given: " << err;
  }
  std::string err;
  // A folder given as the script exists and is reported like bad content, with 3; a path that
  // cannot be opened is a fault of the option, with 2. The message streamed after the comparison
  // shows the new err, as RunStomp has filled it by then.
  EXPECT_EQ(RunStomp(data + Fixtures(), err), 3) << err;
  EXPECT_NE(err.find(": /: is a folder, not a file"), std::string::npos) << err;
  EXPECT_EQ(RunStomp(data + "/nonexistent.json", err), 2) << err;
  EXPECT_NE(err.find("--input: cannot open \"/nonexistent.json\""), std::string::npos) << err;
}

// Each case: the shipped data, with the reproducer's files written over it.
TEST(BadInput, LevelDataReproducersGiveTheirErrors) {
  // Here args names both a bundle in the corpus folder "data" and the scratch folder of the case.
  // Values are picked to expose narrowing: 4294967301 is 2^32 + 5, which cut to 32 bits would pass
  // as layer 5, and -1e39 fits a double but not a float. Names starting with "runtime" or
  // "message" also select the dump check below, so renaming a case can change what is tested.
  const Case cases[] = {
      {"number_too_large", 3, "scenes/s.json: /objects/0/position/1: a number out of range: 1e400"},
      {"integer_beyond_field", 3, "project.json: /layers/Far: expected a layer number 0..31, got 4294967301"},
      {"integer_field_overflow", 3,
       "scenes/s.json: /objects/0/components/0/cullingMask: expected a whole number in -2147483648..2147483647"},
      {"infinite_gravity", 3, "project.json: /physics/gravity/1: expected a finite number, got -1e+39"},
      {"scene_path_is_a_folder", 3, "project.json: /scenes/0/path: \"scenes\" is a folder, not a file"},
      {"template_path_is_a_folder", 3, "scenes/s.json: /objects/0/template: \"templates\" is a folder, not a file"},
      {"template_name_is_an_array", 3,
       "templates/named.json: /name: expected a string, got [\"not\",\"a\",\"string\"]"},
      {"template_name_is_a_number", 3, "templates/named.json: /name: expected a string, got 12"},
      {"template_includes_itself", 3,
       "templates/loop.json: /children/0/template: template \"templates/loop.json\" includes itself "
       "(templates/loop.json -> templates/loop.json)"},
      {"template_cycle_through_another", 3,
       "templates/b.json: /children/0/template: template \"templates/a.json\" includes itself (templates/a.json -> "
       "templates/b.json -> templates/a.json)"},
      {"objects_nested_300_deep", 3, "objects nested deeper than 256 levels"},
      {"value_nested_600_deep", 3, "scenes/s.json: /objects/0/components/0/cullingMask/0/0/0"},
      {"template_link_outside", 3,
       "scenes/s.json: /objects/0/template: path \"templates/out.json\" leads outside the data folder"},
      {"folder_link_outside", 3,
       "scenes/s.json: /objects/0/template: path \"linked/out.json\" leads outside the data folder"},
      {"resources_leave_the_data_folder", 3, "project.json: /resources: path \"../outside\" must be relative"},
      {"nul_in_a_path", 3, "scenes/s.json: /objects/0/template: path \"templates/cars/sedan.json"},
      {"runtime_template_unknown_component", 3,
       "templates/bad.json: /components/0/type: unknown component type 'NoSuchComponent'"},
      {"runtime_template_bad_asset_reference", 3,
       "templates/bad.json: /components/0/sharedMaterial/liveAsset: unknown field 'liveAsset' of Material"},
      {"message_cut_inside_utf8", 3, "templates/bad.json: /position: expected an array of 3 numbers, got \"x\xC3\xA9"},
      {"audio_clip_too_long", 3, "/length: the clip is longer than 10 minutes at 48 kHz"},
      {"audio_voice_too_long", 3, "/voices/0/start: expected seconds within the clip limit"},
      {"duplicate_key", 3, "scenes/s.json: /objects/0/name: the key 'name' is written twice"},
      {"legal_scene", 0, ""},
  };
  for (const Case& c : cases) {
    fs::path dir = Temp() / c.args;
    // A run that was stopped early may have left this folder behind, and old files would mix with
    // the fresh copy.
    fs::remove_all(dir);
    fs::create_directories(dir / "outside");
    // A real, readable file next to the data folder, for links to point at. The link cases then
    // fail because the target is outside, not because it does not exist.
    std::ofstream(dir / "outside" / "out.json") << R"({"name": "Out"})";
    // Needs dir to exist, which creating "outside" has already ensured. The bundle is written
    // afterwards so that its files replace the shipped ones.
    fs::copy(STOMP_DATA_DIR, dir / "data", fs::copy_options::recursive);
    std::ifstream in(Corpus() / "data" / (std::string(c.args) + ".txt"), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    auto entries = stomp::fuzz::ParseBundle(text);
    // A bundle cannot know the scratch path, so its link targets start with the seven-letter word
    // OUTSIDE, replaced here: "OUTSIDE/out.json" becomes "<dir>/outside/out.json". Other targets
    // stay as written.
    for (auto& e : entries)
      if (e.linkTarget.rfind("OUTSIDE", 0) == 0) e.linkTarget = (dir / "outside").string() + e.linkTarget.substr(7);
    // ASSERT ends the whole test here, since running on a half-written data folder would say
    // nothing about the case.
    ASSERT_TRUE(stomp::fuzz::WriteBundle(entries, dir / "data", true)) << c.args;
    std::string args =
        "--headless --frames 130 --data " + (dir / "data").string() + " --dump " + (dir / "dump.json").string();
    std::string err;
    int rc = RunStomp(args, err);
    Check(c, c.args, err, rc);
    // The "runtime" and "message" cases expect exit 3 and still have to leave a dump, so the exit
    // code alone cannot decide whether to read one.
    if (rc == 0 || std::string(c.args).rfind("runtime", 0) == 0 || std::string(c.args).rfind("message", 0) == 0) {
      // Runs that got to the end wrote a dump of valid JSON (and so of valid UTF-8).
      std::ifstream d(dir / "dump.json");
      stomp::Json dump;
      EXPECT_NO_THROW(dump = stomp::Json::parse(d)) << c.args;
    }
    fs::remove_all(dir);
  }
}

// A model file that does not read stops the run as any bad level data does: exit 3, the file
// and what is wrong with it (each kind of fault is in the loader's own tests).
TEST(BadInput, ModelFilesNameTheFile) {
  // The good model is read once, and the bad ones are made from it in memory, so that no broken
  // model has to be kept as a fixture.
  const fs::path rig = fs::path(Fixtures()) / "models" / "models" / "rig.glb";
  std::ifstream in(rig, std::ios::binary);
  const std::string good(std::istreambuf_iterator<char>(in), {});
  // Pairs a Case with the content of the model file; the args of these cases are only labels in
  // failure messages. The cut file keeps the first 100 bytes and so still starts like a model,
  // while the "{}" put in front shifts the format's magic number away from the start.
  const struct {
    Case c;
    std::string bytes;
  } cases[] = {
      {{"cut short", 3, "models/placed.glb: not a readable glTF binary file"}, good.substr(0, 100)},
      {{"not a model", 3, "models/placed.glb: not a readable glTF binary file: Invalid magic"}, "{}" + good},
      {{"the good file", 0, ""}, good},
  };
  for (const auto& [c, bytes] : cases) {
    const fs::path dir = Temp() / "model";
    fs::remove_all(dir);
    // Makes only the parent: fs::copy creates dir itself, but not the folders above it, and
    // RunStomp has not yet run in this test to create them.
    fs::create_directories(Temp());
    fs::copy(STOMP_DATA_DIR, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "models");
    // The unnamed stream is closed at the end of the statement, so the bytes are on disk before
    // the program starts. The scene below is written the same way.
    std::ofstream(dir / "models" / "placed.glb", std::ios::binary) << bytes;
    stomp::Json scene = stomp::Json::parse(std::ifstream(dir / "scenes" / "level1.json"));
    // Places the model in the level, which gives the program a reason to load it. The scene edited
    // is the one in the copy, so the shipped data stays as it is.
    scene["objects"].push_back({{"template", "models/placed.glb"}, {"position", {0, 0, 30}}});
    std::ofstream(dir / "scenes" / "level1.json") << scene.dump();
    std::string err;
    // The same fault must give the same exit code and message from --check as from a real run.
    // RunStomp fills err before the body of Check begins, and Check takes err by reference, so it
    // sees the new text in whatever order the arguments are evaluated.
    Check(c, c.args, err, RunStomp("--check --data " + dir.string(), err));
    Check(c, c.args, err, RunStomp("--headless --frames 2 --scene 1 --data " + dir.string(), err));
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace bad_input_test
