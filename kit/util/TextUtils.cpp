#include "kit/util/TextUtils.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/services/Localization.h"

namespace stomp {

namespace {

std::string DecimalSeparator() { return Localization::DecimalSeparator(); }

int64_t Pow10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The quotient is first cut to the seven significant digits a float carries, then rounded
// at one decimal with halves going up in magnitude: 1.05f (stored as 1.0499999...) reads
// "1.1", as a reader of the count expects.
std::string OneDecimal(float q) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(q));
  bool negative = buf[0] == '-';
  const char* p = buf + (negative ? 1 : 0);
  int64_t mantissa = p[0] - '0';  // d.dddddd as the integer ddddddd
  for (int i = 2; i < 8; ++i) mantissa = mantissa * 10 + (p[i] - '0');
  int exponent = std::atoi(p + 9);
  // tenths = mantissa x 10^(exponent - 5), rounded half up.
  int shift = exponent - 5;
  int64_t tenths = 0;
  if (shift >= 0 && shift <= 11) {
    tenths = mantissa * Pow10(shift);
  } else if (shift < 0 && shift >= -18) {
    int64_t div = Pow10(-shift);
    tenths = (mantissa + div / 2) / div;
  } else if (shift > 11) {
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(q));  // beyond any count
    return buf;
  }
  std::string s = negative && tenths != 0 ? "-" : "";
  return s + std::to_string(tenths / 10) + DecimalSeparator() + std::to_string(tenths % 10);
}

std::string PaddedPart(int64_t v, int width) {
  const std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  if (v < 0) out += '-';
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
  return out;
}

}  // namespace

std::string TextUtils::Loc(const std::string& term) { return Localization::Translate(term); }

std::string TextUtils::LocUpper(const std::string& term) { return Localization::ToUpper(Loc(term)); }

std::string TextUtils::Parse(int64_t num) {
  float f = static_cast<float>(num);
  if (num <= 999) return std::to_string(num);
  if (num <= 999999) return OneDecimal(f / 1000.0f) + "K";
  if (num <= 999999999) return OneDecimal(f / 1000000.0f) + "M";
  if (num <= 999999999999) return OneDecimal(f / 1000000000.0f) + "B";
  if (num == std::numeric_limits<int64_t>::max()) return std::to_string(num);
  return OneDecimal(f / 1e12f) + "T";
}

std::string SecToTime(int32_t sec) {
  int64_t minutes = sec / 60;
  int64_t seconds = static_cast<int64_t>(sec) - 60 * minutes;
  return PaddedPart(minutes, 1) + ":" + PaddedPart(seconds, 2);
}

}  // namespace stomp
