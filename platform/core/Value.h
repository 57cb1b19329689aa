// One argument of a reflected operation: a message, a delayed call or a callback entry.
#pragma once

#include <string>
#include <variant>

namespace stomp {

class Object;

using Value = std::variant<std::monostate, bool, int, float, std::string, Object*>;

inline bool IsEmpty(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace stomp
