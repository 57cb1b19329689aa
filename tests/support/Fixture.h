// Test fixture: a fresh engine (with its modules made on use), optional level data, and
// frames stepped at a fixed delta. Log lines are captured, not echoed.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Content.h"
#include "platform/data/Json.h"
#include "platform/scene/Engine.h"

namespace stomp::test {

class Fixture {
 public:
  // `dataDir`: a folder with project.json; empty uses tests/fixtures/project.
  explicit Fixture(const std::string& dataDir = "");
  ~Fixture();

  Engine& engine() { return *engine_; }
  Content& content() { return *content_; }

  // Builds objects from JSON text (a scene {"objects": [...]}, an array or one object).
  std::vector<GameObject*> Build(const std::string& jsonText, const std::string& file = "fixture.json");
  GameObject* BuildOne(const std::string& jsonText) { return Build(jsonText).at(0); }
  // Replaces the current scene (service objects kept), as the engine's own load does;
  // throws DataError when the scene's data is malformed.
  void LoadScene(int index);
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

  static std::string FixturesDir();

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Content> content_;
};

}  // namespace stomp::test
