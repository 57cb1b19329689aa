// Clock: the calendar date as the game reads it, the player's local date formatted
// "YYYY-MM-DD". A run may fix the date (the runner's --date, a replay's recorded date,
// tests), so that whatever the game builds from it is the same on every machine.
#pragma once

#include <string>

namespace stomp {

class Clock {
 public:
  // The fixed date when one is set, otherwise today's in the local calendar.
  static std::string Today();
  // Fixes the date; false (and nothing changed) for text that is not a real YYYY-MM-DD date.
  static bool SetDate(const std::string& date);
  // Back to the local calendar.
  static void ClearDate();
  // True for a real date written YYYY-MM-DD (years 1000..9999).
  static bool IsDate(const std::string& date);
  // The date as the number YYYYMMDD; 0 for text that is not a date.
  static int DateNumber(const std::string& date);
};

}  // namespace stomp
