/*
 * Turns argv into an Options value, or into a message saying why it cannot, and holds the help
 * text. ParseOptions walks the arguments once, left to right, filling a default Options; numbers
 * go through three strict parsers that refuse any text they do not consume whole. Range checks on
 * a single value happen as it is read, while rules that tie options together wait until the loop
 * ends, so the order of options on the command line does not matter to them. The first problem
 * ends the parse.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/data/JsonRead.h"
#include "platform/services/Clock.h"

namespace stomp::app {

// One raw string literal, so the pointer stays valid for the whole program and nobody frees it.
// Defaults and limits (540x960, 1/60, 64 threads) are typed out here by hand: a change to Options
// or to the kMax constants has to be repeated in this text.
const char* HelpText() {
  return R"(stomp - hold the screen and the giant walks; don't step on anyone.

Usage:
  stomp [options]                 open a window and play scene 0
  stomp --headless [options]      run without window or sound device

Options:
  --headless          no window, no sound device; fixed frames at a fixed delta
  --data DIR          data folder holding project.json (default: the built-in data)
  --scene INDEX|NAME  scene to start (default 0)
  --frames N          frames to run (headless default 600; window: until closed; a window
                      run with --frames steps by the fixed --dt, so its frames repeat)
  --dt SECONDS        fixed frame delta (default 1/60)
  --seed N            seed of the shared random generator (default 1)
  --date YYYY-MM-DD   the run's calendar date (the street of the day is built from it;
                      default: today's, in the local calendar)
  --input FILE        input script: JSON array of events by frame, e.g.
                        {"frame": 10, "pointer": "down", "x": 0.5, "y": 0.5}
                        {"frame": 90, "pointer": "up"}
                        {"frame": 5, "key": "Space", "state": "down"}
                      (x, y in 0..1 of the screen, origin bottom-left), or a recording
                      {"seed": N, "scene": "Level 1", "date": "2027-01-31", "progress": {...},
                      "events": [...]} as --record writes it (--seed, --scene and --date win over
                      its own; its progress is kept in memory, the profile untouched)
  --dump FILE         write the state dump (JSON) after the last frame
  --edits FILE        window: edits of data files by frame, as live reload sees them, e.g.
                        {"frame": 60, "path": "materials/lamp.json", "text": "{...}"}
                      ("link": "target" in place of "text" makes a symbolic link)
  --screenshot FILE   write a PNG of the last frame (needs --frames)
  --audio-out FILE    headless: write the run's mixed sound as it was rendered (16-bit
                      stereo WAV at the mixer's rate, 22050 Hz)
  --autoplay          a bot holds the pointer only while the coming footfall is safe
  --reaction SECONDS  the bot acts this long after it decides (a slower player; default 0)
  --rhythm            a player who holds and lets go at random, blind to the street
                      (holds of 0.3 to 2 s, pauses of 0.2 to 1.2 s, drawn from the
                      run's seed by a generator of its own); implies --outcome
  --outcome           print how the level ended ("outcome: won ...") and stop a little
                      after it (implied by --autoplay); for scripted runs
  --record FILE       window run: write the run's input, seed, scene and starting
                      progress as an input script (the run then steps by the fixed
                      --dt, so that stomp --headless --input FILE replays it frame
                      for frame)
  --profile DIR       folder for saved progress and settings (default: the user's data
                      folder in a window run; a headless run saves nothing without it)
  --reset-progress    start from level 1 with default settings (clears saved progress)
  --size WxH          window / off-screen size in pixels (default 540x960)
  --schema            print the JSON Schema of level data (docs/schema.json) and exit
  --check             read the whole project (--data or the built-in data) without running
                      a frame; print every error as "file: /pointer: message" and warn about
                      files nothing uses; exit 3 when there is an error
  --levels A[-B]      batch: play scenes A..B headless, every run in this process
                      (implies --headless and --outcome; no sound is rendered; a run
                      ends at its outcome, without the result page), one line per run:
                        level 3 seed 7: outcome: won "Level 3" at frame ...
  --seeds A[-B]       batch: each run on every seed A..B (default: --seed); with
                      --scene instead of --levels, that one scene
  --jobs N            batch: runs on N threads at once (default: one per hardware
                      thread, at most 64; with --profile one); the lines come in the
                      same order as with 1
  --help              this text

In the window, F1 opens the inspector (hierarchy, fields, log, frame time; a click picks
an object), and saving a file of the data folder reloads the running scene (live reload).
The data format: docs/data-format.md.

Exit codes: 0 ran (and, with --autoplay, the level was won), 1 the level was lost,
2 bad command line, 3 bad data (the message names the file and JSON pointer),
4 no display or device for what was asked.
)";
}

namespace {

// Strict numbers: the whole text, digits only for whole numbers, and within range.
bool ParseWhole(std::string_view s, uint64_t max, uint64_t& out) {
  // The largest uint64_t, 18446744073709551615, has 20 digits, so longer text is refused at once,
  // even when the extra digits are leading zeros.
  if (s.empty() || s.size() > 20) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests v * 10 + d <= max without computing it, so nothing can overflow even when max is
    // UINT64_MAX. With max 64, "65" reaches v = 6, d = 5: (64 - 5) / 10 is 5, and 6 > 5 refuses
    // it; "64" gives 60 / 10 = 6 and passes. `max` must be at least 9, or max - d could wrap
    // around.
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  // Written only on success: a refused text leaves the caller's value as it was.
  out = v;
  return true;
}

// "A" or "A-B" (A <= B), whole numbers up to `max`.
bool ParseRange(std::string_view s, uint64_t max, uint64_t& first, uint64_t& last) {
  // Splits at the first dash and leaves the rest to ParseWhole: "5-" and "-5" fail on an empty
  // half, "1-2-3" on the dash inside "2-3".
  const size_t dash = s.find('-');
  if (dash == std::string_view::npos) {
    if (!ParseWhole(s, max, first)) return false;
    last = first;
    return true;
  }
  // `first`, and even `last`, may already be written when this returns false, so callers must not
  // use them after a failure.
  return ParseWhole(s.substr(0, dash), max, first) && ParseWhole(s.substr(dash + 1), max, last) && first <= last;
}

// A plain decimal ("0.016", ".5", "1e-2"): no sign, hex, "inf" or "nan"; the whole text.
bool ParseSeconds(std::string_view s, double& out) {
  if (s.empty() || s.size() > 32) return false;
  size_t i = 0, digits = 0;
  // Moves `i` past a run of digits and returns how many there were; the mantissa and the exponent
  // both use it.
  auto run = [&] {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - start;
  };
  digits += run();
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += run();
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "e3" do
  // not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // An exponent needs digits of its own, or "1e" and "1e-" would pass.
    if (run() == 0) return false;
  }
  if (i != s.size()) return false;
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  std::string str(s);
  out = std::strtod(str.c_str(), nullptr);
  // Well-formed text can still be too large for a double: "1e999" becomes infinity and is refused
  // here.
  return std::isfinite(out);
}

}  // namespace

// Each return of nullopt has set `error` first, through `value`, `bad` or directly. When an option
// is repeated, the later value replaces the earlier one. argv[0] is skipped as the program's name.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the argument after the option and advances the loop's `i`, so that argument is not
    // read as an option itself. It is taken whatever it looks like: in "--dump --check" the dump
    // file is named "--check".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      if (out.empty()) {
        error = std::string(a) + " needs a value, got an empty one";
        return false;
      }
      return true;
    };
    // Returns std::nullopt so that a caller can set the message and leave ParseOptions in one
    // statement.
    auto bad = [&](const std::string& expected, const std::string& got) {
      error = std::string(a) + ": expected " + expected + ", got \"" + ValidUtf8(got) + "\"";
      return std::nullopt;
    };
    std::string v;
    uint64_t n = 0;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--schema")
      o.schema = true;
    else if (a == "--check")
      o.check = true;
    else if (a == "--outcome")
      o.outcome = true;
    else if (a == "--rhythm")
      o.rhythm = o.outcome = true;
    else if (a == "--reset-progress")
      o.resetProgress = true;
    else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (a == "--profile") {
      if (!value(o.profileDir)) return std::nullopt;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
      // Text made only of digits is an index and must be in range; anything else is kept as a
      // name. `n` is dropped, since o.scene stays text: ResolveScene later matches it against the
      // scenes the project has.
      bool digits = o.scene.find_first_not_of("0123456789") == std::string::npos;
      if (digits && !ParseWhole(o.scene, kMaxSceneIndex, n))
        return bad("a scene index 0.." + std::to_string(kMaxSceneIndex) + " or a scene name", o.scene);
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--edits") {
      if (!value(o.editsFile)) return std::nullopt;
    } else if (a == "--dump") {
      if (!value(o.dumpFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else if (a == "--audio-out") {
      if (!value(o.audioOutFile)) return std::nullopt;
    } else if (a == "--reaction") {
      if (!value(v)) return std::nullopt;
      double d = 0;
      // ParseSeconds takes no sign, so only the upper bound is left to test.
      if (!ParseSeconds(v, d) || !(d <= 5)) return bad("seconds in [0, 5]", v);
      o.reaction = static_cast<float>(d);
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero frames is accepted. A minus sign is not, so -1 keeps its meaning of "not given".
      if (!ParseWhole(v, kMaxFrames, n))
        return bad("a non-negative number of frames (whole, at most " + std::to_string(kMaxFrames) + ")", v);
      o.frames = static_cast<long long>(n);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseWhole(v, UINT64_MAX, n)) return bad("a whole number 0..18446744073709551615", v);
      o.seed = n;
      // Tells an explicit "--seed 1" from the default 1: Prepare lets a recording's seed, or the
      // clock in a window run, take over only when this is false.
      o.seedGiven = true;
    } else if (a == "--date") {
      if (!value(v)) return std::nullopt;
      if (!Clock::IsDate(v)) return bad("a date YYYY-MM-DD (\"2027-01-31\")", v);
      o.date = v;
    } else if (a == "--levels") {
      uint64_t first = 0, last = 0;
      if (!value(v)) return std::nullopt;
      // Level 0 is refused because levelsFirst == 0 means "not given" to batch().
      if (!ParseRange(v, kMaxSceneIndex, first, last) || first == 0)
        return bad("a level or a range of levels, 1.." + std::to_string(kMaxSceneIndex) + " (\"1-22\")", v);
      o.levelsFirst = static_cast<int>(first), o.levelsLast = static_cast<int>(last);
    } else if (a == "--seeds") {
      if (!value(v)) return std::nullopt;
      // ParseRange has ensured first <= last by the time the subtraction runs, so it cannot wrap.
      // Comparing the difference rather than the count matters too: for 0-18446744073709551615 the
      // count, difference plus one, would overflow to 0.
      if (!ParseRange(v, UINT64_MAX, o.seedsFirst, o.seedsLast) || o.seedsLast - o.seedsFirst >= kMaxFrames)
        return bad("a seed or a range of seeds (\"1-10\")", v);
      o.seedsGiven = true;
    } else if (a == "--jobs") {
      if (!value(v)) return std::nullopt;
      // Zero is refused because jobs == 0 stands for one thread per hardware thread.
      if (!ParseWhole(v, kMaxJobs, n) || n == 0) return bad("a number of threads 1.." + std::to_string(kMaxJobs), v);
      o.jobs = static_cast<int>(n);
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      double d = 0;
      if (!ParseSeconds(v, d) || !(d > 0 && d <= 1)) return bad("seconds in (0, 1]", v);
      // A positive double can turn into zero here: "1e-50" passes the test above but is 0 as a
      // float, so the bound is tested again after the conversion.
      o.dt = static_cast<float>(d);
      if (!(o.dt > 0)) return bad("seconds in (0, 1]", v);  // below the smallest float
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // "540x960" splits into 540 and 960. A second x, as in "540x960x2", stays in the height's
      // text and makes ParseWhole fail.
      auto x = v.find('x');
      uint64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole(std::string_view(v).substr(0, x), 8192, w) ||
          !ParseWhole(std::string_view(v).substr(x + 1), 8192, h) || w < 16 || h < 16)
        return bad("WIDTHxHEIGHT, whole pixels 16..8192 each", v);
      o.width = static_cast<int>(w), o.height = static_cast<int>(h);
    } else {
      // Bare words end up here as well: there are no positional arguments.
      error = "unknown option \"" + ValidUtf8(a) + "\" (see --help)";
      return std::nullopt;
    }
  }
  // Without --frames a screenshot run lasts one frame, in place of the usual 600 or "until
  // closed". An explicit "--frames 0" is left alone.
  if (!o.screenshotFile.empty() && o.frames < 0) o.frames = 1;
  if (o.jobs > 0 && !o.batch()) {
    error = "--jobs is for a batch; it needs --levels or --seeds";
    return std::nullopt;
  }
  if (o.batch()) {
    // Finds the first option that conflicts with a batch, to name it in the message. --scene
    // conflicts only with --levels; together with --seeds it picks the one scene to repeat.
    const char* single = !o.dumpFile.empty()                     ? "--dump"
                         : !o.screenshotFile.empty()             ? "--screenshot"
                         : !o.recordFile.empty()                 ? "--record"
                         : !o.editsFile.empty()                  ? "--edits"
                         : !o.audioOutFile.empty()               ? "--audio-out"
                         : o.levelsFirst > 0 && !o.scene.empty() ? "--scene"
                                                                 : nullptr;
    if (single) {
      error = std::string(single) + " is for one run; it cannot be used with --levels or --seeds";
      return std::nullopt;
    }
    o.headless = o.outcome = true;
    // A batch without --seeds still needs a range: "--seed 7" gives 7 to 7, and no seed at all
    // gives 1 to 1.
    if (!o.seedsGiven) o.seedsFirst = o.seedsLast = o.seed;
    // Each run starts from the progress the run before it saved: one after another.
    if (!o.profileDir.empty()) {
      if (o.jobs > 1) {
        error =
            "--jobs: a batch with --profile runs one run after another (each starts from the progress the one "
            "before saved)";
        return std::nullopt;
      }
      // Set outright, since leaving 0 would mean one thread per hardware thread and let runs
      // overlap.
      o.jobs = 1;
    }
  }
  // --check, --schema and --help are exempt because they exit without playing anything.
  if (!o.audioOutFile.empty() && !o.headless && !o.check && !o.schema && !o.help) {
    error = "--audio-out: needs --headless (a window run plays on the sound device)";
    return std::nullopt;
  }
  return o;
}

}  // namespace stomp::app
