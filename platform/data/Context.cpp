#include "platform/data/Context.h"

namespace stomp {

std::string JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

std::string Describe(const Json& j) {
  std::string s = j.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

void ReadContext::Fail(const std::string& pointer, const std::string& what) const {
  throw DataError(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
}

void ReadContext::Expected(const std::string& pointer, const std::string& expected, const Json& got) const {
  Fail(pointer, "expected " + expected + ", got " + Describe(got));
}

void ReadContext::RunFixups() {
  // Fixups may queue more (references inside inline assets).
  for (size_t i = 0; i < fixups.size(); ++i) {
    auto fn = std::move(fixups[i]);
    fn();
  }
  fixups.clear();
}

}  // namespace stomp
