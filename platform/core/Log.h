// Debug log with levels and an in-memory capture (for tests and the state dump). The
// capture belongs to the current run (see RunContext.h): each engine keeps its own lines.
// Texts are kept byte for byte (UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnumNames.h"

namespace stomp {

enum class LogLevel { Info, Warning, Error };
template <>
struct EnumNames<LogLevel> {
  static constexpr std::pair<const char*, LogLevel> values[] = {
      {"info", LogLevel::Info}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error}};
};
const char* LogLevelName(LogLevel level);

struct LogLine {
  long long frame = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Every line of the current run since the last Clear(), in order.
  static const std::vector<LogLine>& Lines();
  static void Clear();
  // Echo to stderr (on by default; tests switch it off), of the lines at `minimum` or above.
  static void SetEcho(bool on, LogLevel minimum = LogLevel::Info);
  static void SetFrame(long long frame);
  static bool Contains(std::string_view text);
  static int Count(std::string_view text);
};

}  // namespace stomp
