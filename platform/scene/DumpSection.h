// Sections that modules add to the state dump, as values of reflected kinds: a record
// with a static Reflect(StructBuilder<S>&), a list of them, a map of plain values. The dump
// writes them as level data writes fields.
//
//   struct Row { long long frame; std::string what;
//                static void Reflect(StructBuilder<Row>& b); };
//   RegisterDumpRecord<std::vector<Row>>("cues", [] { return Rows(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Kind.h"

namespace stomp {

// Hands the section's value to its argument.
using DumpProducer = std::function<void(const std::function<void(const void*)>&)>;

struct DumpSectionEntry {
  std::string name;
  // The value's kind; null for a section the data module writes itself (its value is a
  // document already written).
  const DataKind* kind;
  DumpProducer produce;
};

// Adds a top-level section (`produce` is called at every dump and hands the value to its
// argument; the last registration of a name wins, in the place of the first).
void RegisterDumpValue(const std::string& name, const DataKind* kind, DumpProducer produce);
inline void RegisterDumpValue(const std::string& name, const DataKind& kind, DumpProducer produce) {
  RegisterDumpValue(name, &kind, std::move(produce));
}
// The sections in order of their first registration.
const std::vector<DumpSectionEntry>& DumpSections();

template <class S>
void RegisterDumpRecord(const std::string& name, std::function<S()> fn) {
  RegisterDumpValue(name, KindOf<S>::Get(), [fn = std::move(fn)](const std::function<void(const void*)>& use) {
    const S value = fn();
    use(&value);
  });
}

}  // namespace stomp
