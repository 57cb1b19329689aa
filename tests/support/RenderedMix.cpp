/*
 * Measures 16-bit interleaved audio as peak and RMS levels over time windows, and holds the sounds
 * a run started against a table of expected peaks. ReadWav fills only the rate, channels and
 * samples, so the caller supplies the started sounds and the frame timing. MissedTargets turns
 * each start frame into a time and asks PeakDb for the level there.
 */
#include "support/RenderedMix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace stomp::test {

const std::vector<MixTarget> kMixTargets = {
    {"Footfall", 0, 0.3, -6, -3},   {"CarCrush", 0, 0.3, -6, -3},      {"WinSting", 0, 1.0, -10, -6},
    {"FailSting", 0, 1.0, -10, -6}, {"ScaredCrowd", 0.5, 1.1, -12, 0}, {"UIClick", 0, 0.06, -18, 0},
};

namespace {
// 32767 counts as 0 dB, so 16384 gives about -6. Zero has no logarithm and takes the -120 floor.
double Db(double v) { return v <= 0 ? -120.0 : 20.0 * std::log10(v / 32767.0); }
}  // namespace

double RenderedMix::seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / channels / rate : 0; }

double RenderedMix::PeakDb(double t0, double t1) const {
  // Rounding down to whole sample frames before multiplying by the channels keeps the window
  // starting on the first channel: 0.5 s of 48000 Hz stereo is index 48000. Negative times clamp
  // to 0, as size_t cannot hold them.
  const auto first = static_cast<size_t>(std::max(0.0, t0 * rate)) * channels;
  const auto last = std::min(samples.size(), static_cast<size_t>(std::max(0.0, t1 * rate)) * channels);
  int peak = 0;
  for (size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return Db(peak);
}

double RenderedMix::RmsDb(double t0, double t1) const {
  const auto first = static_cast<size_t>(std::max(0.0, t0 * rate)) * channels;
  const auto last = std::min(samples.size(), static_cast<size_t>(std::max(0.0, t1 * rate)) * channels);
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  // The test also covers a window starting past the end, where the unsigned difference would wrap.
  return last > first ? Db(std::sqrt(sum / static_cast<double>(last - first))) : -120.0;
}

int RenderedMix::ClippedSamples() const {
  return static_cast<int>(
      std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s >= 32767 || s <= -32767; }));
}

std::string MissedTargets(const RenderedMix& mix, const MixTarget& target, int& count) {
  std::ostringstream out;
  count = 0;
  for (const StartedSound& s : mix.started) {
    if (s.clip != target.clip) continue;
    // With the default timing, frame 61 starts at 1.0 s, so ScaredCrowd is read from 1.5 to 2.1 s.
    const double t = mix.FrameStart(s.frame);
    if (t + target.to > mix.seconds()) continue;  // cut off by the end of the run
    ++count;
    const double peak = mix.PeakDb(t + target.from, t + target.to);
    if (peak < target.minDb || peak > target.maxDb)
      out << s.clip << " of frame " << s.frame << " peaks at " << peak << " dBFS, not in [" << target.minDb << ", "
          << target.maxDb << "]\n";
  }
  return out.str();
}

bool ReadWav(const std::string& path, RenderedMix& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Little-endian, highest byte first into v: 44 AC 00 00 reads as 44100. Neither reader checks
  // bounds, so the 44-byte size test must come before their first use.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  auto u16 = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                             << 8);
  };
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ")) {
    error = "not a WAV file";
    return false;
  }
  if (u16(20) != 1 || u16(34) != 16) {
    error = "not 16-bit PCM";
    return false;
  }
  // Only a bare 44-byte header passes, with the samples filling the rest: a file of 1044 bytes
  // must state 1036 and 1000.
  if (u32(4) != bytes.size() - 8 || bytes.compare(36, 4, "data") || u32(40) != bytes.size() - 44) {
    error = "the sizes in the header do not match the file";
    return false;
  }
  out.channels = u16(22);
  out.rate = static_cast<int>(u32(24));
  out.samples.resize((bytes.size() - 44) / 2);
  std::memcpy(out.samples.data(), bytes.data() + 44, out.samples.size() * 2);
  return true;
}

}  // namespace stomp::test
