// A shipped level loaded in-process with an empty street (spawners and walkers switched off
// before they start), the pointer held like a finger, and every footfall recorded: where
// the foot came down and in which frame. Cars and people can then be put exactly where a
// footfall will land.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialSdk.h"
#include "support/Fixture.h"

namespace stomp::test {

struct Footfall {
  long long frame = 0;
  std::string foot;
  Vector3 at;
};

class StreetLevel {
 public:
  explicit StreetLevel(int scene);
  ~StreetLevel();
  // Footfalls of an undisturbed walk with the pointer held; the frame loop is
  // deterministic, so a second walk with the same input lands its feet at the same frames
  // and places.
  static std::vector<Footfall> CleanWalk(int scene, size_t steps);
  // Loads the scene again in the same engine (the audio service and its players kept), with
  // the street emptied and the footfalls recorded afresh.
  void Load(int scene);

  Fixture& fx() { return *fx_; }
  Engine& engine() { return fx_->engine(); }
  GameManager* gm() const { return GameManager::instance.get(); }
  void Hold(bool held);
  void Step(int frames = 1);
  // Steps until `count` footfalls have been recorded; false when `limit` frames pass first.
  bool StepUntilFootfalls(size_t count, int limit = 1200);
  // Steps until the swinging foot is above `height`; false when `limit` frames pass first.
  bool StepUntilSwingAbove(float height, int limit = 120);
  // Steps until the level is lost or won; false when `limit` frames pass first.
  bool StepUntilGameOver(int limit = 600);
  // Steps until the game-over event has been raised (a crush or the win).
  bool StepUntilStreetFreezes(int limit = 600);
  const std::vector<Footfall>& footfalls() const { return *footfalls_; }
  long long frame() const { return frame_; }
  int gameOverRaises() const { return *gameOverRaises_; }

  // A template of data/templates cloned at `at` with its own behaviour switched off, so it
  // stays where it is put.
  GameObject* PlaceStill(const std::string& templatePath, Vector3 at);
  // Any object (active or not) by its path from the root, "Canvas/PageFailed".
  GameObject* ByPath(const std::string& path) const;
  bool PageIn(const std::string& path) const;
  static int Progressions(ProgressionStatus s, const std::string& name);
  // The k-th footfall (0: the first) of an undisturbed walk of `scene`, the pointer held
  // from the start, in an engine of its own made and gone before the call returns.
  static Footfall CleanFootfall(int scene, size_t k);

 private:
  std::unique_ptr<Fixture> fx_;
  std::shared_ptr<std::vector<Footfall>> footfalls_ = std::make_shared<std::vector<Footfall>>();
  std::shared_ptr<int> gameOverRaises_ = std::make_shared<int>(0);
  long long frame_ = 0;
};

}  // namespace stomp::test
