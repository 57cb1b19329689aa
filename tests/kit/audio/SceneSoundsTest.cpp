// The game's sounds across scene loads and in the mix, judged on what the loopback device
// rendered: loops do not pile up, a footfall is heard after many loads, and the footfall,
// the crush and the stings stand above the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/audio/AudioManager.h"
#include "kit/audio/AudioUnit.h"
#include "platform/audio/AudioModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace scene_sounds_test {
namespace {

constexpr int kTitle = 0;
constexpr int kLevel1 = 1;

// Peak of `a` (or of a - b, the part that only `a` holds) in dB of full scale.
double PeakDb(const std::vector<int16_t>& a, const std::vector<int16_t>* b = nullptr) {
  int peak = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int s = a[i] - (b && i < b->size() ? (*b)[i] : 0);
    peak = std::max(peak, std::abs(s));
  }
  return peak == 0 ? -120.0 : 20.0 * std::log10(peak / 32767.0);
}

double RmsDb(const std::vector<int16_t>& a) {
  double sum = 0;
  for (int16_t s : a) sum += static_cast<double>(s) * s;
  double rms = a.empty() ? 0 : std::sqrt(sum / static_cast<double>(a.size()));
  return rms <= 0 ? -120.0 : 20.0 * std::log10(rms / 32767.0);
}

int PlayingLoops(AudioManager& m) {
  int n = 0;
  for (const auto& u : m.audioUnits)
    if (u && u->IsPlaying() && u->AudioData() && u->AudioData()->loop && !u->fadingOut()) ++n;
  return n;
}

// One run of the real game data: scenes loaded as the game loads them, frames at 60 Hz.
// The audio service is one per program, so runs go one after the other, never side by side.
struct GameRun {
  test::Fixture f{STOMP_DATA_DIR};
  AudioModule& audio() { return f.engine().GetModule<AudioModule>(); }
  AudioManager& manager() { return *AudioManager::Instance(); }
  void Load(int scene, float seconds) {
    f.LoadScene(scene);
    f.StepSeconds(seconds);
  }
  // Plays `name` as the game does (at the giant for the world's sounds), silenced when
  // `muted`: two runs then draw the same random numbers and differ only by that sound.
  std::vector<int16_t> Render(const std::string& name, bool muted, float seconds) {
    GameObject* giant = f.engine().Find("Giant");
    Vector3 at = giant ? giant->transform()->position() : Vector3{0, 0, 0};
    audio().CaptureOutput(true);
    AudioUnit* u = manager().Play((*manager().category)[name], at, 1);
    if (u && muted) u->Source()->mute = true;
    f.StepSeconds(seconds);
    std::vector<int16_t> out = audio().capturedOutput();
    audio().CaptureOutput(false);
    return out;
  }
};

// What a run renders while `name` plays after `history`; the loops playing just before.
struct Rendered {
  std::vector<int16_t> samples;
  int loops = 0;
};
template <class History>
Rendered RenderAfter(History history, const std::string& name, bool muted, float seconds) {
  GameRun r;
  history(r);
  Rendered out;
  out.loops = PlayingLoops(r.manager());
  out.samples = r.Render(name, muted, seconds);
  return out;
}

TEST(SceneSoundsTest, ThirtySceneLoadsLeaveTheCurrentScenesLoopsAndAnAudibleFootfall) {
  // Title and the first level in turn, as a player going back and forth would.
  auto history = [](GameRun& r) {
    for (int i = 0; i < 30; ++i) r.Load(i % 2 == 0 ? kTitle : kLevel1, 0.5f);
    r.Load(kLevel1, 3.0f);  // past every fade of the scene change
  };
  Rendered with = RenderAfter(history, "Footfall", false, 0.5f);
  Rendered without = RenderAfter(history, "Footfall", true, 0.5f);
  EXPECT_EQ(with.loops, 2) << "the level's music and street ambience";
  ASSERT_EQ(with.samples.size(), without.samples.size());
  ASSERT_FALSE(with.samples.empty());
  EXPECT_GT(PeakDb(with.samples, &without.samples), -20.0) << "footfall over the mix";
  EXPECT_LT(RmsDb(without.samples), -15.0) << "the mix itself";

  auto backToTitle = [&](GameRun& r) {
    history(r);
    r.Load(kTitle, 3.0f);
  };
  EXPECT_EQ(RenderAfter(backToTitle, "Click", false, 0.1f).loops, 1) << "the title's music";
}

