// Audio sources play, wait, stop and loop in step with frames, on a device that really runs,
// and alike without an OpenAL context (a run that writes no sound).
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/data/Dump.h"
#include "support/Fixture.h"

namespace stomp {
namespace audio_source_test {
namespace {

// Sixty steps make one second, so 30 frames are 0.5 s, or 4000 samples at the 8000 a second that
// Tone uses by default.
constexpr float kDt = 1.0f / 60.0f;

// The length is what the tests count on: Tone(1.0f) holds 8000 samples and Tone(0.1f) 800.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 8000) {
  std::vector<float> d(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < d.size(); ++i) d[i] = 0.5f * std::sin(static_cast<float>(i) * 0.3f);
  return AudioClip::Create("tone", std::move(d), 1, rate);
}

struct AudioSourceTest : ::testing::Test {
  test::Fixture f;
  AudioSource* source = nullptr;
  void SetUp() override {
    GameObject* g = f.engine().CreateGameObject("Speaker");
    source = g->AddComponent<AudioSource>();
    source->clip = Tone(1.0f);
  }
  // Steps before it looks, so the result counts the frame in which the sound ended and is at least
  // 1. A source still playing after limit frames gives -1, which none of the expected counts
  // match, rather than an endless loop.
  int FramesUntilSilent(int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      f.Step(1, kDt);
      if (!source->isPlaying()) return n;
    }
    return -1;
  }
};

TEST_F(AudioSourceTest, PlayAdvancesWithFramesAndEndsAtTheClipEnd) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  f.Step(30, kDt);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  EXPECT_NEAR(source->timeSamples(), 4000, 2);
  EXPECT_EQ(FramesUntilSilent(), 30);
  EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, TheDeviceVoiceRunsAlongWithTheSource) {
  auto& audio = f.engine().GetModule<AudioModule>();
  ASSERT_TRUE(audio.deviceRunning());
  source->Play();
  // Twelve frames take the source to about 1600 samples. The offset check below allows 133 + 2
  // samples (8000 / 60 divides integers), so the voice may be about one frame away from the
  // source.
  f.Step(12, kDt);
  EXPECT_EQ(audio.VoiceState(*source), AL_PLAYING);
  // The loopback device renders as much sound as the frames took.
  EXPECT_NEAR(audio.VoiceSampleOffset(*source), source->timeSamples(), 8000 / 60 + 2);
  EXPECT_GT(audio.renderedFrames(), 0);
  source->Stop();
  // 0 is none of OpenAL's source states, so this is not AL_STOPPED: the source has no voice as
  // soon as Stop returns, with no frame in between.
  EXPECT_EQ(audio.VoiceState(*source), 0);
}

// Clips that come and go (a reloaded project makes new ones) leave no device buffers behind.
TEST_F(AudioSourceTest, TheBufferOfAClipNoLongerHeldIsFreed) {
  auto& audio = f.engine().GetModule<AudioModule>();
  ASSERT_TRUE(audio.deviceRunning());
  for (int i = 0; i < 8; ++i) {
    source->clip = Tone(0.1f);  // the clip before is held by nothing now
    source->Play();
    // Two frames are about 267 of the clip's 800 samples, so Stop cuts a sound that is still
    // playing.
    f.Step(2, kDt);
    source->Stop();
  }
  EXPECT_LE(audio.bufferCount(), 2u);
}

TEST_F(AudioSourceTest, PitchScalesThePlayTime) {
  struct Case {
    float pitch;
    int frames;
  };
  for (Case c : {Case{1, 60}, Case{2, 30}, Case{0.5f, 120}}) {
    source->pitch = c.pitch;
    // Each case plays the same source again, so it relies on the play before it having ended and
    // rewound. The clip lasts 60 / pitch frames: 30 at pitch 2, 120 at 0.5.
    source->Play();
    EXPECT_NEAR(FramesUntilSilent(), c.frames, 1) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, DelayedPlayIsPlayingButHoldsItsPositionUntilTheDelayPasses) {
  source->PlayDelayed(0.5f);
  f.Step(15, kDt);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  // The delay takes 30 frames, so frame 45 is 15 frames into the clip, hence 0.25 s. Delay and
  // clip take 30 + 60 = 90 frames together, which leaves 45.
  f.Step(30, kDt);
  EXPECT_NEAR(source->time(), 0.25f, 0.02f);
  EXPECT_EQ(FramesUntilSilent(), 45);
}

TEST_F(AudioSourceTest, StopEndsAndRewindsAndPauseHolds) {
  source->Play();
  f.Step(10, kDt);
  source->Pause();
  int held = source->timeSamples();
  f.Step(10, kDt);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), held);
  source->UnPause();
  f.Step(1, kDt);
  EXPECT_GT(source->timeSamples(), held);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, ASetSamplePositionIsWhereThePlayStarts) {
  source->SetTimeSamples(6000);
  EXPECT_EQ(source->timeSamples(), 6000);
  // Play keeps the position set before it: 6 frames add 800 samples to the 6000.
  source->Play();
  f.Step(6, kDt);
  EXPECT_NEAR(source->timeSamples(), 6800, 2);
  source->SetTimeSamples(99999);  // clamped into the clip
  EXPECT_EQ(source->timeSamples(), 7999);
}

