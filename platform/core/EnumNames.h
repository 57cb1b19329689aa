// Names of enum values, one table per enum: the type registry reads them for level data
// and the dump, and code turns values into names and back through the same table.
//
//   template <> struct EnumNames<LogLevel> {
//     static constexpr std::pair<const char*, LogLevel> values[] = {{"info", LogLevel::Info}, ...};
//   };
//   EnumName(LogLevel::Warning) == "warning";   EnumFromName("error", level) == true
#pragma once

#include <string_view>
#include <utility>

namespace stomp {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
  EnumNames<E>::values;
};

// The name of `v`, or `otherwise` for a value the table does not list.
template <NamedEnum E>
constexpr const char* EnumName(E v, const char* otherwise = "?") {
  for (const auto& [n, value] : EnumNames<E>::values)
    if (value == v) return n;
  return otherwise;
}

// The value named `name`; false (and `out` unchanged) when the table has no such name.
template <NamedEnum E>
constexpr bool EnumFromName(std::string_view name, E& out) {
  for (const auto& [n, value] : EnumNames<E>::values)
    if (name == n) {
      out = value;
      return true;
    }
  return false;
}

}  // namespace stomp
