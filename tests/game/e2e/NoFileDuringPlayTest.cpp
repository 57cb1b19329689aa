// A shipped level reads everything it needs while it loads: walking through its traffic,
// with cars and people spawning and going, opens no file.
#include <gtest/gtest.h>

#include <set>

#include "game/actors/Things.h"
#include "platform/data/JsonRead.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialSdk.h"
#include "support/Fixture.h"

namespace stomp::test {
namespace no_file_during_play_test {
namespace {

TEST(NoFileDuringPlay, ALevelWithItsSpawnsOpensNothingAfterLoading) {
  Analytics::Reset();
  SocialSdk::Reset();
  {
    Fixture f(STOMP_DATA_DIR);
    f.engine().SetActiveScene(f.content().SceneName(1), 1);
    f.LoadScene(1);
    int64_t lastLoaded = 0;
    for (GameObject* g : f.engine().AllObjects()) lastLoaded = std::max(lastLoaded, g->GetInstanceID());
    const long long opened = DataFilesOpened();
    InputEvent down;
    down.kind = InputEvent::Kind::PointerDown;
    down.position = {0.5f, 0.5f};
    f.engine().GetModule<InputModule>().Push(down);
    // New objects: actors (under their spawners), and at the root footprints, effects and the
    // services made on first use.
    std::set<int64_t> spawned, actors;
    for (int frame = 0; frame < 900; ++frame) {  // fifteen seconds of walking through traffic
      f.Step(1);
      for (GameObject* g : f.engine().AllObjects()) {
        if (g->GetInstanceID() <= lastLoaded) continue;
        if (!g->transform()->parent()) spawned.insert(g->GetInstanceID());
        if (g->GetComponent<Things>()) actors.insert(g->GetInstanceID());
      }
    }
    EXPECT_GE(spawned.size(), 6u) << "the street made objects meanwhile";
    EXPECT_GE(actors.size(), 1u);
    EXPECT_EQ(DataFilesOpened(), opened) << "files opened while the level played";
    EXPECT_TRUE(f.content().RuntimeErrors().empty());
  }
  Analytics::Reset();
  SocialSdk::Reset();
}

}  // namespace
}  // namespace no_file_during_play_test
}  // namespace stomp::test
