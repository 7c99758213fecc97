// The decimal separator read from the user's locale, under both separators and from a locale
// that cannot be read.
#include "dialog/decimal_separator.h"

#include <gtest/gtest.h>

#include "engine/error_handling.h"
#include "platform/runtime/locale_info.h"
#include "platform/runtime/vb.h"
#include "tests/support/fake_chart_dialog.h"

namespace {

using namespace platform;

class DecimalSeparatorTest : public ::testing::Test {
 protected:
  // The services member is constructed before this body and destroyed after the destructor's, so
  // both releases run under the scripted services, and no call stack window carries over between
  // tests.
  DecimalSeparatorTest() { ErrorHandling::ReleaseCallStackWindow(); }
  ~DecimalSeparatorTest() override { ErrorHandling::ReleaseCallStackWindow(); }
  ScopedScriptedServices services;
};

TEST_F(DecimalSeparatorTest, FollowsTheLocaleAndNamesTheOtherSeparator) {
  struct Case {
    char locale;
    const char* separator;
    const char* other;
  };
  for (const Case& c : {Case{'.', ".", ","}, Case{',', ",", "."}}) {
    SCOPED_TRACE(c.separator);
    // Lives for one pass of the loop, so the comma case starts after the point case's override has
    // ended.
    ScopedDecimalSeparator locale(c.locale);
    const std::string separator = DecimalSeparator::GetDecimalSeparator();
    EXPECT_EQ(separator, c.separator);
    EXPECT_EQ(DecimalSeparator::NotDecSeparator(separator), c.other);
    EXPECT_EQ(DecimalSeparator::GetUserLocaleInfo(LOCALE_SDECIMAL), c.separator);
  }
  EXPECT_TRUE(testing_support::ShownReports(*services).empty());
}

TEST_F(DecimalSeparatorTest, UnreadableLocaleGivesAPointAndIsReportedOnce) {
  // With a comma set, the point expected below can only come from the fallback, not from the
  // locale.
  ScopedDecimalSeparator locale(',');
  ScopedUnreadableLocale unreadable(ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DecimalSeparator::GetDecimalSeparator(), ".");
  // 14 is LOCALE_SDECIMAL and 87 is ERROR_INVALID_PARAMETER, the error forced above.
  EXPECT_TRUE(testing_support::ShowedOneReport(*services, 4, "GetLocaleInfo - 14 Line : 1", "87"));
}

TEST_F(DecimalSeparatorTest, ItemTheLocaleDoesNotKnowReadsEmpty) {
  // No failure is forced here: the unknown item itself makes the read fail, giving an empty string
  // instead of the point that GetDecimalSeparator falls back to.
  EXPECT_EQ(DecimalSeparator::GetUserLocaleInfo(9999), "");
  EXPECT_TRUE(
      testing_support::ShowedOneReport(*services, 4, "GetLocaleInfo - 9999 Line : 1", "1004"));
}

}  // namespace
