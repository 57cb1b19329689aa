#include "app/Recorder.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/data/Json.h"
#include "platform/input/Input.h"

namespace stomp::app {

namespace {
Json EventJson(const InputModule::Applied& a) {
  using K = InputEvent::Kind;
  Json j = {{"frame", a.frame}};
  switch (a.e.kind) {
    case K::PointerDown:
    case K::PointerUp:
    case K::PointerMove:
      j["pointer"] = a.e.kind == K::PointerDown ? "down" : a.e.kind == K::PointerUp ? "up" : "move";
      j["x"] = a.e.position.x;
      j["y"] = a.e.position.y;
      if (a.e.finger != 0) j["finger"] = a.e.finger;
      break;
    case K::KeyDown:
    case K::KeyUp:
      j["key"] = KeyName(a.e.key);
      j["state"] = a.e.kind == K::KeyDown ? "down" : "up";
      break;
  }
  return j;
}

// The record's "name=number" lines as {"name": number} (its first line names the format).
Json ProgressJson(const std::string& record) {
  Json p = Json::object();
  std::istringstream in(record);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) p[line.substr(0, eq)] = std::stoll(line.substr(eq + 1));
  }
  return p;
}
}  // namespace

bool WriteRecording(const std::string& file, const InputModule& input, const std::string& scene, uint64_t seed,
                    const std::string& date, const std::string& progressRecord) {
  Json events = Json::array();
  for (const InputModule::Applied& a : input.recorded()) {
    // Keys the script format has no name for cannot be replayed; leave them out.
    if ((a.e.kind == InputEvent::Kind::KeyDown || a.e.kind == InputEvent::Kind::KeyUp) &&
        KeyFromName(KeyName(a.e.key)) == KeyCode::None)
      continue;
    events.push_back(EventJson(a));
  }
  Json doc = {{"seed", seed},
              {"scene", scene},
              {"date", date},
              {"progress", ProgressJson(progressRecord)},
              {"events", std::move(events)}};
  std::ofstream out(file);
  if (out) out << doc.dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
  // Flushed and closed before the check: a full disk shows only then.
  if (out) out.flush();
  if (out.is_open()) out.close();
  if (!out) {
    std::cerr << "stomp: --record: cannot write \"" << file << "\"\n";
    return false;
  }
  return true;
}

}  // namespace stomp::app
