#include "platform/core/Log.h"

#include <cstdio>

namespace stomp {

namespace {
struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  LogLevel echoMinimum = LogLevel::Info;
  long long frame = 0;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  s.lines.push_back({s.frame, level, std::string(text)});
  if (s.echo && level >= s.echoMinimum)
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool on, LogLevel minimum) {
  State().echo = on;
  State().echoMinimum = minimum;
}
void Log::SetFrame(long long frame) { State().frame = frame; }

int Log::Count(std::string_view text) {
  int n = 0;
  for (const auto& l : State().lines) n += l.text == text ? 1 : 0;
  return n;
}
bool Log::Contains(std::string_view text) { return Count(text) > 0; }

}  // namespace stomp
