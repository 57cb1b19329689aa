// The game's own sounds and audio service, as stored in data/.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/audio/AudioManager.h"
#include "kit/audio/AudioUnit.h"
#include "support/Fixture.h"

namespace stomp {
namespace game_sounds_test {
namespace {

// Loads scene 0 of the real data, then takes each named sound from definition to clip samples to a
// playing unit, and checks the mixer last.
TEST(GameSoundsTest, EverySoundOfTheCatalogueSynthesisesAndPlaysThroughItsGroup) {
  test::Fixture f(STOMP_DATA_DIR);
  f.LoadScene(0);
  AudioManager* m = AudioManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->category);
  // The count is exact, so a sound added to the catalogue changes this number and needs its name
  // in the list below.
  EXPECT_EQ(m->category->audioDataList.size(), 12u);
  for (const char* name : {"Footfall", "CarCrush", "ScaredCrowd", "Click", "NearMiss", "Win", "Fail", "Music", "Street",
                           "TyreSqueal", "CarThud", "Yelp"}) {
    AssetRef<AudioData> d = (*m->category)[name];
    ASSERT_TRUE(d) << name;
    // Only the first clip of a definition is measured.
    auto clip = d->clips.at(0);
    ASSERT_TRUE(clip->LoadAudioData()) << name;
    float peak = 0;
    // Absolute values let a negative swing count: samples 0.2 and -0.6 give a peak of 0.6.
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    AudioUnit* u = m->Play(name);
    ASSERT_NE(u, nullptr) << name;
    EXPECT_EQ(u->Source()->outputAudioMixerGroup, *m->GroupFor(d->mixerGroup)) << name;
  }
  for (const char* p : {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume", "Env Volume"}) {
    // Only the lookup's success is checked, not the volume.
    float v = 1;
    EXPECT_TRUE(m->audioMixer->GetFloat(p, v)) << p;
  }
  EXPECT_EQ(m->audioMixer->FindMatchingGroups("").size(), 6u);
  f.Step(60);
  EXPECT_TRUE((*m->category)["Music"]->loop);
}

}  // namespace
}  // namespace game_sounds_test
}  // namespace stomp
