/*
 * Supplies the date as text, from a value fixed for the current thread or else from the system's
 * local time. SetDate and IsDate both rely on DateNumber, which uses 0 to mean invalid.
 */
#include "platform/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace stomp {

namespace {
thread_local std::string g_fixed;  // the run's (its thread's); empty: the local calendar

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, which DateNumber checks before calling.
  return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}
}  // namespace

int Clock::DateNumber(const std::string& date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return 0;
  int n = 0;
  for (size_t i = 0; i < date.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (date[i] < '0' || date[i] > '9') return 0;
    n = n * 10 + (date[i] - '0');
  }
  // "2024-02-29" gives 20240229, split into 2024, 2 and 29, and passes as a leap day; "2023-02-29"
  // gives 0.
  const int y = n / 10000, m = n / 100 % 100, d = n % 100;
  if (y < 1000 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return 0;
  return n;
}

bool Clock::IsDate(const std::string& date) { return DateNumber(date) != 0; }

bool Clock::SetDate(const std::string& date) {
  if (!IsDate(date)) return false;
  g_fixed = date;
  return true;
}

void Clock::ClearDate() { g_fixed.clear(); }

std::string Clock::Today() {
  if (!g_fixed.empty()) return g_fixed;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

}  // namespace stomp