TEST_F(AudioSourceTest, ALoopWrapsAndKeepsPlaying) {
  source->loop = true;
  source->Play();
  // 75 frames are 1.25 s of a 1 s clip, so the position has wrapped once and stands at 0.25 s.
  f.Step(75, kDt);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 0.01f);
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceRefusesToPlay) {
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "AudioSource: cannot play a disabled audio source (Speaker)");
}

TEST_F(AudioSourceTest, TheListenerFollowsTheMainCameraAndBlendPullsSoundsToIt) {
  GameObject* cam = f.engine().CreateGameObject("Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vector3{0, 0, -10});
  source->transform()->SetPosition(Vector3{5, 2, -10});
  source->spatialBlend = 1;
  source->loop = true;
  source->Play();
  auto& audio = f.engine().GetModule<AudioModule>();
  // The position heard is relative to the camera, in OpenAL's axes, where ahead is -z. At yaw 0
  // the sound is 5 to the right; at yaw 90 the camera faces it, so it is 5 ahead, at z = -5. The
  // blend scales that offset: 0.5 halves it to (0, 1, -2.5), and 0 puts the sound on the listener.
  struct Case {
    float yaw, blend;
    Vector3 heard;
  };
  for (Case c :
       {Case{0, 1, {5, 2, 0}}, Case{90, 1, {0, 2, -5}}, Case{90, 0.5f, {0, 1, -2.5f}}, Case{90, 0, {0, 0, 0}}}) {
    cam->transform()->SetEulerAngles(Vector3{0, c.yaw, 0});
    source->spatialBlend = c.blend;
    f.Step(1, kDt);
    Vector3 p = audio.VoicePosition(*source);
    EXPECT_NEAR(p.x, c.heard.x, 1e-4f) << c.yaw << " " << c.blend;
    EXPECT_NEAR(p.y, c.heard.y, 1e-4f) << c.yaw << " " << c.blend;
    EXPECT_NEAR(p.z, c.heard.z, 1e-4f) << c.yaw << " " << c.blend;
  }
}

TEST_F(AudioSourceTest, SoundsStartedAreInTheDump) {
  source->clip->name = "thump";
  source->Play();
  Json dump = DumpState(f.engine())["sounds"];
  EXPECT_EQ(dump["started"], 1);
  Json sounds = dump["list"];
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "thump");
  EXPECT_EQ(sounds[0]["object"], "Speaker");
}

TEST_F(AudioSourceTest, LoopsLeaveTheLastVoicesToOneShotsWithOneWarningEach) {
  auto& audio = f.engine().GetModule<AudioModule>();
  ASSERT_TRUE(audio.deviceRunning());
  std::vector<AudioSource*> loops;
  // As many loops as there are voices, so the last kVoicesKeptForOneShots of them are refused one.
  // The two frames stepped afterwards show that a refused loop does not warn again in each frame.
  for (int i = 0; i < AudioModule::kVoices; ++i) {
    AudioSource* s = f.engine().CreateGameObject("Loop")->AddComponent<AudioSource>();
    s->clip = Tone(1.0f);
    s->loop = true;
    s->Play();
    loops.push_back(s);
  }
  f.Step(2, kDt);
  int voiced = 0;
  for (AudioSource* s : loops) voiced += audio.VoiceState(*s) == AL_PLAYING ? 1 : 0;
  EXPECT_EQ(voiced, AudioModule::kVoices - AudioModule::kVoicesKeptForOneShots);
  EXPECT_TRUE(loops.back()->isPlaying());  // refused a voice, not stopped
  int warnings = 0;
  for (const auto& l : Log::Lines()) warnings += l.level == LogLevel::Warning ? 1 : 0;
  EXPECT_EQ(warnings, AudioModule::kVoicesKeptForOneShots);
  source->Play();  // a one-shot still finds a voice
  f.Step(1, kDt);
  EXPECT_EQ(audio.VoiceState(*source), AL_PLAYING);
}

