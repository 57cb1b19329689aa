// A synthesised clip's samples are made once: taken at load (or on request) from the samples
// made ahead (tools/bake_sounds writes them at build time), shared by equal descriptions in
// the process, and made afresh whenever anything that shapes them changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"
#include "support/Fixture.h"
#include "support/Scratch.h"

namespace stomp::test {
namespace sound_cache_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClip = R"({"type": "AudioClip", "frequency": 8000, "length": 0.1, "seed": 3,
  "voices": [{"wave": "Saw", "start": 0, "duration": 0.05, "gain": 0.5, "pitch": 300, "pitchEnd": 200},
             {"wave": "Noise", "start": 0.02, "duration": 0.04, "gain": 0.2, "pitch": 900}]})";

// A data folder holding the clip above as "a.json" and "b.json" (one description twice).
fs::path Project() {
  const fs::path dir = fs::path(Scratch()) / "sound_cache_project";
  fs::create_directories(dir);
  std::ofstream(dir / "project.json") << R"({"scenes": [{"name": "S", "path": "s.json"}]})";
  std::ofstream(dir / "s.json") << R"({"name": "S", "objects": []})";
  std::ofstream(dir / "a.json") << kClip;
  std::ofstream(dir / "b.json") << kClip;
  return dir;
}

class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundCache::ForgetAll();
    folder_ = fs::path(Scratch()) / "sound_cache_samples";
    fs::remove_all(folder_);
    SoundCache::SetFolder(folder_.string());
  }
  void TearDown() override {
    SoundCache::SetReadAtLoad(true);
    SoundCache::SetFolder("");
    SoundCache::ForgetAll();
  }
  std::shared_ptr<AudioClip> Load(Fixture& f, const std::string& file) {
    return std::dynamic_pointer_cast<AudioClip>(f.content().LoadAsset(file, nullptr));
  }
  // The samples of "a.json" as the synthesiser makes them, and their key.
  std::vector<float> Synthesised(uint64_t& key) {
    Fixture f(Project().string());
    auto clip = Load(f, "a.json");
    EXPECT_TRUE(clip->LoadAudioData());
    key = SoundCache::KeyOf(*clip);
    return clip->data();
  }
  fs::path folder_;
};

TEST_F(SoundCacheTest, SamplesMadeAheadAreTakenAtLoadAndNoFileIsReadAfter) {
  uint64_t key = 0;
  const std::vector<float> synthesised = Synthesised(key);
  SoundCache::ForgetAll();
  // Samples that the synthesiser would never make, under the clip's key: a clip that
  // plays them was given them, not synthesised.
  std::vector<float> marked(synthesised.size(), 0.25f);
  std::string error;
  ASSERT_TRUE(SoundCache::Write(key, marked, error)) << error;
  Fixture f(Project().string());
  auto clip = Load(f, "a.json");
  fs::remove_all(folder_);  // read while the clip loaded: nothing is read on request
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->data(), marked);
  clip->UnloadAudioData();
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->data(), marked) << "made once: an unloaded clip loads again from what it took";
}

// A run that mixes no sound leaves the samples made ahead unread until a clip's samples
// are asked for; what the clip then plays is the same.
TEST_F(SoundCacheTest, SamplesMadeAheadAreReadAtLoadOrOnlyOnRequest) {
  uint64_t key = 0;
  const std::vector<float> synthesised = Synthesised(key);
  const std::vector<float> marked(synthesised.size(), 0.25f);
  const struct {
    bool atLoad, removedAfterLoad;
    bool playsMarked;  // the file's samples, not the synthesiser's
  } cases[] = {
      {true, true, true},
      {false, false, true},
      {false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at load " << c.atLoad << ", removed " << c.removedAfterLoad);
    SoundCache::ForgetAll();
    std::string error;
    ASSERT_TRUE(SoundCache::Write(key, marked, error)) << error;
    SoundCache::SetReadAtLoad(c.atLoad);
    Fixture f(Project().string());
    auto clip = Load(f, "a.json");
    if (c.removedAfterLoad) fs::remove_all(folder_);
    ASSERT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->data(), c.playsMarked ? marked : synthesised);
    SoundCache::SetReadAtLoad(true);
  }
}

