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

#include "platform/scene/Kind.h"

namespace stomp {

// Adds a top-level section (`produce` is called at every dump and hands the value to its
// argument; the last registration of a name wins).
void RegisterDumpValue(const std::string& name, const DataKind& kind,
                       std::function<void(const std::function<void(const void*)>&)> produce);

template <class S>
void RegisterDumpRecord(const std::string& name, std::function<S()> fn) {
  RegisterDumpValue(name, KindOf<S>::Get(), [fn = std::move(fn)](const std::function<void(const void*)>& use) {
    const S value = fn();
    use(&value);
  });
}

}  // namespace stomp
