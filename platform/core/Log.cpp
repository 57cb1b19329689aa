/*
 * Appends each message to the current run's lines, stamped with that run's frame number, and may
 * echo it to the console's error stream. The lines and frame live in the RunContext, while the
 * echo settings are shared by the whole process.
 */
#include "platform/core/Log.h"

#include "platform/core/Console.h"
#include "platform/core/RunContext.h"

namespace stomp {

namespace {
// Echo is the process's choice of output, not part of a run.
bool g_echo = true;
LogLevel g_echoMinimum = LogLevel::Info;
std::vector<LogLine>& RunLines() { return RunContext::Current().logLines; }
}  // namespace

const char* LogLevelName(LogLevel level) { return EnumName(level, "info"); }

void Log::Write(LogLevel level, std::string_view text) {
  RunContext& run = RunContext::Current();
  run.logLines.push_back({run.logFrame, level, std::string(text)});
  // The minimum level filters only the echo; the line is already captured.
  if (g_echo && level >= g_echoMinimum) {
    // Built whole, so the console gets it in a single write.
    std::string line = std::string("[") + LogLevelName(level) + "] ";
    line += text;
    line += '\n';
    Console::Err(line);
  }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
// This is the live list: a later Write may reallocate it and invalidate references to its lines.
const std::vector<LogLine>& Log::Lines() { return RunLines(); }
void Log::Clear() { RunLines().clear(); }
void Log::SetEcho(bool on, LogLevel minimum) {
  g_echo = on;
  g_echoMinimum = minimum;
}
void Log::SetFrame(long long frame) { RunContext::Current().logFrame = frame; }

int Log::Count(std::string_view text) {
  int n = 0;
  // Counts lines whose whole text is equal, at any level; a substring does not match.
  for (const auto& l : RunLines()) n += l.text == text ? 1 : 0;
  return n;
}
bool Log::Contains(std::string_view text) { return Count(text) > 0; }

}  // namespace stomp
