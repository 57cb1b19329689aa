// A shipped scene loaded and warmed for the per-frame benchmarks: `hold` presses the pointer
// (the giant walks, traffic runs), `idle` sets the time scale to 0 after the warm-up of
// `frames` frames.
#pragma once

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Content.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"

namespace stomp::bench {

struct WarmScene {
  std::unique_ptr<Content> content;  // declared first: the engine goes first
  std::unique_ptr<Engine> engine;

  WarmScene(int scene, bool hold, bool idle, int frames = 60) {
    Log::SetEcho(false);
    Analytics::Reset();
    engine = std::make_unique<Engine>();
    Random::InitState(1);
    content = std::make_unique<Content>(STOMP_DATA_DIR);
    content->Attach(*engine);
    engine->SetActiveScene(content->SceneName(scene), scene);
    content->LoadSceneOrThrow(*engine, scene);
    if (hold) {
      InputEvent down;
      down.kind = InputEvent::Kind::PointerDown;
      down.position = {0.5f, 0.3f};
      engine->GetModule<InputModule>().Push(down);
    }
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
    if (idle) {
      Time::setTimeScale(0);
      for (int i = 0; i < 5; ++i) engine->Step(1.0f / 60.0f);
    }
  }
};

}  // namespace stomp::bench
