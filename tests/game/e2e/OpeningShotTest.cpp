// A level opens on its district's own view of the giant, and the first hold takes the
// camera to the follow view behind him.
#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "platform/vcam/VirtualCamera.h"

namespace stomp::test {
namespace opening_shot_test {
namespace {

Vector3 CameraAt(StreetLevel& level) { return level.engine().FindWithTag("MainCamera")->transform()->position(); }

Vector3 ShotAt(StreetLevel& level, const char* path) {
  auto* cam = level.ByPath(path)->GetComponent<VirtualCamera>();
  return cam->follow->position() + cam->followOffset;
}

TEST(OpeningShot, TheLevelOpensOnItsDistrictsViewUntilTheFirstHold) {
  for (int scene : {2, 6, 19}) {
    SCOPED_TRACE("level " + std::to_string(scene));
    StreetLevel level(scene);
    level.Step(30);  // standing: the opening shot holds
    EXPECT_LT((CameraAt(level) - ShotAt(level, "OpeningCam")).Magnitude(), 0.05f);
    level.Hold(true);
    level.Step(150);  // the giant walks; the brain has blended over to the follow camera
    EXPECT_FALSE(level.ByPath("OpeningCam")->activeSelf());
    EXPECT_LT((CameraAt(level) - ShotAt(level, "FollowCam")).Magnitude(), 1.5f);
  }
}

}  // namespace
}  // namespace opening_shot_test
}  // namespace stomp::test
