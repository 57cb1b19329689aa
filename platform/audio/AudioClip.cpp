/*
 * Turns a clip's description into float samples, by decoding a WAV file or by mixing synthesised
 * voices. OnLoaded checks the description and settles the channels, rate and sample count without
 * filling data_; LoadAudioData fills it later through ReadWav or Synthesise and records the
 * outcome in loadState_. For clips from data OnLoaded has to come first, since it resolves
 * wavPath_ and sets the samples_ that Synthesise takes as its length. Clips from Create skip both
 * steps and start out loaded.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/SoundCache.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflect.h"

namespace stomp {

template <>
struct EnumNames<SynthWave> {
  static constexpr std::pair<const char*, SynthWave> values[] = {{"Sine", SynthWave::Sine},
                                                                 {"Square", SynthWave::Square},
                                                                 {"Saw", SynthWave::Saw},
                                                                 {"Triangle", SynthWave::Triangle},
                                                                 {"Noise", SynthWave::Noise}};
};

void SynthVoice::Reflect(StructBuilder<SynthVoice>& b) {
  b.Field("wave", &SynthVoice::wave);
  b.Field("start", &SynthVoice::start);
  b.Field("duration", &SynthVoice::duration);
  b.Field("attack", &SynthVoice::attack);
  b.Field("decay", &SynthVoice::decay);
  b.Field("sustain", &SynthVoice::sustain);
  b.Field("release", &SynthVoice::release);
  b.Field("gain", &SynthVoice::gain);
  b.Field("pitch", &SynthVoice::pitch);
  b.Field("pitchEnd", &SynthVoice::pitchEnd);
  b.Field("tremoloRate", &SynthVoice::tremoloRate);
  b.Field("tremoloDepth", &SynthVoice::tremoloDepth);
}

STOMP_REGISTER(AudioClip);
void AudioClip::Reflect(TypeBuilder<AudioClip>& r) {
  r.Field("wav", &AudioClip::wav);
  r.Field("frequency", &AudioClip::frequency);
  r.Field("length", &AudioClip::lengthSeconds);
  r.Field("voices", &AudioClip::voices);
  r.Field("seed", &AudioClip::seed);
  r.Property<int>(
      "samples", [](const AudioClip& c) { return c.samples(); }, nullptr, false);
  r.Property<int>(
      "channels", [](const AudioClip& c) { return c.channels(); }, nullptr, false);
}

// [SECTION] WAV files

namespace {

// The zero defaults stand for chunks not met yet: ReadWavHeader relies on them to notice a missing
// fmt or data chunk.
struct WavInfo {
  int format = 0;  // 1 = integer PCM, 3 = float
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::streamoff dataOffset = 0;
  uint32_t dataBytes = 0;
};

// Builds the little-endian value byte by byte, whatever the host's order. The top byte is widened
// to unsigned first, as shifting a set high bit into an int's sign would give a negative number.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the RIFF chunks up to "data"; an empty string on success, else what is wrong.
std::string ReadWavHeader(std::ifstream& in, WavInfo& w) {
  unsigned char h[12];
  if (!in.read(reinterpret_cast<char*>(h), 12) || std::memcmp(h, "RIFF", 4) || std::memcmp(h + 8, "WAVE", 4))
    return "not a RIFF/WAVE file";
  unsigned char c[8];
  while (in.read(reinterpret_cast<char*>(c), 8)) {
    uint32_t size = U32(c + 4);
    if (!std::memcmp(c, "fmt ", 4)) {
      unsigned char f[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return "short fmt chunk";
      w.format = U16(f) == 0xFFFE ? 1 : U16(f);
      w.channels = U16(f + 2);
      w.rate = static_cast<int>(U32(f + 4));
      w.bits = U16(f + 14);
      // Chunks are padded to an even length that their size does not count: a 17-byte fmt chunk
      // has 16 bytes read, then 1 + 1 skipped.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (!std::memcmp(c, "data", 4)) {
      w.dataOffset = in.tellg();
      w.dataBytes = size;
      // The walk ends here, so a fmt chunk placed after the data is not seen and the channel check
      // below refuses the file.
      break;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  if (w.channels < 1 || w.channels > 2 || w.rate <= 0) return "unsupported channels or rate";
  bool pcm = w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
  if (!pcm && !(w.format == 3 && w.bits == 32)) return "unsupported sample format";
  // 0 cannot be a real offset, because the RIFF header and the chunk's own header come before any
  // data.
  if (!w.dataOffset) return "no data chunk";
  return "";
}

// Integer samples are divided by half their range, so 16-bit -32768 becomes -1 and 32767 falls
// just short of 1. 8-bit samples are unsigned with their middle at 128. Float samples pass through
// unclamped.
float DecodeSample(const unsigned char* p, const WavInfo& w) {
  if (w.format == 3) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  }
  switch (w.bits) {
    case 8:
      return (p[0] - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24:
      // Reads one byte before the sample and masks it off, which leaves the 24 bits at the top of
      // the word with their sign in place: bytes 00 00 80 become 0x80000000, which is -1. The
      // caller must own the byte at p - 1.
      return static_cast<int32_t>(U32(p - 1) & 0xFFFFFF00u) / 2147483648.0f;
    default:
      return static_cast<int32_t>(U32(p)) / 2147483648.0f;
  }
}

}  // namespace

bool AudioClip::ReadWav() {
  std::ifstream in = OpenDataFile(wavPath_);
  WavInfo w;
  std::string err = in ? ReadWavHeader(in, w) : "cannot open";
  if (!err.empty()) {
    Log::Error("AudioClip: " + wav + ": " + err);
    return false;
  }
  int bytes = w.bits / 8;
  // The header's size is a claim: never read (or allocate) past the limit.
  uint64_t limit = static_cast<uint64_t>(kMaxAudioFrames) * static_cast<uint64_t>(bytes * w.channels);
  size_t want = static_cast<size_t>(std::min<uint64_t>(w.dataBytes, limit));
  // 24-bit samples are decoded from the 4 bytes ending at their last byte, so a lead byte.
  size_t lead = w.bits == 24 ? 1 : 0;
  std::vector<unsigned char> pad(want + 1);
  in.seekg(w.dataOffset);
  in.read(reinterpret_cast<char*>(pad.data() + lead), static_cast<std::streamsize>(want));
  // Counts the bytes that really arrived, so a file shorter than its header claims gives fewer
  // samples, and a partial last one is dropped: 1001 bytes of 16-bit data make 500.
  size_t count = static_cast<size_t>(in.gcount()) / static_cast<size_t>(bytes);
  data_.resize(count);
  for (size_t i = 0; i < count; ++i) data_[i] = DecodeSample(pad.data() + lead + i * bytes, w);
  channels_ = w.channels;
  frequency = w.rate;
  samples_ = static_cast<int>(count / static_cast<size_t>(channels_));
  return true;
}

// [SECTION] synthesiser

namespace {

float Envelope(const SynthVoice& v, float t) {
  auto held = [&](float x) {
    if (x < v.attack) return v.attack > 0 ? x / v.attack : 1.0f;
    x -= v.attack;
    if (x < v.decay) return 1.0f + (v.sustain - 1.0f) * (x / v.decay);
    return v.sustain;
  };
  if (t < v.duration) return held(t);
  float level = held(v.duration);
  float r = t - v.duration;
  return r < v.release && v.release > 0 ? level * (1 - r / v.release) : 0.0f;
}

// Phase counts cycles, and only its fraction matters. Noise is made in RenderVoice, so the default
// case serves Sine.
float Oscillator(SynthWave w, double phase) {
  double f = phase - std::floor(phase);
  switch (w) {
    case SynthWave::Square:
      return f < 0.5 ? 1.0f : -1.0f;
    case SynthWave::Saw:
      return static_cast<float>(2 * f - 1);
    case SynthWave::Triangle:
      return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    default:
      return static_cast<float>(std::sin(2 * 3.14159265358979 * f));
  }
}

// Adds one voice on top of what out already holds, and cuts it off at the end of the clip.
void RenderVoice(const SynthVoice& v, int rate, uint32_t seed, std::vector<float>& out) {
  int first = static_cast<int>(v.start * rate);
  int count = static_cast<int>((v.duration + v.release) * rate);
  double phase = 0;
  float lp = 0;
  uint32_t noise = seed * 2654435761u + 12345u;
  float filterHz = -1, filterA = 1, filterGain = 1;  // the noise filter at corner filterHz
  const bool sweep = v.pitchEnd > 0 && v.pitch > 0;
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    if (first + i < 0) continue;
    float t = static_cast<float>(i) / rate;
    float k = v.duration > 0 ? std::min(t / v.duration, 1.0f) : 1.0f;
    // The sweep moves by equal ratios, not equal steps: from 100 to 400 Hz it passes 200 halfway.
    // Since k stops at 1, the release stays at pitchEnd.
    float hz = sweep ? v.pitch * std::pow(v.pitchEnd / v.pitch, k) : v.pitch;
    float s;
    if (v.wave == SynthWave::Noise) {
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits, which a float holds exactly, are mapped to -1 up to just below 1.
      float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      // The filter's coefficient and gain follow the corner: worked out again only when it moves.
      if (!(hz == filterHz)) {
        filterHz = hz;
        // Coefficient of a one-pole low-pass: a corner of 1000 Hz at a rate of 22050 gives about
        // 0.25, so lp moves a quarter of the way to each new white value.
        filterA = hz > 0 ? 1 - std::exp(-2 * 3.14159265f * hz / rate) : 1.0f;
        // A lower corner lets less of the noise through, so the gain rises as the corner falls. At
        // 22050 it reaches the cap of 3 at 1225 Hz.
        filterGain = hz > 0 ? std::min(3.0f, std::sqrt(rate / (2 * hz))) : 1.0f;
      }
      lp += filterA * (white - lp);
      s = hz > 0 ? lp * filterGain : white;
    } else {
      // Phase is summed sample by sample instead of computed as hz * t, which would make the wave
      // jump while the pitch sweeps.
      phase += static_cast<double>(hz) / rate;
      s = Oscillator(v.wave, phase);
    }
    // Starts at full level and dips to 1 - tremoloDepth: a depth of 0.4 swings between 1 and 0.6.
    float trem =
        v.tremoloRate > 0 ? 1 - v.tremoloDepth * 0.5f * (1 - std::cos(2 * 3.14159265f * v.tremoloRate * t)) : 1;
    out[static_cast<size_t>(first + i)] += s * v.gain * Envelope(v, t) * trem;
  }
}

}  // namespace

void AudioClip::Synthesise() {
  const uint64_t key = SoundCache::KeyOf(*this);
  const size_t count = static_cast<size_t>(samples_);
  // Samples found by OnLoaded or kept from an earlier request are used again while their count
  // still fits; otherwise the cache is asked.
  if (!cached_ || cached_->size() != count) cached_ = SoundCache::Find(key, count, !SoundCache::readAtLoad());
  if (cached_) {
    data_ = *cached_;
    return;
  }
  data_.assign(count, 0.0f);
  uint32_t n = 0;
  // The seed grows by one per voice, so two noise voices with equal settings do not repeat the
  // same noise. Reordering the voices therefore changes the sound.
  for (const SynthVoice& v : voices) RenderVoice(v, frequency, static_cast<uint32_t>(seed) + n++, data_);
  // Clamped after the mix, because overlapping voices can add up to more than full scale.
  for (float& s : data_) s = std::clamp(s, -1.0f, 1.0f);
  cached_ = std::make_shared<const std::vector<float>>(data_);
  SoundCache::Keep(key, cached_);
}

// [SECTION] asset

void AudioClip::OnLoaded(AssetLoad& ctx) {
  if (!wav.empty()) {
    if (!ctx.HasDataFolder()) ctx.Fail("/wav", "WAV clips need the content folder");
    wavPath_ = ctx.ResolvePath(wav, "/wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wavPath_, ec)) ctx.Fail("/wav", "\"" + wav + "\" is not a readable file");
    auto fileBytes = std::filesystem::file_size(wavPath_, ec);
    if (ec || fileBytes > kMaxAudioFileBytes)
      ctx.Fail("/wav", "\"" + wav + "\" is above the limit of " + std::to_string(kMaxAudioFileBytes) + " bytes");
    std::ifstream in = OpenDataFile(wavPath_);
    WavInfo w;
    std::string err = in ? ReadWavHeader(in, w) : "cannot open the file";
    if (!err.empty()) ctx.Fail("/wav", err);
    if (w.rate > 192000) ctx.Fail("/wav", "sample rate " + std::to_string(w.rate) + " is above 192000");
    // A frame holds one sample per channel: 400000 bytes of 16-bit stereo make 100000 frames. This
    // is the header's claim; ReadWav sets samples_ again from what it reads.
    long long frames = w.dataBytes / static_cast<uint32_t>(w.bits / 8 * w.channels);
    if (frames > kMaxAudioFrames) ctx.Fail("/wav", "the clip is longer than 10 minutes at 48 kHz");
    channels_ = w.channels;
    frequency = w.rate;
    samples_ = static_cast<int>(frames);
    return;
  }
  if (frequency <= 0 || frequency > 192000) ctx.Fail("/frequency", "expected a sample rate in 1..192000");
  // Limits keep every sample index within the clip's length (10 minutes at 48 kHz at most).
  const double maxSeconds = static_cast<double>(kMaxAudioFrames) / frequency;
  for (size_t i = 0; i < voices.size(); ++i) {
    const SynthVoice& v = voices[i];
    std::string p = "/voices/" + std::to_string(i);
    // The range is tested in the negative so that NaN, which fails both comparisons, is refused
    // too.
    if (!(v.start >= 0 && v.start <= maxSeconds)) ctx.Fail(p + "/start", "expected seconds within the clip limit");
    if (!(v.duration >= 0 && v.duration <= maxSeconds))
      ctx.Fail(p + "/duration", "expected seconds within the clip limit");
    if (!(v.release >= 0 && v.release <= maxSeconds))
      ctx.Fail(p + "/release", "expected seconds within the clip limit");
  }
  // Without a positive length the clip lasts until its last voice has faded: start 0.1, duration
  // 0.3 and release 0.2 give 0.6 seconds, or 13230 samples at 22050.
  double len = lengthSeconds;
  if (len <= 0)
    for (const SynthVoice& v : voices) len = std::max(len, static_cast<double>(v.start) + v.duration + v.release);
  if (len * frequency > static_cast<double>(kMaxAudioFrames))
    ctx.Fail("/length",
             "the clip is longer than 10 minutes at 48 kHz (" + std::to_string(kMaxAudioFrames) + " samples)");
  channels_ = 1;
  samples_ = static_cast<int>(std::lround(len * frequency));
  // Read now, while the scene loads, so that no file is opened once it plays.
  if (!voices.empty() && SoundCache::readAtLoad())
    cached_ = SoundCache::Find(SoundCache::KeyOf(*this), static_cast<size_t>(samples_), true);
}

// A loaded clip returns at once, while a failed one is tried again at the next call. A clip with
// neither a file, voices nor samples goes through Synthesise and becomes silence of its stated
// length.
bool AudioClip::LoadAudioData() {
  if (loadState_ == AudioDataLoadState::Loaded) return true;
  bool ok = true;
  if (!wav.empty())
    ok = ReadWav();
  else if (!voices.empty() || data_.empty())
    Synthesise();
  loadState_ = ok ? AudioDataLoadState::Loaded : AudioDataLoadState::Failed;
  return ok;
}

void AudioClip::UnloadAudioData() {
  if (wav.empty() && voices.empty()) return;  // made in code: the samples are the only copy
  data_.clear();
  // clear() alone keeps the capacity. cached_, samples_ and channels_ stay, so length() still
  // answers and a synthesised clip can be refilled by a copy.
  data_.shrink_to_fit();
  loadState_ = AudioDataLoadState::Unloaded;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::vector<float> data, int channels,
                                             int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->channels_ = std::clamp(channels, 1, 2);
  c->frequency = std::max(1, frequency);
  // Uses the clamped channel count, which cannot be 0, and must read the size before data is moved
  // away below.
  c->samples_ = static_cast<int>(data.size() / static_cast<size_t>(c->channels_));
  c->data_ = std::move(data);
  c->loadState_ = AudioDataLoadState::Loaded;
  return c;
}

}  // namespace stomp
