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
  bool optional = false;  // written only when it differs from a fresh record's (not chosen)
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
    // The title checks it against the outfits the stars have unlocked.
    {"giantOutfit", Combine::Mine, [](const Progress& p) { return p.outfit; },
     [](Progress& p, int v) { p.outfit = std::max(v, 0); }, true},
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

bool Written(const Field& f, int v) { return !f.optional || v != f.get(Progress{}); }

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A level's best: "stars.N" or "time.N" (`level` is 0 when N is not a level); false for
// any other name.
bool LevelKey(const std::string& key, bool& stars, int& level) {
  const auto dot = key.find('.');
  if (dot == std::string::npos) return false;
  const std::string kind = key.substr(0, dot);
  if (kind != "stars" && kind != "time") return false;
  stars = kind == "stars";
  if (!ParseInt(key.substr(dot + 1), level) || level < 1) level = 0;
  return true;
}

// A level's best from both records: the most stars, the shortest time.
LevelBest Better(LevelBest a, const LevelBest& b) {
  a.stars = std::max(a.stars, b.stars);
  if (b.timeMs > 0 && (a.timeMs == 0 || b.timeMs < a.timeMs)) a.timeMs = b.timeMs;
  return a;
}

using Entries = std::vector<std::pair<std::string, int>>;

// The record's names and numbers in order; false (with the reason) when it is not ours.
bool ReadEntries(const std::string& text, Entries& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || (line != Progress::kHeader && line != Progress::kHeaderV1)) {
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

void Write(std::ostringstream& o, const Progress& p) {
  o << Progress::kHeader << "\n";
  for (const Field& f : kFields)
    if (Written(f, f.get(p))) o << f.name << "=" << f.get(p) << "\n";
  for (const auto& [level, b] : p.best) {
    if (b.stars > 0) o << "stars." << level << "=" << b.stars << "\n";
    if (b.timeMs > 0) o << "time." << level << "=" << b.timeMs << "\n";
  }
}

}  // namespace

std::string Progress::Serialize() const {
  std::ostringstream o;
  Write(o, *this);
  return o.str();
}

int Progress::TotalStars() const {
  int n = 0;
  for (const auto& [level, b] : best) n += b.stars;
  return n;
}

bool Progress::Parse(const std::string& text, Progress& out, std::string& error) {
  Entries entries;
  if (!ReadEntries(text, entries, error)) return false;
  Progress p;
  // Names from a later version are skipped, so an older game still reads the record.
  for (const auto& [key, v] : entries) {
    bool stars = false;
    int level = 0;
    if (const Field* f = Find(key))
      f->set(p, v);
    else if (LevelKey(key, stars, level) && level > 0 && v > 0)
      (stars ? p.best[level].stars : p.best[level].timeMs) = stars ? std::min(v, 3) : v;
  }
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
  Progress merged = mine;
  if (!old.empty()) {
    for (const Field& f : kFields)
      if (f.combine == Combine::Larger) f.set(merged, std::max(f.get(mine), f.get(check)));
    // A day's best: the larger of the two on the same day, the later day's otherwise.
    for (const Field& f : kFields)
      if (f.combine == Combine::OfDay && check.dailyDate >= mine.dailyDate)
        f.set(merged, check.dailyDate > mine.dailyDate ? f.get(check) : std::max(f.get(mine), f.get(check)));
    for (const auto& [level, b] : check.best) merged.best[level] = Better(merged.best[level], b);
  }
  std::ostringstream o;
  Write(o, merged);
  // What a later version wrote is kept for it.
  bool stars = false;
  int level = 0;
  for (const auto& [key, v] : old)
    if (!Find(key) && !LevelKey(key, stars, level)) o << key << "=" << v << "\n";
  return o.str();
}

}  // namespace stomp
