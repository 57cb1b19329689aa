// Fuzz target: the command-line parser. An input is the arguments separated by NUL bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::vector<std::string> args{"stomp"};
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(bytes[i]);
    }
  }
  args.push_back(cur);
  if (args.size() > 64) return -1;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string error;
  auto o = stomp::app::ParseOptions(static_cast<int>(args.size()), argv.data(), error);
  // A refusal always says why; an accepted line holds values in range.
  if (!o && error.empty()) __builtin_trap();
  if (o && (o->width < 16 || o->height < 16 || !(o->dt > 0 && o->dt <= 1) || o->frames < -1)) __builtin_trap();
  return 0;
}
