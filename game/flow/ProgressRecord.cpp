// The progress record's text: written, read and merged with a record saved meanwhile.
#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>
#include <vector>

#include "game/flow/Progress.h"

namespace stomp {

namespace {

// How this run's value of a name meets the value saved meanwhile. `OfDay` is a day's best:
// the larger of the two on the same day, the later day's otherwise (`dailyDate` says which).
enum class Combine { Larger, Mine, OfDay };
struct Field {
  const char* name;
  Combine combine;
  int (*get)(const Progress&);
  void (*set)(Progress&, int);
  bool optional = false;  // a negative value (not chosen) is not written
};
constexpr Field kFields[] = {
    {"reached", Combine::Larger, [](const Progress& p) { return p.reached; },
     [](Progress& p, int v) { p.reached = v; }},
    {"last", Combine::Mine, [](const Progress& p) { return p.last; }, [](Progress& p, int v) { p.last = v; }},
    {"sound", Combine::Mine, [](const Progress& p) { return int{p.settings.sound}; },
     [](Progress& p, int v) { p.settings.sound = v != 0; }},
    {"music", Combine::Mine, [](const Progress& p) { return int{p.settings.music}; },
     [](Progress& p, int v) { p.settings.music = v != 0; }},
    {"vibration", Combine::Mine, [](const Progress& p) { return int{p.settings.vibration}; },
     [](Progress& p, int v) { p.settings.vibration = v != 0; }},
    // Written only when chosen (-1: off, the default).
    {"reducedMotion", Combine::Mine, [](const Progress& p) { return p.settings.reducedMotion ? 1 : -1; },
     [](Progress& p, int v) { p.settings.reducedMotion = v > 0; }, true},
    // -1: the system's language; a number of a language this game does not know is that too.
    {"language", Combine::Mine, [](const Progress& p) { return p.settings.language; },
     [](Progress& p, int v) { p.settings.language = v >= 0 && v < kLanguageCount ? v : -1; }, true},
    // The streets: written once there is something to keep (-1: nothing yet).
    {"finished", Combine::Larger, [](const Progress& p) { return p.finished ? 1 : -1; },
     [](Progress& p, int v) { p.finished = v > 0; }, true},
    {"dailyDate", Combine::Larger, [](const Progress& p) { return p.dailyDate > 0 ? p.dailyDate : -1; },
     [](Progress& p, int v) { p.dailyDate = std::max(v, 0); }, true},
    {"dailyBest", Combine::OfDay, [](const Progress& p) { return p.dailyBest > 0 ? p.dailyBest : -1; },
     [](Progress& p, int v) { p.dailyBest = std::max(v, 0); }, true},
    {"endlessBest", Combine::Larger, [](const Progress& p) { return p.endlessBest > 0 ? p.endlessBest : -1; },
     [](Progress& p, int v) { p.endlessBest = std::max(v, 0); }, true},
};

const Field* Find(const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

using Entries = std::vector<std::pair<std::string, int>>;

// The record's names and numbers in order; false (with the reason) when it is not ours.
bool ReadEntries(const std::string& text, Entries& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != Progress::kHeader) {
    error = "not a progress record (first line is not \"" + std::string(Progress::kHeader) + "\")";
    return false;
  }
  int n = 1;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    auto eq = line.find('=');
    int v = 0;
    if (eq == std::string::npos || !ParseInt(line.substr(eq + 1), v)) {
      error = "line " + std::to_string(n) + ": expected name=number, got \"" + line + "\"";
      return false;
    }
    out.emplace_back(line.substr(0, eq), v);
  }
  return true;
}

}  // namespace

std::string Progress::Serialize() const {
  std::ostringstream o;
  o << kHeader << "\n";
  for (const Field& f : kFields)
    if (!f.optional || f.get(*this) >= 0) o << f.name << "=" << f.get(*this) << "\n";
  return o.str();
}

bool Progress::Parse(const std::string& text, Progress& out, std::string& error) {
  Entries entries;
  if (!ReadEntries(text, entries, error)) return false;
  Progress p;
  // Names from a later version are skipped, so an older game still reads the record.
  for (const auto& [key, v] : entries)
    if (const Field* f = Find(key)) f->set(p, v);
  if (p.reached < 1 || p.last < 0) {
    error = "reached or last level out of range";
    return false;
  }
  out = p;
  return true;
}

std::string Progress::Merge(const std::string* saved, const Progress& mine) {
  Entries old;
  std::string error;
  Progress check;
  // A record that is not ours (damaged: the warning came when it was read) is replaced.
  if (saved && !(ReadEntries(*saved, old, error) && Parse(*saved, check, error))) old.clear();
  std::ostringstream o;
  o << kHeader << "\n";
  auto savedValue = [&old](const char* name, int none) {
    for (const auto& [key, was] : old)
      if (key == name) return was;
    return none;
  };
  const int oldDay = savedValue("dailyDate", 0), myDay = mine.dailyDate;
  for (const Field& f : kFields) {
    int v = f.get(mine);
    const int was = savedValue(f.name, v);
    if (f.combine == Combine::Larger || (f.combine == Combine::OfDay && oldDay == myDay)) v = std::max(v, was);
    if (f.combine == Combine::OfDay && oldDay > myDay) v = savedValue(f.name, -1);
    if (!f.optional || v >= 0) o << f.name << "=" << v << "\n";
  }
  // What a later version wrote is kept for it.
  for (const auto& [key, v] : old)
    if (!Find(key)) o << key << "=" << v << "\n";
  return o.str();
}

}  // namespace stomp
