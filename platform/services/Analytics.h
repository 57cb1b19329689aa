// Analytics: progression events (start, complete, fail with a name). Each event is kept in
// memory (the dump section "analytics") and, when a file is configured, appended to it as one
// JSON line written with a single append call, so a crash right after the call loses nothing.
//
// The file: the environment variable STOMP_ANALYTICS_FILE, else the "analyticsFile" entry of
// the "services" section of project.json (a relative path under the working directory).
// Neither set: events are kept in memory only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EnumNames.h"

namespace stomp {

enum class ProgressionStatus { Start, Complete, Fail };
template <>
struct EnumNames<ProgressionStatus> {
  static constexpr std::pair<const char*, ProgressionStatus> values[] = {{"start", ProgressionStatus::Start},
                                                                         {"complete", ProgressionStatus::Complete},
                                                                         {"fail", ProgressionStatus::Fail}};
};
const char* ProgressionStatusName(ProgressionStatus s);  // "start", "complete", "fail"

struct AnalyticsEvent {
  long long frame = 0;
  ProgressionStatus status = ProgressionStatus::Start;
  std::string name;
};

class Analytics {
 public:
  // Reads the settings of the current engine's project; safe to call more than once.
  static void Initialize();
  static bool IsInitialized();
  static void ProgressionEvent(ProgressionStatus status, const std::string& name);
  static void Start(const std::string& name) { ProgressionEvent(ProgressionStatus::Start, name); }
  static void Complete(const std::string& name) { ProgressionEvent(ProgressionStatus::Complete, name); }
  static void Fail(const std::string& name) { ProgressionEvent(ProgressionStatus::Fail, name); }

  static const std::vector<AnalyticsEvent>& Events();
  static const std::string& FilePath();  // "" when no file is written
  static void Reset();                   // forgets events and settings (tests, a new run)
};

}  // namespace stomp
