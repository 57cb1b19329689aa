#include "app/Options.h"

#include <cstdlib>
#include <string_view>

namespace stomp::app {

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
  --input FILE        input script: JSON array of events by frame, e.g.
                        {"frame": 10, "pointer": "down", "x": 0.5, "y": 0.5}
                        {"frame": 90, "pointer": "up"}
                        {"frame": 5, "key": "Space", "state": "down"}
                      (x, y in 0..1 of the screen, origin bottom-left)
  --dump FILE         write the state dump (JSON) after the last frame
  --screenshot FILE   write a PNG of the last frame (needs --frames)
  --autoplay          a bot holds the pointer only while the coming footfall is safe
  --reaction SECONDS  the bot acts this long after it decides (a slower player; default 0)
  --outcome           print how the level ended ("outcome: won ...") and stop a little
                      after it (implied by --autoplay); for scripted runs
  --record FILE       window run: write the run's input, seed and scene as an input
                      script (the run then steps by the fixed --dt, so that
                      stomp --headless --input FILE replays it frame for frame)
  --profile DIR       folder for saved progress and settings (default: the user's data
                      folder in a window run; a headless run saves nothing without it)
  --reset-progress    start from level 1 with default settings (clears saved progress)
  --size WxH          window / off-screen size in pixels (default 540x960)
  --schema            print the JSON Schema of level data (docs/schema.json) and exit
  --check             read the whole project (--data or the built-in data) without running
                      a frame; print every error as "file: /pointer: message" and warn about
                      files nothing uses; exit 3 when there is an error
  --help              this text

Exit codes: 0 ran (and, with --autoplay, the level was won), 1 the level was lost,
2 bad command line, 3 bad data (the message names the file and JSON pointer),
4 no display or device for what was asked.
)";
}

namespace {
bool ParseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::string str(s);
  out = std::strtod(str.c_str(), &end);
  return end && *end == '\0';
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    double n = 0;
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
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--dump") {
      if (!value(o.dumpFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else if (a == "--reaction") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0 || n > 5) {
        error = "--reaction: expected seconds in [0, 5], got \"" + v + "\"";
        return std::nullopt;
      }
      o.reaction = static_cast<float>(n);
    } else if (a == "--frames" || a == "--dt" || a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0) {
        error = std::string(a) + ": expected a non-negative number, got \"" + v + "\"";
        return std::nullopt;
      }
      if (a == "--frames") o.frames = static_cast<long long>(n);
      if (a == "--seed") o.seed = static_cast<uint64_t>(n), o.seedGiven = true;
      if (a == "--dt") {
        if (n <= 0 || n > 1) {
          error = "--dt: expected seconds in (0, 1], got \"" + v + "\"";
          return std::nullopt;
        }
        o.dt = static_cast<float>(n);
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      double w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192) {
        error = "--size: expected WIDTHxHEIGHT, got \"" + v + "\"";
        return std::nullopt;
      }
      o.width = static_cast<int>(w), o.height = static_cast<int>(h);
    } else {
      error = "unknown option \"" + std::string(a) + "\" (see --help)";
      return std::nullopt;
    }
  }
  if (!o.screenshotFile.empty() && o.frames < 0) o.frames = 1;
  return o;
}

}  // namespace stomp::app
