/*
 * Plays the title scene through its input rather than by calling its handlers. The constructor
 * loads the scene, lookups walk from the engine's root objects, and a tap queues pointer events
 * that the following steps consume.
 */
#include "TitleScreen.h"

#include <gtest/gtest.h>

#include "game/flow/Progress.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stomp::test {

namespace {
constexpr int kTitle = 0;
}

TitleScreen::TitleScreen() : fx_(STOMP_DATA_DIR) {
  fx_.engine().SetActiveScene(fx_.content().SceneName(kTitle), kTitle);
  // The record is read before the scene loads, so objects that wake with the scene already find
  // the saved values.
  Progress::Load();
  fx_.LoadScene(kTitle);
  fx_.Step(2);
}

GameObject* TitleScreen::ByPath(const std::string& path) {
  for (GameObject* root : fx_.engine().RootObjects()) {
    const std::string name = root->name + "/";
    if (path == root->name) return root;
    // The slash in the prefix keeps root "Canvas" from claiming "Canvas2/Play"; for
    // "Canvas/Levels/Play", "Levels/Play" is searched below it.
    if (path.rfind(name, 0) == 0) return root->transform()->Find(path.substr(name.size()))->gameObject();
  }
  return nullptr;
}

void TitleScreen::Tap(const std::string& path) {
  GameObject* g = ByPath(path);
  ASSERT_NE(g, nullptr) << path;
  ASSERT_TRUE(g->activeInHierarchy()) << path << " is not on screen";
  auto* rect = g->GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr) << path;
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  InputModule& input = fx_.engine().GetModule<InputModule>();
  // Opposite corners average to the centre, then scale to a fraction of the screen: x from 100 to
  // 290 on a 390 wide screen gives 0.5.
  const Vector2 middle{(corners[0].x + corners[2].x) / 2 / input.screenWidth(),
                       (corners[0].y + corners[2].y) / 2 / input.screenHeight()};
  // Frames run between the two events, so the press is handled before the release arrives.
  for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
    InputEvent e;
    e.kind = kind;
    e.position = middle;
    input.Push(e);
    fx_.Step(3);
  }
}

std::string TitleScreen::TextAt(const std::string& path) { return ByPath(path)->GetComponent<Text>()->text; }

}  // namespace stomp::test
