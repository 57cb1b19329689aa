/*
 * Shares sets of synthesised samples by key, in memory and, if one is set, in a folder of files.
 * KeyOf hashes a clip's description; Find looks in the process-wide store, then in the folder, and
 * puts what it reads there into the store. Keep adds samples made elsewhere, and Write saves a set
 * as a file. The lock guards the map and its running total, not the folder or the load setting.
 */
#include "platform/audio/SoundCache.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace stomp {

namespace {

// What the process keeps at most (64 MiB of samples): past it the kept samples are let go
// (the clips that hold theirs keep them) rather than growing with every new description.
constexpr size_t kMaxKeptSamples = 16u << 20;

// The samples are looked up and kept under the lock (engines on several threads share
// them); the folder is set before any run starts.
struct Store {
  std::mutex lock;
  std::string folder;
  bool readAtLoad = true;
  std::unordered_map<uint64_t, SoundCache::Samples> samples;
  size_t kept = 0;
  // The caller holds the lock and has checked that the key is absent; a second Put of the same key
  // would count its samples twice in kept.
  void Put(uint64_t key, SoundCache::Samples data) {
    if (kept + data->size() > kMaxKeptSamples) {
      samples.clear();
      kept = 0;
    }
    if (data->size() > kMaxKeptSamples) return;
    kept += data->size();
    samples[key] = std::move(data);
  }
};
Store& TheStore() {
  static Store s;
  return s;
}

// FNV-1a over the bytes of the values that make the samples.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    // The raw bytes are hashed, so a value's type and the order of the Add calls shape the key
    // too: changing either means files already in the folder are no longer found.
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  }
};

}  // namespace

uint64_t SoundCache::KeyOf(const AudioClip& c) {
  Hash h;
  h.Add(kSynthVersion);
  h.Add(c.frequency);
  h.Add(c.samples());
  h.Add(c.seed);
  h.Add(c.voices.size());
  for (const SynthVoice& v : c.voices) {
    h.Add(static_cast<int>(v.wave));
    for (float f : {v.start, v.duration, v.attack, v.decay, v.sustain, v.release, v.gain, v.pitch, v.pitchEnd,
                    v.tremoloRate, v.tremoloDepth})
      h.Add(f);
  }
  return h.h;
}

void SoundCache::SetFolder(const std::string& folder) { TheStore().folder = folder; }
const std::string& SoundCache::folder() { return TheStore().folder; }
void SoundCache::SetReadAtLoad(bool atLoad) { TheStore().readAtLoad = atLoad; }
bool SoundCache::readAtLoad() { return TheStore().readAtLoad; }

std::string SoundCache::FileName(uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.f32", static_cast<unsigned long long>(key));
  return name;
}

SoundCache::Samples SoundCache::Find(uint64_t key, size_t count, bool fromFolder) {
  Store& s = TheStore();
  std::lock_guard hold(s.lock);
  // A kept set of another length counts as a miss, and the folder is not tried.
  if (auto it = s.samples.find(key); it != s.samples.end()) return it->second->size() == count ? it->second : nullptr;
  if (!fromFolder || s.folder.empty() || std::endian::native != std::endian::little) return nullptr;
  // Opening at the end makes tellg the file size: 44100 samples need exactly 176400 bytes. The
  // lock stays held during the read, so a second thread after the same key waits and then finds it
  // in memory.
  std::ifstream in(std::filesystem::path(s.folder) / FileName(key), std::ios::binary | std::ios::ate);
  if (!in || static_cast<size_t>(in.tellg()) != count * sizeof(float)) return nullptr;
  auto data = std::make_shared<std::vector<float>>(count);
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data->data()), static_cast<std::streamsize>(count * sizeof(float))))
    return nullptr;
  s.Put(key, data);
  return data;
}

void SoundCache::Keep(uint64_t key, Samples samples) {
  Store& s = TheStore();
  std::lock_guard hold(s.lock);
  // While a key is present its first set stays, and a null set is ignored.
  if (samples && !s.samples.count(key)) s.Put(key, std::move(samples));
}

bool SoundCache::Write(uint64_t key, const std::vector<float>& samples, std::string& error) {
  Store& s = TheStore();
  if (s.folder.empty() || std::endian::native != std::endian::little) {
    error = "no folder for the samples";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(s.folder, ec);
  const std::filesystem::path path = std::filesystem::path(s.folder) / FileName(key);
  const std::filesystem::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // This also catches a file that did not open, and so a folder that could not be created, since
    // the stream is then already in a failed state. The end of the block closes the file before
    // the rename.
    if (!out.flush()) {
      error = "cannot write " + tmp.string();
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);  // whole files only, for runs reading meanwhile
  if (ec) error = "cannot write " + path.string() + ": " + ec.message();
  return !ec;
}

void SoundCache::ForgetAll() {
  Store& s = TheStore();
  std::lock_guard hold(s.lock);
  // The total must go to zero with the map, or Put would empty the store too early. Files in the
  // folder stay, so Find can still read them back.
  s.samples.clear();
  s.kept = 0;
}

}  // namespace stomp
