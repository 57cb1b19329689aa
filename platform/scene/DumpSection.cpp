/*
 * Keeps named dump sections in one list, where registering a known name replaces its kind and
 * producer in place.
 */
#include "platform/scene/DumpSection.h"

namespace stomp {

namespace {
std::vector<DumpSectionEntry>& Sections() {
  // Made on first call, so static initialisers can register.
  static std::vector<DumpSectionEntry> s;
  return s;
}
}  // namespace

void RegisterDumpValue(const std::string& name, const DataKind* kind, DumpProducer produce) {
  for (DumpSectionEntry& e : Sections())
    if (e.name == name) {
      e.kind = kind;
      e.produce = std::move(produce);
      return;
    }
  Sections().push_back({name, kind, std::move(produce)});
}

const std::vector<DumpSectionEntry>& DumpSections() { return Sections(); }

}  // namespace stomp
