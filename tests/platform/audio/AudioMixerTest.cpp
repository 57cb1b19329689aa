// Mixer groups attenuate in decibels along their chain; exposed parameters drive them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Codec.h"
#include "platform/scene/Reflect.h"
#include "support/Fixture.h"

namespace stomp {
namespace audio_mixer_test {
namespace {

// The mixer is loaded through the fixture's own content object, so levels built in these tests
// should resolve the same asset path to this same instance. A failed load or cast ends SetUp with
// a fatal failure, and the test body is then not run with a null mixer.
struct AudioMixerTest : ::testing::Test {
  test::Fixture f{test::Fixture::FixturesDir() + "/audio"};
  AssetRef<AudioMixer> mixer;
  void SetUp() override {
    mixer = std::dynamic_pointer_cast<AudioMixer>(f.content().LoadAsset("audio/Mixer.json", nullptr));
    ASSERT_TRUE(mixer);
  }
};

TEST_F(AudioMixerTest, ADecibelParameterChangesTheGainOfARoutedSource) {
  AudioSource* s = f.engine().CreateGameObject("S")->AddComponent<AudioSource>();
  s->volume = 0.5f;
  s->outputAudioMixerGroup = mixer->FindGroup("SoundFX");
  EXPECT_FLOAT_EQ(s->EffectiveGain(), 0.5f);
  struct Case {
    float dB, gain;
  };
  // The expected gain is volume times 10^(dB/20): -20 dB gives 0.5 * 0.1 = 0.05, and -6.0206 dB
  // halves 0.5 to 0.25. At -80 dB the formula gives 0.00005, which the 1e-4 tolerance accepts as
  // 0.
  for (Case c : {Case{-20, 0.05f}, Case{-6.0206f, 0.25f}, Case{0, 0.5f}, Case{-80, 0}}) {
    ASSERT_TRUE(mixer->SetFloat("Sound FX Volume", c.dB));
    // Starts at 1, which is none of the case values, so a GetFloat that returned true without
    // writing would be noticed.
    float back = 1;
    ASSERT_TRUE(mixer->GetFloat("Sound FX Volume", back));
    EXPECT_FLOAT_EQ(back, c.dB);
    EXPECT_NEAR(s->EffectiveGain(), c.gain, 1e-4f) << c.dB << " dB";
  }
  // Back to 0 dB first, so that the drop measured next comes from the root group alone.
  mixer->SetFloat("Sound FX Volume", 0);
  mixer->master->volume = -6.0206f;  // the chain multiplies up to the root
  EXPECT_NEAR(s->EffectiveGain(), 0.25f, 1e-4f);
  mixer->master->volume = 0;
}

TEST_F(AudioMixerTest, GroupsAreFoundByPathAndUnknownParametersAreRefused) {
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 6u);
  auto music = mixer->FindMatchingGroups("Music");
  ASSERT_EQ(music.size(), 2u);  // Music and OverlayMusic
  // The order of the result matters here: the group directly under the root has to come first.
  EXPECT_EQ(music[0]->Path(), "Master/Music");
  EXPECT_EQ(music[0]->parent(), mixer->master.get());
  EXPECT_FALSE(mixer->SetFloat("Nope", 0));
  float v = 0;
  EXPECT_FALSE(mixer->GetFloat("Nope", v));
  // Two refused calls leave one log line between them, not one each.
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].text.find("no exposed parameter \"Nope\""), std::string::npos);
}

TEST_F(AudioMixerTest, GroupReferencesReadFromLevelDataAndSurviveCloning) {
  GameObject* g = f.BuildOne(R"({"name": "S", "components": [{"type": "AudioSource",
      "outputAudioMixerGroup": {"asset": "audio/Mixer.json", "group": "UI"}}]})");
  auto* s = g->GetComponent<AudioSource>();
  ASSERT_TRUE(s->outputAudioMixerGroup);
  // Comparing pointers proves that the level shares the loaded mixer. With a second copy,
  // parameters set on one would not reach sources routed to the other.
  EXPECT_EQ(s->outputAudioMixerGroup, mixer->FindGroup("UI"));
  GameObject* clone = f.engine().Instantiate(*g);
  EXPECT_EQ(clone->GetComponent<AudioSource>()->outputAudioMixerGroup, mixer->FindGroup("UI"));
}

TEST_F(AudioMixerTest, AnUnknownGroupIsADataError) {
  // The bad name has to surface while the level is built, not later as a source that is silently
  // left without a group.
  EXPECT_THROW(f.BuildOne(R"({"name": "S", "components": [{"type": "AudioSource",
      "outputAudioMixerGroup": {"asset": "audio/Mixer.json", "group": "Nope"}}]})"),
               DataError);
}

}  // namespace
}  // namespace audio_mixer_test
}  // namespace stomp
