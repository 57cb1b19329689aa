// The state dump: every object with its path, tag, layer, activity, placement and the
// reflected fields of every component, then the log, plus sections that other modules add
// (analytics, haptics, sounds). The window into the game for tests, replays and bug reports.
#pragma once

#include <functional>
#include <string>

#include "platform/data/Json.h"

namespace stomp {

class Engine;

Json DumpState(Engine& engine);
Json DumpObject(const class GameObject& g);
// Adds a top-level section (called at every dump; the last registration of a name wins).
void RegisterDumpSection(const std::string& name, std::function<Json()> fn);

}  // namespace stomp