TEST_F(SoundCacheTest, AFileOfTheWrongSizeIsIgnoredAndEqualDescriptionsShareTheirSamples) {
  Fixture f(Project().string());
  auto a = Load(f, "a.json");
  std::string error;
  ASSERT_TRUE(SoundCache::Write(SoundCache::KeyOf(*a), std::vector<float>(7, 0.5f), error)) << error;
  auto b = Load(f, "b.json");
  ASSERT_TRUE(b->LoadAudioData());
  ASSERT_EQ(b->data().size(), static_cast<size_t>(b->samples()));
  EXPECT_NE(b->data()[0], 0.5f) << "the short file was taken";
  // Synthesised once: the equal description finds the samples in the process.
  auto kept = SoundCache::Find(SoundCache::KeyOf(*a), b->data().size(), false);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, b->data());
  ASSERT_TRUE(a->LoadAudioData());
  EXPECT_EQ(a->data(), b->data());
}

TEST_F(SoundCacheTest, EverythingThatShapesTheSamplesChangesTheKey) {
  Fixture f(Project().string());
  auto clip = Load(f, "a.json");
  const uint64_t base = SoundCache::KeyOf(*clip);
  const std::vector<std::pair<const char*, std::function<void(AudioClip&)>>> changes = {
      {"frequency", [](AudioClip& c) { c.frequency = 8001; }},
      {"seed", [](AudioClip& c) { c.seed = 4; }},
      {"a voice more", [](AudioClip& c) { c.voices.push_back(c.voices[0]); }},
      {"wave", [](AudioClip& c) { c.voices[0].wave = SynthWave::Square; }},
      {"start", [](AudioClip& c) { c.voices[0].start += 0.001f; }},
      {"duration", [](AudioClip& c) { c.voices[0].duration += 0.001f; }},
      {"attack", [](AudioClip& c) { c.voices[1].attack += 0.001f; }},
      {"decay", [](AudioClip& c) { c.voices[1].decay += 0.001f; }},
      {"sustain", [](AudioClip& c) { c.voices[1].sustain -= 0.01f; }},
      {"release", [](AudioClip& c) { c.voices[1].release += 0.001f; }},
      {"gain", [](AudioClip& c) { c.voices[0].gain = 0.51f; }},
      {"pitch", [](AudioClip& c) { c.voices[0].pitch = 301; }},
      {"pitchEnd", [](AudioClip& c) { c.voices[0].pitchEnd = 201; }},
      {"tremoloRate", [](AudioClip& c) { c.voices[0].tremoloRate = 5; }},
      {"tremoloDepth", [](AudioClip& c) { c.voices[0].tremoloDepth = 0.1f; }},
  };
  const auto voices = clip->voices;
  for (const auto& [what, change] : changes) {
    change(*clip);
    EXPECT_NE(SoundCache::KeyOf(*clip), base) << what;
    clip->voices = voices, clip->frequency = 8000, clip->seed = 3;
    ASSERT_EQ(SoundCache::KeyOf(*clip), base) << "not put back after " << what;
  }
  clip->name = "another name";
  EXPECT_EQ(SoundCache::KeyOf(*clip), base) << "the name does not shape the samples";
}

TEST_F(SoundCacheTest, TheBakeToolWritesWhatTheSynthesiserMakes) {
  const fs::path project = Project();
  const fs::path out = fs::path(Scratch()) / "sound_cache_baked";
  fs::create_directories(out);
  std::ofstream(out / "0000000000000000.f32") << "old";  // left from other data: removed
  const std::string cmd =
      std::string(STOMP_BIN_DIR) + "/bake_sounds " + project.string() + " " + out.string() + " > /dev/null";
  ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
  EXPECT_FALSE(fs::exists(out / "0000000000000000.f32"));
  Fixture f(project.string());
  auto clip = Load(f, "a.json");
  ASSERT_TRUE(clip->LoadAudioData());
  const fs::path file = out / SoundCache::FileName(SoundCache::KeyOf(*clip));
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  std::vector<float> baked(clip->data().size());
  in.read(reinterpret_cast<char*>(baked.data()), static_cast<std::streamsize>(baked.size() * sizeof(float)));
  EXPECT_EQ(baked, clip->data());
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2) << "one file and the stamp";
}

}  // namespace
}  // namespace sound_cache_test
}  // namespace stomp::test
