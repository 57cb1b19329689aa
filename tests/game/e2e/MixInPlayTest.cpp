// The mix of a level as it is played, captured from the engine's own output: the giant walks
// into a person, the crowd screams over the footfall, the failed page comes in with its
// sting and RETRY clicks. The same figures hold in a fresh engine and in one that has
// loaded the title and the level twenty times before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "StreetLevel.h"
#include "game/giant/TriggerEnemy.h"
#include "kit/audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "support/RenderedMix.h"

namespace stomp::test {
namespace mix_in_play_test {
namespace {

constexpr int kTitle = 0;
constexpr int kLevel1 = 1;

// What the engine renders from now on, with the sounds it starts.
class Recording {
 public:
  explicit Recording(Engine& e) : audio_(e.GetModule<AudioModule>()) {
    audio_.CaptureOutput(true);
    first_ = Time::frameCount() + 1;
    startedBefore_ = audio_.started().size();
  }
  RenderedMix Stop() {
    RenderedMix mix;
    mix.rate = audio_.outputRate();
    mix.samples = audio_.capturedOutput();
    mix.firstFrame = first_;
    for (size_t i = startedBefore_; i < audio_.started().size(); ++i) {
      auto clip = audio_.started()[i].clip.lock();
      mix.started.push_back({audio_.started()[i].frame, clip ? clip->name : ""});
    }
    audio_.CaptureOutput(false);
    return mix;
  }

 private:
  AudioModule& audio_;
  long long first_ = 0;
  size_t startedBefore_ = 0;
};

void ExpectTargets(const RenderedMix& mix) {
  for (const char* clip : {"Footfall", "ScaredCrowd", "FailSting", "UIClick"}) {
    const auto target = std::find_if(kMixTargets.begin(), kMixTargets.end(),
                                     [&](const MixTarget& t) { return std::string(t.clip) == clip; });
    ASSERT_NE(target, kMixTargets.end());
    int count = 0;
    EXPECT_EQ(MissedTargets(mix, *target, count), "");
    EXPECT_GT(count, 0) << "no " << clip;
  }
  EXPECT_EQ(mix.ClippedSamples(), 0) << "the mix clips";
}

void TapMiddle(StreetLevel& level, const std::string& path) {
  GameObject* g = level.ByPath(path);
  ASSERT_TRUE(g && g->activeInHierarchy()) << path;
  Vector3 c[4];
  g->GetComponent<RectTransform>()->GetWorldCorners(c);
  InputModule& input = level.engine().GetModule<InputModule>();
  for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
    InputEvent e;
    e.kind = kind;
    e.position = {(c[0].x + c[2].x) / 2 / input.screenWidth(), (c[0].y + c[2].y) / 2 / input.screenHeight()};
    input.Push(e);
    level.Step(6);
  }
}

// The loudness of the music and of the street alone, each with the other groups switched
// off as a player's settings switch them.
void ExpectMusicOverTheStreet(StreetLevel& level) {
  AudioManager* m = AudioManager::Instance();
  m->SfxVolume(0);
  m->EnvVolume(0);
  Recording musicRec(level.engine());
  level.Step(90);
  const RenderedMix music = musicRec.Stop();
  m->MusicVolume(0);
  m->EnvVolume(1);
  Recording streetRec(level.engine());
  level.Step(90);
  const RenderedMix street = streetRec.Stop();
  m->MusicVolume(1);
  m->SfxVolume(1);
  const double musicDb = music.RmsDb(0, music.seconds()), streetDb = street.RmsDb(0, street.seconds());
  EXPECT_GT(musicDb, -30) << "the music is too quiet to hear";
  EXPECT_GT(streetDb, -45) << "the street is silent";
  EXPECT_GE(musicDb - streetDb, 6) << "music " << musicDb << " dBFS RMS, street " << streetDb;
}

TEST(MixInPlay, APersonCrushAndWhatFollowsStandOutOfTheMixAlsoAfterTwentyLoads) {
  const std::vector<Footfall> clean = StreetLevel::CleanWalk(kLevel1, 4);
  ASSERT_EQ(clean.size(), 4u);
  for (int loads : {0, 20}) {
    SCOPED_TRACE(std::to_string(loads) + " loads before");
    StreetLevel level(kLevel1);
    for (int i = 0; i < loads; ++i) {
      if (i % 2 == 0) {
        level.fx().LoadScene(kTitle);
      } else {
        level.Load(kLevel1);
      }
      level.fx().StepSeconds(0.5f);
    }
    if (loads > 0) level.Load(kLevel1);
    level.Step(150);  // past the music's and the street's fade-in
    ExpectMusicOverTheStreet(level);

    Recording rec(level.engine());
    level.Hold(true);
    ASSERT_TRUE(level.StepUntilFootfalls(2));
    ASSERT_TRUE(level.StepUntilSwingAbove(TriggerEnemy::kArmHeight));
    level.Step();
    level.PlaceStill("templates/people/person0.json", {clean[2].at.x, 0, clean[2].at.z});
    ASSERT_TRUE(level.StepUntilStreetFreezes(300)) << "the foot came down on the person and nothing";
    level.Hold(false);
    level.Step(250);  // the losing pause, the failed page and its sting
    ASSERT_TRUE(level.PageIn("Canvas/PageFailed"));
    TapMiddle(level, "Canvas/PageFailed/Panel/Retry");
    level.Step(30);
    ExpectTargets(rec.Stop());
  }
}

}  // namespace
}  // namespace mix_in_play_test
}  // namespace stomp::test
