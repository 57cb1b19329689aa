// Clips come from WAV files or from a synthesiser described as data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/data/Codec.h"
#include "platform/scene/Reflect.h"
#include "support/Fixture.h"

namespace stomp {
namespace audio_clip_test {
namespace {

namespace fs = std::filesystem;

// Low byte first, as WAV requires: 11025 is 0x2B11 and is written as 11 2B. The shift assumes
// nothing about the byte order of the host.
void Put16(std::ofstream& o, uint16_t v) { o.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& o, uint32_t v) {
  // The low half goes first, which keeps all four bytes in little-endian order.
  Put16(o, static_cast<uint16_t>(v & 0xFFFF));
  Put16(o, static_cast<uint16_t>(v >> 16));
}

// A data folder of its own, holding a 16-bit stereo WAV of `frames` frames.
fs::path MakeProject(int frames) {
  fs::path dir =
      fs::temp_directory_path() / ("stomp_clip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // A minimal project with one empty scene, so that a `Fixture` can open the folder.
  std::ofstream(dir / "project.json") << R"({"scenes": [{"name": "S", "path": "s.json"}]})";
  std::ofstream(dir / "s.json") << R"({"name": "S", "objects": []})";
  // Binary mode keeps the stream from translating bytes that look like line ends.
  std::ofstream o(dir / "s.wav", std::ios::binary);
  o << "RIFF";
  // The RIFF size leaves out its own 8-byte header: 36 bytes of format and chunk headers plus 4
  // bytes a frame, or 8856 for 2205 frames.
  Put32(o, 36 + frames * 4);
  o << "WAVEfmt ";
  // A 16-byte format block: PCM, two channels, 11025 frames a second, 44100 bytes a second, 4
  // bytes a frame, 16 bits a sample.
  Put32(o, 16);
  Put16(o, 1);
  Put16(o, 2);
  Put32(o, 11025);
  Put32(o, 11025 * 4);
  Put16(o, 4);
  Put16(o, 16);
  o << "data";
  Put32(o, frames * 4);
  for (int i = 0; i < frames; ++i) {
    // Full scale is 32768, so 16384 reads back as 0.5.
    Put16(o, static_cast<uint16_t>(16384));   // left +0.5
    Put16(o, static_cast<uint16_t>(-16384));  // right -0.5
  }
  std::ofstream(dir / "wav.json") << R"({"type": "AudioClip", "wav": "s.wav"})";
  std::ofstream(dir / "bad.json") << R"({"type": "AudioClip", "wav": "../s.wav"})";
  // The stream `o` closes on return, so the WAV is complete on disk before a caller loads it.
  return dir;
}

TEST(AudioClipTest, AWavFileGivesItsFormatAtLoadAndItsSamplesOnRequest) {
  fs::path dir = MakeProject(2205);
  test::Fixture f(dir.string());
  auto clip = std::dynamic_pointer_cast<AudioClip>(f.content().LoadAsset("wav.json", nullptr));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency, 11025);
  // `samples()` counts frames, not single values: 2205 / 11025 gives the 0.2 s below, while the
  // loaded data holds 2205 x 2 = 4410 interleaved values.
  EXPECT_EQ(clip->samples(), 2205);
  EXPECT_FLOAT_EQ(clip->length(), 0.2f);
  EXPECT_TRUE(clip->data().empty());
  ASSERT_TRUE(clip->LoadAudioData());
  ASSERT_EQ(clip->data().size(), 4410u);
  EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
  EXPECT_FLOAT_EQ(clip->data()[1], -0.5f);
  EXPECT_THROW(f.content().LoadAsset("bad.json", nullptr), DataError);  // stays inside the data folder
  fs::remove_all(dir);
}

TEST(AudioClipTest, TheSynthesiserIsDeterministicAndFollowsItsEnvelope) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio");
  auto clip = std::dynamic_pointer_cast<AudioClip>(f.content().LoadAsset("audio/clips/Tone1s.json", nullptr));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 8000);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  ASSERT_TRUE(clip->LoadAudioData());
  // Has to be a copy, since unloading empties the clip's own buffer. The final comparison is
  // exact, so a second synthesis must repeat every value.
  std::vector<float> first = clip->data();
  float peak = 0;
  for (float s : first) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_NEAR(first[0], 0.0f, 1e-3f);  // the attack starts from silence
  clip->UnloadAudioData();
  EXPECT_TRUE(clip->data().empty());
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->data(), first);
}

TEST(AudioClipTest, AMalformedSynthDescriptionIsADataError) {
  test::Fixture f(test::Fixture::FixturesDir() + "/audio");
  // The clip is written inline in the component, and its unknown wave name is rejected while the
  // object is built, before sample data is requested.
  EXPECT_THROW(f.BuildOne(R"({"name": "S", "components": [{"type": "AudioSource",
      "clip": {"type": "AudioClip", "voices": [{"wave": "Wobble"}]}}]})"),
               DataError);
}

}  // namespace
}  // namespace audio_clip_test
}  // namespace stomp
