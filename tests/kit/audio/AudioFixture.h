// The audio service on the small audio project: sound definitions by name and the service.
#pragma once

#include <gtest/gtest.h>

#include "kit/audio/AudioManager.h"
#include "kit/audio/AudioUnit.h"
#include "support/Fixture.h"

namespace stomp::test {

struct AudioFixture : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/audio"};
  AudioManager* manager = nullptr;

  void SetUp() override {
    f.LoadScene(0);
    manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  AssetRef<AudioData> Sound(const std::string& name) {
    return std::dynamic_pointer_cast<AudioData>(f.content().LoadAsset("audio/sounds/" + name + ".json", nullptr));
  }
  // A definition of the clip of `base` with its own settings (definitions are shared data).
  AssetRef<AudioData> Copy(const std::string& base) {
    auto d = std::make_shared<AudioData>();
    d->name = base + " copy";
    d->clips = Sound(base)->clips;
    d->spatialBlend = 0;
    return d;
  }
  bool Idle(AudioUnit* u) const {
    for (const auto& r : manager->idleAudioUnits)
      if (r.get() == u) return true;
    return false;
  }
};

}  // namespace stomp::test
