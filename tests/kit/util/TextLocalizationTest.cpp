#include <gtest/gtest.h>

#include "kit/util/TextUtils.h"
#include "platform/services/Localization.h"
#include "support/Fixture.h"

namespace stomp {
namespace text_localization_test {
namespace {

// The Turkish catalogue of the effects fixture: a comma for decimals and the dotted capital I.
class TextLocalization : public ::testing::Test {
 protected:
  void SetUp() override { Localization::SetLanguage("tr", test::Fixture::FixturesDir() + "/effects"); }
  void TearDown() override { Localization::Reset(); }
};

TEST_F(TextLocalization, LocTranslatesAndLeavesUnknownTermsAsTheyAre) {
  EXPECT_EQ(TextUtils::Loc("Level"), "seviye");
  EXPECT_EQ(TextUtils::Loc("Missing term"), "Missing term");
}

TEST_F(TextLocalization, LocUpperUsesTheCulturesCaseRules) {
  EXPECT_EQ(TextUtils::LocUpper("Level"), "SEV\xC4\xB0YE");  // dotted capital I
  EXPECT_EQ(TextUtils::LocUpper("Retry"), "TEKRAR DENE");
}

TEST_F(TextLocalization, ParseWritesTheCulturesDecimalSeparator) {
  EXPECT_EQ(TextUtils::Parse(1500), "1,5K");
  EXPECT_EQ(TextUtils::Parse(999), "999");
}

}  // namespace
}  // namespace text_localization_test
}  // namespace stomp