TEST(SceneSoundsTest, TheMusicPlaysOnAcrossScenesOnOnePlayer) {
  auto musicPlayers = [](AudioManager& m) {
    std::vector<AudioUnit*> out;
    for (const auto& u : m.audioUnits)
      if (u && u->IsPlaying() && u->AudioData()->mixerGroup == AudioData::MixerGroup::Music) out.push_back(u.get());
    return out;
  };
  GameRun r;
  r.Load(kTitle, 2.0f);
  std::vector<AudioUnit*> first = musicPlayers(r.manager());
  ASSERT_EQ(first.size(), 1u);
  for (int scene : {kLevel1, kLevel1, kTitle, 2}) {
    r.Load(scene, 0.5f);
    // The same player, never faded in again: the level's track is the title's.
    EXPECT_EQ(musicPlayers(r.manager()), first) << "scene " << scene;
    EXPECT_GT(first[0]->fadeFactor(), 0.9f) << "scene " << scene;
  }
}

// The device buffers of the project's clips are made while a scene loads, so that the
// frame that starts the level's sounds (the music, the street) makes none; loading again
// makes no more.
TEST(SceneSoundsTest, ALoadedSceneHasItsSoundsReadyBeforeItsFirstFrame) {
  for (int scene : {kTitle, kLevel1, 22}) {
    GameRun r;
    r.f.LoadScene(scene);
    AudioModule* audio = r.f.engine().FindModule<AudioModule>();
    ASSERT_NE(audio, nullptr) << "scene " << scene;
    ASSERT_TRUE(audio->deviceRunning());
    const size_t ready = audio->bufferCount();
    EXPECT_GT(ready, 0u) << "scene " << scene;
    audio->CaptureOutput(true);
    r.f.Step();
    EXPECT_GT(audio->playingCount(), 0) << "scene " << scene << ": sounds start on the first frame";
    EXPECT_EQ(audio->bufferCount(), ready) << "scene " << scene << ": the first frame made a buffer";
    EXPECT_GT(PeakDb(audio->capturedOutput()), -120.0) << "scene " << scene << ": the first frame is heard";
    r.Load(scene, 0.5f);
    EXPECT_EQ(audio->bufferCount(), ready) << "scene " << scene << " loaded again";
  }
}

TEST(SceneSoundsTest, FootfallCrushAndStingsPeakAboveTheMusic) {
  double music = 0;
  {
    GameRun title;
    title.Load(kTitle, 2.0f);  // the music's fade-in is over
    title.audio().CaptureOutput(true);
    title.f.StepSeconds(4.0f);
    music = PeakDb(title.audio().capturedOutput());
  }
  EXPECT_GT(music, -40.0);
  auto level = [](GameRun& r) { r.Load(kLevel1, 2.0f); };
  for (const char* name : {"Footfall", "CarCrush", "Win", "Fail"}) {
    Rendered with = RenderAfter(level, name, false, 1.5f);
    Rendered without = RenderAfter(level, name, true, 1.5f);
    const double peak = PeakDb(with.samples, &without.samples);
    EXPECT_GT(peak, music + 3.0) << name << " peaks at " << peak << " dBFS, the music at " << music
                                 << ", the level's mix at " << PeakDb(without.samples);
  }
}

}  // namespace
}  // namespace scene_sounds_test
}  // namespace stomp
