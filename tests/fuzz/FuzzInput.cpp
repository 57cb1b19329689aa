// Fuzz target: the input-script reader. Data errors are the expected outcome.
#include <cstdint>
#include <string_view>

#include "platform/data/Context.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  try {
    auto events = stomp::ParseInputScript(std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz.json");
    (void)events;
  } catch (const stomp::DataError&) {
  }
  return 0;
}
