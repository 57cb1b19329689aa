// TextUtils: interface-term translation, abbreviation of large counts with a K/M/B/T
// suffix, and a minutes:seconds clock text.
#pragma once

#include <cstdint>
#include <string>

namespace stomp {

class TextUtils {
 public:
  // The current language's translation of a term (the term itself when it has none).
  static std::string Loc(const std::string& term);
  // Loc(term) upper-cased by the current culture's rules.
  static std::string LocUpper(const std::string& term);
  // 999 -> "999", 1500 -> "1.5K", 2500000 -> "2.5M"; negatives stay in digits.
  static std::string Parse(int64_t num);
};

// 61 -> "1:01", 3600 -> "60:00"; no hours field, and the sign stays on each part.
std::string SecToTime(int32_t sec);

}  // namespace stomp
