// The pooled player: volume composition, fades, the scheduled end and reuse.
#include "AudioFixture.h"

namespace stomp {
namespace audio_unit_test {
namespace {

using test::AudioFixture;
using AudioUnitTest = AudioFixture;

TEST_F(AudioUnitTest, TheSourceVolumeIsFadeTimesDrawnTimesCallerVolume) {
  auto d = Copy("One");
  d->volume = 0.8f;
  AudioUnit* u = manager->Play(d, 0.5f);
  // No fade is running, so its factor is 1: 1 * 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(u->Source()->volume, 0.4f);
  EXPECT_FLOAT_EQ(u->Volume(), 0.4f);
}

TEST_F(AudioUnitTest, AFadeInRisesWithPlayTimeAndKeepsItsLastValueBelowOne) {
  auto d = Copy("Two");
  d->fade = {1, 0};
  AudioUnit* u = manager->Play(d);
  // The factor is still 1 right after Play; the fade first acts on it in the next frame.
  EXPECT_FLOAT_EQ(u->fadeFactor(), 1.0f);
  std::vector<float> factors;
  for (int i = 0; i < 5; ++i) {
    f.Step(1, 0.3f);
    factors.push_back(u->fadeFactor());
  }
  // The factor is play time over the one-second fade: 0.3, 0.6, 0.9. The fourth frame, at 1.2 s,
  // is past the fade, so the factor is no longer written and stays at 0.9 without reaching 1.
  std::vector<float> want{0.3f, 0.6f, 0.9f, 0.9f, 0.9f};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(factors[i], want[i], 1e-5f) << "frame " << i + 1;
  EXPECT_NEAR(u->Source()->volume, 0.9f, 1e-5f);
}

TEST_F(AudioUnitTest, StopFadesALoopOutLinearlyThenPoolsThePlayer) {
  AudioUnit* u = manager->Play(Sound("Loop"));
  f.Step(10, 0.125f);  // loops past its one-second clip
  ASSERT_TRUE(u->IsPlaying());
  u->Stop();
  EXPECT_TRUE(u->IsPlaying());
  std::vector<float> factors;
  for (int i = 0; i < 3; ++i) {
    f.Step(1, 0.125f);
    factors.push_back(u->fadeFactor());
  }
  // Half a second of fade in frames of 0.125 s takes off a quarter each time. These values are
  // exact in binary, so they can be compared without a tolerance. The fourth frame reaches zero
  // and returns the player to the pool.
  EXPECT_EQ(factors, (std::vector<float>{0.75f, 0.5f, 0.25f}));
  EXPECT_FALSE(Idle(u));
  f.Step(1, 0.125f);
  EXPECT_TRUE(Idle(u));
  EXPECT_FALSE(u->IsPlaying());
  EXPECT_FALSE(u->fadingOut());
  EXPECT_EQ(u->id, -1);
}

TEST_F(AudioUnitTest, TheEndIsScheduledAtClipLengthTimesPitch) {
  struct Case {
    float pitch;
    int framesToFinish;  // of 0.25 s
    int framesOfSound;   // the source's own playing time
  };
  // The clip lasts 2 s. At pitch 2 the sound is over after 1 s (4 frames), but the player is held
  // until 2 * 2 = 4 s (16 frames). At pitch 0.5 the sound would need 4 s, yet the end at 2 * 0.5 =
  // 1 s cuts it off, so both counts are 4.
  for (Case c : {Case{2, 16, 4}, Case{0.5f, 4, 4}}) {
    AudioUnit* u = manager->Play(Sound("Two"));
    u->Stop();  // straight back to the pool, so the next play reuses it with the new factor
    u->Pitch(c.pitch);
    ASSERT_EQ(manager->Play(Sound("Two")), u);
    EXPECT_FLOAT_EQ(u->Source()->pitch, c.pitch);
    int finished = -1, silent = -1;
    for (int n = 1; n <= 20 && finished < 0; ++n) {
      f.Step(1, 0.25f);
      if (silent < 0 && !u->IsPlaying()) silent = n;
      if (Idle(u)) finished = n;
    }
    EXPECT_EQ(finished, c.framesToFinish) << "pitch " << c.pitch;
    EXPECT_EQ(silent, c.framesOfSound) << "pitch " << c.pitch;
  }
}

TEST_F(AudioUnitTest, WithoutRandomStartEveryPlayStartsAtSampleZeroOnAReusedPlayer) {
  auto random = Copy("Two");
  random->randomStartPos = true;
  AudioUnit* u = manager->Play(random);
  int start = u->Source()->timeSamples();
  EXPECT_GE(start, 0);
  EXPECT_LT(start, u->Source()->clip->samples());
  // The source moves on before the stop, so a reused player that kept its old position would show
  // up below.
  f.Step(3, 0.1f);
  u->Stop();
  ASSERT_EQ(manager->Play(Sound("Two")), u);
  EXPECT_EQ(u->Source()->timeSamples(), 0);
}

TEST_F(AudioUnitTest, AGroupValueOutsideTheFiveKeepsThePreviousGroup) {
  AudioUnit* u = manager->Play(Sound("Blip"));
  EXPECT_EQ(u->Source()->outputAudioMixerGroup, manager->uiMixerGroup);
  u->Stop();
  auto odd = Copy("Blip");
  // The player last served the UI group, and the value 7 selects no group, so that routing stays
  // in place.
  odd->mixerGroup = static_cast<AudioData::MixerGroup>(7);
  ASSERT_EQ(manager->Play(odd), u);
  EXPECT_EQ(u->Source()->outputAudioMixerGroup, manager->uiMixerGroup);
}

// A second entry in the idle list would hand the same player to two later plays, the second
// cutting off the first.
TEST_F(AudioUnitTest, APlayerFinishedTwiceIsPooledOnce) {
  AudioUnit* u = manager->Play(Sound("One"));
  u->Stop();
  u->Stop();
  EXPECT_EQ(manager->idleAudioUnits.size(), 1u);
}

TEST_F(AudioUnitTest, AFadeOutCutShortByTheScheduledEndDoesNotCarryIntoTheNextPlay) {
  auto d = Copy("One");
  d->fade = {0, 0.5f};
  d->pitch = 0.5f;  // ends after half a second, while its fade-out has only just begun
  AudioUnit* u = manager->Play(d);
  f.Step(2, 0.25f);
  ASSERT_TRUE(Idle(u));
  ASSERT_EQ(manager->Play(Sound("Two")), u);
  EXPECT_FALSE(u->fadingOut());
  // One more frame is needed: a fade-out left over from the last play would lower the factor only
  // when the player updates.
  f.Step(1, 0.25f);
  EXPECT_FLOAT_EQ(u->fadeFactor(), 1.0f);
}

}  // namespace
}  // namespace audio_unit_test
}  // namespace stomp
