/*
 * Turns a fault in level data into a DataError naming the file and pointer where the value was
 * written. Expected words the fault and hands it to Fail, which asks Where to map the pointer back
 * through spliced parts; ResolvePath uses the same mapping, so a path is resolved from the part
 * that holds it. RunFixups runs the work queued by Defer, once the objects it refers to exist.
 */
#include "platform/data/Context.h"

#include "platform/data/Content.h"
#include "platform/data/JsonRead.h"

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

DataError::DataError(const std::string& what) : std::runtime_error(ValidUtf8(what)) {}

std::string Describe(const Json& j) {
  // Large values are not rendered whole: the first elements tell enough.
  std::string s;
  if (j.is_array() && j.size() > 8) {
    // Invalid UTF-8 is replaced, since dump would otherwise throw while an error message is being
    // built.
    s = Json(Json::array_t(j.begin(), j.begin() + 8)).dump(-1, ' ', false, Json::error_handler_t::replace);
  } else if (j.is_object() && j.size() > 8) {
    Json shown = Json::object();
    size_t n = 0;
    for (auto it = j.begin(); it != j.end() && n < 8; ++it, ++n) shown[it.key()] = it.value();
    s = shown.dump(-1, ' ', false, Json::error_handler_t::replace);
  } else {
    s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  // The cut at 37 bytes leaves room for the dots within 40.
  if (s.size() > 40) s = CutUtf8(s, 37) + "...";
  return s;
}

std::string ReadContext::ResolvePath(const std::string& rel, const std::string& pointer) const {
  if (!content) Fail(pointer, "files cannot be read here");
  Written at = Where(pointer);
  return content->Resolve(rel, at.file, at.pointer);
}

Written ReadContext::Where(const std::string& pointer) const {
  return includes ? includes->Origin(file, pointer) : Written{file, pointer};
}

void ReadContext::Fail(const std::string& pointer, const std::string& what) const {
  Written at = Where(pointer);
  throw DataError(at.file + ": " + (at.pointer.empty() ? "/" : at.pointer) + ": " + what);
}

void ReadContext::Expected(const std::string& pointer, const std::string& expected, const Json& got) const {
  Fail(pointer, "expected " + expected + ", got " + Describe(got));
}

void ReadContext::RunFixups() {
  // Fixups may queue more (references inside inline assets).
  for (size_t i = 0; i < fixups.size(); ++i) {
    // Moved out before the call: a fixup that calls Defer may make the vector grow and relocate
    // the function being run. The loop goes by index for the same reason.
    auto fn = std::move(fixups[i]);
    fn();
  }
  fixups.clear();
}

}  // namespace stomp
