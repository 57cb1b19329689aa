// A fixture level: the giant project under tests/fixtures/giant loaded into a fresh engine,
// with pointer control, the level's key objects and readers for private component state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/flow/GameManager.h"
#include "platform/data/Dump.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialSdk.h"
#include "support/Fixture.h"

namespace stomp::test {

// Scene indices of tests/fixtures/giant/project.json.
enum LevelScene { kLevel1 = 0, kLevel2 = 1, kFeet = 2 };

class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture() {
    Analytics::Reset();
    SocialSdk::Reset();
  }
  ~LevelFixture() override {
    Analytics::Reset();
    SocialSdk::Reset();
  }

  Fixture fx{Fixture::FixturesDir() + "/giant"};

  void Load(int scene) { fx.LoadScene(scene); }
  void Hold(bool held) {
    InputEvent e;
    e.kind = held ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
    fx.engine().GetModule<InputModule>().Push(e);
  }
  GameManager* gm() const { return GameManager::instance.get(); }
  GameObject* Tagged(const char* tag) { return fx.engine().FindWithTag(tag); }
  Transform* left() { return Tagged("LeftPoint")->transform(); }
  Transform* right() { return Tagged("RightPoint")->transform(); }
  Transform* giant() { return Tagged("Player")->transform(); }

  // A reflected field (state included) of the first component of that type on `g`.
  static Json FieldOf(const GameObject& g, const std::string& type, const std::string& field) {
    Json o = DumpObject(g);
    for (const Json& c : o["components"])
      if (c["type"] == type) return c["fields"][field];
    ADD_FAILURE() << g.name << " has no " << type;
    return nullptr;
  }

  static int EventCount(ProgressionStatus s, const std::string& name) {
    int n = 0;
    for (const auto& e : Analytics::Events()) n += e.status == s && e.name == name;
    return n;
  }

  // Counts raises of a callback list from the moment of the call.
  static std::shared_ptr<int> CountRaises(CallbackList& list) {
    auto n = std::make_shared<int>(0);
    list.AddFunction([n] { ++*n; });
    return n;
  }
};

}  // namespace stomp::test
