// SoundCache: the samples of synthesised clips, made once. A clip's samples are known by a
// key worked out from everything that makes them (rate, length, seed, voices and the
// synthesiser's version), so equal descriptions share one set of samples in the process,
// and a folder of samples made ahead (at build time, by tools/bake_sounds) saves even the
// first synthesis: a headless run then starts without running the synthesiser at all.
//
// In the folder each clip is one file "<key as 16 hex digits>.f32": the samples as 32-bit
// floats, little-endian. A file of the wrong size is ignored (the clip is synthesised).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stomp {

class AudioClip;

class SoundCache {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;

  // The synthesiser's version: raised whenever the same description makes other samples.
  static constexpr uint32_t kSynthVersion = 1;
  static uint64_t KeyOf(const AudioClip& clip);

  // The folder of samples made ahead; empty for none (the default).
  static void SetFolder(const std::string& folder);
  static const std::string& folder();
  // Whether clips take their samples from the folder as they load (the default, so that no
  // file is opened once the game plays) or only when their samples are first asked for (a
  // run that mixes no sound never asks).
  static void SetReadAtLoad(bool atLoad);
  static bool readAtLoad();

  // The samples of `key` with `count` values: from memory, else (with `fromFolder`) from
  // the folder; null when neither holds them.
  static Samples Find(uint64_t key, size_t count, bool fromFolder);
  static void Keep(uint64_t key, Samples samples);
  // Writes the samples into the folder (tools/bake_sounds); false with the reason.
  static bool Write(uint64_t key, const std::vector<float>& samples, std::string& error);
  // Forgets the samples held in memory (benchmarks of a first start).
  static void ForgetAll();

  static std::string FileName(uint64_t key);
};

}  // namespace stomp
