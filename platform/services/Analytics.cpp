#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"
#include "platform/data/Dump.h"
#include "platform/data/Json.h"
#include "platform/services/ServiceSettings.h"

namespace stomp {

namespace {

struct AnalyticsState {
  bool initialized = false;
  bool warnedEarly = false;
  std::string path;
  std::vector<AnalyticsEvent> events;
};
AnalyticsState& AnalyticsRun() { return RunContext::Current().Get<AnalyticsState>(); }

Json ToJson(const AnalyticsEvent& e) {
  return {{"event", "progression"}, {"status", ProgressionStatusName(e.status)}, {"name", e.name}, {"frame", e.frame}};
}

const bool kAnalyticsDumpRegistered [[maybe_unused]] = [] {
  RegisterDumpSection("analytics", [] {
    Json a = Json::array();
    for (const auto& e : AnalyticsRun().events) a.push_back(ToJson(e));
    return a;
  });
  return true;
}();

// A project setting may only name a file below the data folder; the environment
// variable is the operator's own choice and is taken as given.
bool SafeAnalyticsPath(const std::string& p) { return !p.empty() && p[0] != '/' && p.find("..") == std::string::npos; }

// One write() of the whole line on an O_APPEND descriptor: the line is in the file (or
// not at all) when the call returns, and concurrent runs never interleave within a line.
void AppendLine(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Analytics: cannot open \"" + path + "\"");
    return;
  }
  ssize_t n = ::write(fd, line.data(), line.size());
  if (n != static_cast<ssize_t>(line.size())) Log::Error("Analytics: short write to \"" + path + "\"");
  ::close(fd);
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus s) { return EnumName(s, "fail"); }

void Analytics::Initialize() {
  AnalyticsState& s = AnalyticsRun();
  s.initialized = true;
  if (const char* env = std::getenv("STOMP_ANALYTICS_FILE"); env && *env) {
    s.path = env;
    return;
  }
  std::string p = ServiceSetting("analyticsFile", nullptr);
  if (!p.empty() && !SafeAnalyticsPath(p)) {
    Log::Error("Analytics: services.analyticsFile \"" + p + "\" must be a relative path without '..'");
    p.clear();
  }
  // A project's own file lives in its data folder, wherever the game was started from.
  std::string dir = ServiceDataDir();
  if (!p.empty() && !dir.empty()) p = dir + "/" + p;
  s.path = p;
}

bool Analytics::IsInitialized() { return AnalyticsRun().initialized; }

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
  AnalyticsState& s = AnalyticsRun();
  if (!s.initialized && !s.warnedEarly) {
    s.warnedEarly = true;
    Log::Warning("Analytics: event before Initialize (kept)");
  }
  AnalyticsEvent e{Time::frameCount(), status, name};
  s.events.push_back(e);
  if (!s.path.empty()) AppendLine(s.path, ToJson(e).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

const std::vector<AnalyticsEvent>& Analytics::Events() { return AnalyticsRun().events; }
const std::string& Analytics::FilePath() { return AnalyticsRun().path; }
void Analytics::Reset() { AnalyticsRun() = AnalyticsState{}; }

}  // namespace stomp
