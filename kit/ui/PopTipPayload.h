// PopTipPayload: the named values that travel with a pop-up tip ("level" for a level
// announcement, "text" for a line of text), and PopTipType, the kind of a tip.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/Value.h"
#include "platform/scene/Kind.h"

namespace stomp {

enum class PopTipType { None = 0, PureText = 1, Level = 2 };

template <>
struct EnumNames<PopTipType> {
  static constexpr std::pair<const char*, PopTipType> values[] = {
      {"None", PopTipType::None}, {"PureText", PopTipType::PureText}, {"Level", PopTipType::Level}};
};

class PopTipPayload {
 public:
  PopTipPayload() = default;
  PopTipPayload& Set(const std::string& name, Value v);
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // The value as a whole number: ints as they are, floats only when whole; empty otherwise.
  std::optional<int> GetInt(const std::string& name) const;
  // The text form of a value ("" when absent): numbers in decimal, bools as True/False.
  std::string GetText(const std::string& name) const;
  const std::map<std::string, Value>& values() const { return values_; }

 private:
  friend struct KindOf<PopTipPayload>;
  std::map<std::string, Value> values_;
};

// Level data writes a payload as an object of scalars: {"level": 3} or {"text": "Hi"}.
template <>
struct KindOf<PopTipPayload> {
  static const DataKind& Get();
};

}  // namespace stomp
