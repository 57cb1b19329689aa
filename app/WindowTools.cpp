#include "app/WindowTools.h"

#include <iostream>

#include "app/Inspector.h"
#include "app/LiveReload.h"
#include "app/Runner.h"
#include "platform/data/Context.h"
#include "platform/data/JsonRead.h"
#include "platform/scene/Engine.h"

#ifndef STOMP_DEFAULT_DATA_DIR
#define STOMP_DEFAULT_DATA_DIR "data"
#endif

namespace stomp::app {

WindowTools::WindowTools() = default;
WindowTools::~WindowTools() = default;

int WindowTools::Start(const Options& o, Engine& engine) {
  inspector_ = &engine.GetModule<Inspector>();
  inspector_->Install();
  reload_ = std::make_unique<LiveReload>(o.dataDir.empty() ? STOMP_DEFAULT_DATA_DIR : o.dataDir, engine, *inspector_);
  if (o.editsFile.empty()) return kRan;
  // Read as level data is: size and nesting limits, no key twice, file and pointer errors.
  std::string text, error;
  if (!ReadWholeFile(o.editsFile, kMaxJsonFileBytes, text, error)) {
    std::cerr << "stomp: --edits: \"" << o.editsFile << "\": " << error << "\n";
    return kBadCommandLine;
  }
  try {
    reload_->ScheduleEdits(text, o.editsFile);
  } catch (const DataError& e) {
    std::cerr << "stomp: bad data: " << e.what() << "\n";
    return kBadData;
  }
  return kRan;
}

void WindowTools::BeforeFrame(long long frame) {
  if (reload_) reload_->BeforeFrame(frame);
}

void WindowTools::AfterFrame(double seconds, long long drawCalls) {
  // The shown frame time is a half-second average: steady enough to read.
  sum_ += seconds;
  if (++count_ < 30) return;
  if (inspector_) inspector_->SetStats(sum_ / count_ * 1000.0, drawCalls);
  sum_ = 0, count_ = 0;
}

}  // namespace stomp::app
