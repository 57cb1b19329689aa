#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "kit/util/TextUtils.h"

namespace stomp {
namespace text_utils_test {
namespace {

TEST(TextUtils, ParseAbbreviatesLargeCounts) {
  struct Case {
    int64_t num;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {-5, "-5"},
      {-2500000, "-2500000"},  // every negative count stays in digits
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {1000, "1.0K"},
      {1049, "1.0K"},
      {1050, "1.1K"},  // 1.05 as a float is just below the half; the count still rounds up
      {1250, "1.3K"},  // an exact half goes away from zero
      {1500, "1.5K"},
      {12345, "12.3K"},
      {999949, "999.9K"},
      {999999, "1000.0K"},  // the quotient rounds before the unit is chosen
      {1000000, "1.0M"},
      {2500000, "2.5M"},
      {999999999, "1000.0M"},  // already 10^9 in single precision
      {1000000000, "1.0B"},
      {999999999999, "1000.0B"},
      {1000000000000, "1.0T"},
      {123456789012345, "123.5T"},
      {std::numeric_limits<int64_t>::max() - 1, "9223372.0T"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextUtils::Parse(c.num), c.text) << c.num;
}

TEST(TextUtils, SecToTimeHasNoHoursAndKeepsTheSignOnEachPart) {
  struct Case {
    int32_t sec;
    const char* text;
  };
  const Case cases[] = {
      {0, "0:00"},     {5, "0:05"},
      {59, "0:59"},    {60, "1:00"},
      {61, "1:01"},    {600, "10:00"},
      {3600, "60:00"}, {-5, "0:-05"},
      {-65, "-1:-05"}, {std::numeric_limits<int32_t>::min(), "-35791394:-08"},
  };
  for (const auto& c : cases) EXPECT_EQ(SecToTime(c.sec), c.text) << c.sec;
}

}  // namespace
}  // namespace text_utils_test
}  // namespace stomp
