// The audio service: volume settings in decibels, the pool, the play queue, and its life
// across scene loads.
#include "AudioFixture.h"

namespace stomp {
namespace audio_manager_test {
namespace {

using test::AudioFixture;
using AudioManagerTest = AudioFixture;

float Param(AudioManager* m, const char* name) {
  // The start value matches none of the decibel figures expected below, so a parameter that was
  // not written cannot pass for a right one.
  float v = 123;
  EXPECT_TRUE(m->audioMixer->GetFloat(name, v)) << name;
  return v;
}

TEST_F(AudioManagerTest, VolumeSettingsWriteAStraightLineInDecibels) {
  struct Case {
    float value, dB;
  };
  // The line is -70 + 70 * value with the value held to 0..1: 0.5 gives -35, while 1.5 and -1 end
  // at 0 and -70. Only the mixer sees the clamped value; the getter gives back the number as it
  // was set.
  for (Case c : {Case{0, -70}, Case{0.5f, -35}, Case{1, 0}, Case{1.5f, 0}, Case{-1, -70}}) {
    manager->SfxVolume(c.value);
    EXPECT_FLOAT_EQ(Param(manager, "Sound FX Volume"), c.dB) << c.value;
    EXPECT_FLOAT_EQ(Param(manager, "UI Volume"), c.dB) << c.value;
    EXPECT_EQ(manager->SfxVolume(), c.value);
    manager->MusicVolume(c.value);
    EXPECT_FLOAT_EQ(Param(manager, "Music Volume"), c.dB);
    EXPECT_FLOAT_EQ(Param(manager, "Overlay Music Volume"), c.dB);
    manager->EnvVolume(c.value);
    EXPECT_FLOAT_EQ(Param(manager, "Env Volume"), c.dB);
  }
}

// With a bound of 2 the plays at x = 0, 1 and 2 get in and the one at x = 3 is dropped. The newest
// request is the one lost, so the back of the queue still has x = 2.
TEST_F(AudioManagerTest, TheQueueHoldsOneMoreThanItsBoundAndDropsTheRest) {
  manager->playQueueMaxLength = 2;
  for (int i = 0; i < 4; ++i) manager->PlayQueued(Vector3{static_cast<float>(i), 0, 0}, Sound("One"), 1);
  ASSERT_EQ(manager->playQueue.size(), 3u);
  EXPECT_EQ(manager->playQueue.back().pos.x, 2.0f);
}

TEST_F(AudioManagerTest, QueuedPlaysAreSpacedByTheGapAndLoseTheirZ) {
  manager->playQueueGap = 0.5f;
  manager->PlayQueued(Vector3{3, 4, 5}, Sound("One"), 1);
  manager->PlayQueued(Vector3{6, 7, 8}, Sound("One"), 1);
  std::vector<size_t> players;
  for (int i = 0; i < 4; ++i) {
    f.Step(1, 0.25f);
    players.push_back(manager->audioUnits.size());
  }
  // The first play waits for the gap too: at 0.25 s a frame the timer reaches 0.5 s on frame 2,
  // and again on frame 4. Each play adds a player here because the first one is still busy when
  // the second is due.
  EXPECT_EQ(players, (std::vector<size_t>{0, 1, 1, 2}));
  EXPECT_EQ(manager->audioUnits[0]->Position(), (Vector3{3, 4, 0}));
  EXPECT_EQ(manager->audioUnits[1]->Position(), (Vector3{6, 7, 0}));
  f.Step(4, 0.25f);  // an empty queue keeps its timer still
  EXPECT_EQ(manager->audioUnits.size(), 2u);
}

TEST_F(AudioManagerTest, AThirdPlayReusesThePlayerThatFinishedFirst) {
  AudioUnit* a = manager->Play(Sound("One"));
  // This frame sets the two plays 0.25 s apart, so the first finishes earlier and stands at the
  // front of the idle list, from which the next play takes its player.
  f.Step(1, 0.25f);
  AudioUnit* b = manager->Play(Sound("One"));
  ASSERT_NE(a, b);
  f.Step(8, 0.25f);
  ASSERT_EQ(manager->idleAudioUnits.size(), 2u);
  EXPECT_EQ(manager->idleAudioUnits.front().get(), a);
  EXPECT_EQ(a->transform()->parent(), manager->idleArea.get());
  EXPECT_EQ(manager->Play(Sound("Two")), a);
  EXPECT_EQ(a->transform()->parent(), manager->playingArea.get());
  EXPECT_EQ(manager->audioUnits.size(), 2u);
}

TEST_F(AudioManagerTest, UnknownNamesAndEmptyDefinitionsPlayNothing) {
  EXPECT_EQ(manager->Play("Nope"), nullptr);
  EXPECT_EQ(manager->Play(AssetRef<AudioData>()), nullptr);
  EXPECT_EQ(manager->Play("Empty"), nullptr);
  // The refusals come before a player is made: not even an idle one is left behind.
  EXPECT_TRUE(manager->audioUnits.empty());
  ASSERT_NE(manager->Play("Blip"), nullptr);
  EXPECT_EQ(manager->audioUnits.size(), 1u);
}

TEST_F(AudioManagerTest, WithoutRecyclingEveryPlayClonesAndFinishedPlayersGo) {
  manager->enableRecycle = false;
  // A Ref reads as false once its object is destroyed, where a plain pointer would dangle; the 0.6
  // s stepped next outlast the clip.
  Ref<AudioUnit> first = manager->Play(Sound("Blip"));
  f.Step(12, 0.05f);
  EXPECT_FALSE(first);
  EXPECT_TRUE(manager->idleAudioUnits.empty());
  manager->Play(Sound("Blip"));
  EXPECT_EQ(manager->audioUnits.size(), 2u);  // the dead entry stays
}

TEST_F(AudioManagerTest, TheServiceSurvivesSceneLoadsAndIsRemadeAfterDestruction) {
  AudioUnit* playing = manager->Play(Sound("Two"));
  f.LoadScene(1);
  EXPECT_EQ(AudioManager::Instance(), manager);
  EXPECT_TRUE(Ref<AudioUnit>(playing));
  EXPECT_TRUE(playing->IsPlaying());
  // The Ref and the id are taken before the destruction, since the plain pointer may not be
  // followed afterwards. Ids are compared and not addresses, because a new manager could be
  // allocated where the old one was.
  Ref<AudioManager> old = manager;
  int64_t oldId = manager->GetInstanceID();
  f.engine().Destroy(manager->gameObject());
  f.Step();
  EXPECT_FALSE(old);
  AudioManager* again = AudioManager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetInstanceID(), oldId);
  EXPECT_TRUE(again->gameObject()->dontDestroyOnLoad());
}

// Waking is enough to take over from the manager made in SetUp. Unlike the one that Instance()
// creates for itself, a manager from scene data is not marked to outlive its scene.
TEST_F(AudioManagerTest, AManagerPlacedInASceneBecomesTheInstanceWhenItWakes) {
  GameObject* g = f.BuildOne(R"({"name": "Local", "components": [{"type": "AudioManager"}]})");
  EXPECT_EQ(AudioManager::Instance(), g->GetComponent<AudioManager>());
  EXPECT_FALSE(g->dontDestroyOnLoad());
}

TEST_F(AudioManagerTest, TheMusicPlayerGoesOnWithItsTrackAndCrossFadesToAnother) {
  AudioUnit* first = manager->PlayMusic(Sound("Loop"));
  ASSERT_NE(first, nullptr);
  f.Step(4, 0.25f);
  // Asking for the track that is already on must neither restart it nor begin a fade, so the same
  // player comes back.
  EXPECT_EQ(manager->PlayMusic(Sound("Loop")), first);
  EXPECT_FALSE(first->fadingOut());
  auto other = Copy("Two");
  other->loop = true;
  other->mixerGroup = AudioData::MixerGroup::Music;
  AudioUnit* second = manager->PlayMusic(other);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->fadingOut());  // the fixture's loop fades out over half a second
  EXPECT_EQ(manager->Music(), second);
  // The 0.75 s stepped here outlast the half-second fade, so only the new track is left. Music()
  // has named the new player since the switch, even while the old one was still heard.
  f.Step(3, 0.25f);
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
  manager->StopMusic();
  EXPECT_EQ(manager->Music(), nullptr);
  EXPECT_FALSE(second->IsPlaying());  // without a fade-out it stops at once
}

TEST_F(AudioManagerTest, ALoopPastTheBoundStopsTheOldestOneButNeverTheMusic) {
  manager->maxLoops = 2;
  // The music starts first and is thus the oldest loop of all. It takes no place in the bound of
  // 2: the third effect loop pushes out loops[0], and PlayingLoops() lists effect loops only.
  manager->PlayMusic(Sound("Loop"));
  std::vector<AudioUnit*> loops;
  for (int i = 0; i < 3; ++i) {
    auto d = Copy("One");
    d->loop = true;
    loops.push_back(manager->Play(d));
  }
  EXPECT_FALSE(loops[0]->IsPlaying());
  EXPECT_TRUE(loops[1]->IsPlaying());
  EXPECT_TRUE(loops[2]->IsPlaying());
  EXPECT_EQ(manager->PlayingLoops(), (std::vector<AudioUnit*>{loops[1], loops[2]}));
  EXPECT_TRUE(manager->Music() && manager->Music()->IsPlaying());
  EXPECT_EQ(Log::Count("AudioManager: more than 2 loops at once; the oldest (\"One copy\") stops"), 1);
  // A player reused for a one-shot is no longer counted as the loop it once played.
  AudioUnit* again = manager->Play(Sound("One"));
  // The stopped loop went back to the pool, so the one-shot gets the same player.
  EXPECT_EQ(again, loops[0]);
  EXPECT_EQ(manager->PlayingLoops().size(), 2u);
}

TEST_F(AudioManagerTest, AnOwnedLoopStopsOnceItsOwnerIsGone) {
  GameObject* owner = f.engine().CreateGameObject("Street");
  auto d = Copy("One");
  d->loop = true;
  // Both loops share one definition and only the second gets an owner, so the first shows that
  // ownership belongs to the player and not to the sound.
  AudioUnit* kept = manager->Play(d);
  AudioUnit* owned = manager->Play(d);
  owned->Owner(owner);
  // Stepping while the owner is alive shows that it is the owner's end, and not the ownership
  // itself, that stops the loop.
  f.Step(2, 0.25f);
  ASSERT_TRUE(owned->IsPlaying());
  f.engine().Destroy(owner);
  f.Step(2, 0.25f);
  EXPECT_FALSE(owned->IsPlaying());
  EXPECT_TRUE(Idle(owned));
  EXPECT_TRUE(kept->IsPlaying());
}

}  // namespace
}  // namespace audio_manager_test
}  // namespace stomp
