#include "support/Fixture.h"

#include <cmath>

namespace stomp::test {

std::string Fixture::FixturesDir() { return STOMP_TEST_FIXTURES; }

Fixture::Fixture(const std::string& dataDir) {
  Log::SetEcho(false);
  engine_ = std::make_unique<Engine>();  // a run of its own: empty log, time at zero
  Random::InitState(1);
  content_ = std::make_unique<Content>(dataDir.empty() ? FixturesDir() + "/project" : dataDir);
  content_->Attach(*engine_);
}

Fixture::~Fixture() {
  engine_.reset();
  content_.reset();
}

std::vector<GameObject*> Fixture::Build(const std::string& text, const std::string& file) {
  Json j = Json::parse(text);
  if (j.is_object() && !j.contains("objects")) return {content_->BuildObject(*engine_, j, file, nullptr)};
  return content_->BuildScene(*engine_, j, file);
}

void Fixture::LoadScene(int index) {
  // Unload through the engine (destroying the old scene), then build with precise errors.
  engine_->UnloadScene();
  content_->LoadSceneOrThrow(*engine_, index);
}

void Fixture::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void Fixture::StepSeconds(float seconds, float dt) { Step(static_cast<int>(std::lround(seconds / dt)), dt); }

}  // namespace stomp::test
