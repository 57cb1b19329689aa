// The sound a run rendered, judged as a listener would: peaks and loudness over the
// windows of the sounds it started. The same figures are read from a WAV file a headless
// run wrote (--audio-out) and from the output an engine in the test captured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stomp::test {

struct StartedSound {
  long long frame = 0;  // the frame that started it (its first samples are that frame's)
  std::string clip;
};

struct RenderedMix {
  int rate = 0;
  int channels = 2;
  std::vector<int16_t> samples;  // interleaved
  double frameSeconds = 1.0 / 60;
  long long firstFrame = 1;  // the frame whose sound starts the samples
  std::vector<StartedSound> started;

  double seconds() const;
  double FrameStart(long long frame) const { return static_cast<double>(frame - firstFrame) * frameSeconds; }
  // In dB of full scale over [t0, t1) seconds; -120 for silence.
  double PeakDb(double t0, double t1) const;
  double RmsDb(double t0, double t1) const;
  int ClippedSamples() const;  // at full scale: the mix went past it
};

// The loudness a sound must have in the mix, read over a window of its own: from `from` to
// `to` seconds after the frame that started it.
struct MixTarget {
  const char* clip;
  double from, to;
  double minDb, maxDb;  // peak in the window
};
// The game's mix: footfall and crush the loudest, the stings below them, the crowd's scream
// at a person crush (after the footfall that set it off) and every click well heard.
extern const std::vector<MixTarget> kMixTargets;

// One line per sound of `clip` started in the mix that misses its target ("" when all
// meet it); `count` is set to the sounds checked.
std::string MissedTargets(const RenderedMix& mix, const MixTarget& target, int& count);

// Reads a 16-bit PCM WAV file; false with the reason in `error`.
bool ReadWav(const std::string& path, RenderedMix& out, std::string& error);

}  // namespace stomp::test