// What a run of sounds leaves behind, frame by frame, for one back end.
struct Played {
  bool device = false;
  long long rendered = 0;
  // One entry a frame, read after the step, so that two runs can be compared at each of the 40
  // frames.
  std::vector<int> freeVoices, playing, oneShotSamples;
  int warnings = 0;
  bool lastLoopPlaying = false;
  Json sounds;
};

// More loops than voices, then a one-shot that starts late, pauses and ends.
Played Play(AudioModule::Backend backend) {
  // Set before the Fixture below is made, so that the AudioModule of its engine comes up with this
  // back end.
  AudioModule::SetDefaultBackend(backend);
  Played p;
  {
    test::Fixture f;
    auto& audio = f.engine().GetModule<AudioModule>();
    std::vector<AudioSource*> loops;
    for (int i = 0; i < AudioModule::kVoices; ++i) {
      AudioSource* s = f.engine().CreateGameObject("Loop" + std::to_string(i))->AddComponent<AudioSource>();
      s->clip = Tone(1.0f);
      s->loop = true;
      s->Play();
      loops.push_back(s);
    }
    AudioSource* shot = f.engine().CreateGameObject("Shot")->AddComponent<AudioSource>();
    shot->clip = Tone(0.25f);
    for (int frame = 0; frame < 40; ++frame) {
      // The delay of 0.05 s is 3 frames, so the shot sounds from about frame 8. It has played some
      // 4 of its 15 frames when it pauses at 12, and the other 11 run from 15 to about 25. The
      // loop stopped at 20 therefore gives up its voice while the shot still plays.
      if (frame == 5) shot->PlayDelayed(0.05f);
      if (frame == 12) shot->Pause();
      if (frame == 15) shot->UnPause();
      if (frame == 20) loops.front()->Stop();
      f.Step(1, kDt);
      p.freeVoices.push_back(audio.freeVoices());
      p.playing.push_back(audio.playingCount());
      p.oneShotSamples.push_back(shot->timeSamples());
    }
    p.device = audio.deviceRunning();
    p.rendered = audio.renderedFrames();
    for (const auto& l : Log::Lines()) p.warnings += l.level == LogLevel::Warning ? 1 : 0;
    p.lastLoopPlaying = loops.back()->isPlaying();
    p.sounds = DumpState(f.engine())["sounds"];
  }
  // Put back because the setting outlives this function: a later test that asserts a running
  // device would fail with None.
  AudioModule::SetDefaultBackend(AudioModule::Backend::Loopback);
  return p;
}

TEST(AudioBackend, WithoutAnOutputSourcesVoicesAndTheDumpMatchTheLoopback) {
  const Played mixed = Play(AudioModule::Backend::Loopback);
  const Played silent = Play(AudioModule::Backend::None);
  EXPECT_TRUE(mixed.device);
  EXPECT_GT(mixed.rendered, 0);
  EXPECT_FALSE(silent.device) << "no OpenAL context without an output";
  EXPECT_EQ(silent.rendered, 0);
  // The loops took all but the voices kept for one-shots, and were warned about alike.
  EXPECT_EQ(mixed.warnings, AudioModule::kVoicesKeptForOneShots);
  EXPECT_EQ(silent.warnings, mixed.warnings);
  EXPECT_TRUE(silent.lastLoopPlaying);
  EXPECT_EQ(silent.freeVoices, mixed.freeVoices);
  EXPECT_EQ(silent.playing, mixed.playing);
  EXPECT_EQ(silent.oneShotSamples, mixed.oneShotSamples);
  EXPECT_EQ(silent.sounds, mixed.sounds);
  // Loops refused a voice count as started too, and the one-shot counts once although it was
  // paused and resumed.
  EXPECT_EQ(mixed.sounds["started"], AudioModule::kVoices + 1);
}

}  // namespace
}  // namespace audio_source_test
}  // namespace stomp
