// Sound definitions draw anew at every read; catalogues find them by name and position.
#include <algorithm>

#include "AudioFixture.h"

namespace stomp {
namespace audio_data_test {
namespace {

using test::AudioFixture;
using AudioDataTest = AudioFixture;

// A draw spreads around its base by the variant: 0.9 with 0.3 gives 0.6 to 1.2, and what lies
// above 1 is cut back to 1. Pitch, 1 with 1.5, runs from -0.5 to 2.5 and has to be able to go
// below zero. Equal ends leave the delay a single value.
TEST_F(AudioDataTest, VolumeIsClampedPitchIsNotAndDelayStaysInItsRange) {
  AudioData d;
  d.volume = 0.9f;
  d.volumeVariant = 0.3f;
  d.pitch = 1;
  d.pitchVariant = 1.5f;
  d.delay = {0.2f, 0.2f};
  int ones = 0, negatives = 0;
  for (int i = 0; i < 400; ++i) {
    float v = d.Volume();
    ASSERT_GE(v, 0.6f - 1e-6f);
    ASSERT_LE(v, 1.0f);
    // The exact comparison works because a clamped draw is exactly 1; 400 draws make it next to
    // certain that both counters leave zero.
    ones += v == 1.0f;
    negatives += d.Pitch() < 0;
    ASSERT_FLOAT_EQ(d.Delay(), 0.2f);
  }
  EXPECT_GT(ones, 0);
  EXPECT_GT(negatives, 0);
  d.delay = {0, 0};
  EXPECT_EQ(d.Delay(), 0.0f);
}

TEST_F(AudioDataTest, OneClipIsAlwaysTheClipAndNoClipsCannotPlay) {
  auto one = Sound("One");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(one->Clip(), one->clips[0]);
  EXPECT_TRUE(one->Playable());
  AudioData empty;
  EXPECT_EQ(empty.Clip(), nullptr);
  EXPECT_FALSE(empty.Playable());
  // The list is no longer empty, yet its one entry is null, so counting clips alone would give the
  // wrong answer.
  empty.clips.push_back(nullptr);
  EXPECT_FALSE(empty.Playable());
}

TEST_F(AudioDataTest, TheCatalogueFindsByExactNameAndByIndexWithinTheList) {
  const AudioCategory& c = *manager->category;
  EXPECT_EQ(c["One"], Sound("One"));
  EXPECT_EQ(c["one"], nullptr);
  EXPECT_EQ(c["Nope"], nullptr);
  EXPECT_EQ(c[0], Sound("One"));
  EXPECT_EQ(c[1], Sound("Two"));
  // The list holds two sounds, so 2 is the first index past its end.
  for (int id : {-1, 2, 1 << 30}) EXPECT_EQ(c[id], nullptr) << id;
}

TEST_F(AudioDataTest, LoadPreloadsTheListedClipsOnce) {
  AudioCategory& c = *manager->category;
  auto two = Sound("Two")->clips[0];
  auto blip = Sound("Blip")->clips[0];  // in the dictionary only
  EXPECT_EQ(two->loadState(), AudioDataLoadState::Unloaded);
  c.Load();
  EXPECT_TRUE(c.isLoaded());
  EXPECT_EQ(two->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(blip->loadState(), AudioDataLoadState::Unloaded);
  // Unloading by hand makes a second preload visible: had Load done its work again, the clip would
  // read as Loaded.
  two->UnloadAudioData();
  c.Load();  // already done: nothing happens
  EXPECT_EQ(two->loadState(), AudioDataLoadState::Unloaded);
}

TEST_F(AudioDataTest, PlayGoesThroughTheService) {
  AudioUnit* u = Sound("One")->Play(Vector3{1, 2, 3});
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->IsPlaying());
  EXPECT_EQ(u->Position(), (Vector3{1, 2, 3}));
  AudioData stack;  // not held by shared ownership: nothing can keep it while it plays
  EXPECT_EQ(stack.Play(), nullptr);
}

}  // namespace
}  // namespace audio_data_test
}  // namespace stomp
