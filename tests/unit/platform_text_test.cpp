// Formatting, case and widening of wide text, and the random source.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/include/text.h"

namespace {

struct FormatCase {
  const char16_t* format;
  int number;
  const char16_t* expected;
};

TEST(TextTest, FormatsNumbersRightAlignedInTheirWidth) {
  // A width is a minimum: 7 in %3d gets two spaces, while 1234 is written whole. The last row
  // spells the smallest int as a subtraction because 2147483648 does not fit an int.
  const FormatCase cases[] = {
      {u" Score: %3d ", 7, u" Score:   7 "},
      {u" Score: %3d ", 1234, u" Score: 1234 "},
      {u" Time: %2d ", 5, u" Time:  5 "},
      {u" Time: %2d ", 0, u" Time:  0 "},
      {u"%d", -42, u"-42"},
      {u"%d", 0, u"0"},
      {u"%03d", 7, u"007"},
      {u"%-3d|", 7, u"7  |"},
      {u"100%%", 0, u"100%"},
      {u"%d", -2147483647 - 1, u"-2147483648"},
  };
  for (const FormatCase& c : cases) {
    WCHAR buffer[64];
    const int length = wsprintfW(buffer, c.format, c.number);
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.expected));
    // The returned length leaves out the closing zero.
    EXPECT_EQ(length, static_cast<int>(std::u16string(c.expected).size()));
  }
}

TEST(TextTest, FormatsCharactersAndStrings) {
  WCHAR buffer[64];
  wsprintfW(buffer, u" Game: %d   Lives: %d ", 3, 2);
  EXPECT_EQ(std::u16string(buffer), u" Game: 3   Lives: 2 ");
  wsprintfW(buffer, u"%c", u'Q');
  EXPECT_EQ(std::u16string(buffer), u"Q");
  wsprintfW(buffer, u"[%s]", u"abc");
  EXPECT_EQ(std::u16string(buffer), u"[abc]");
}

TEST(TextTest, NeverWritesPastItsLimit) {
  // Larger than the 1500 characters asked for, so an overrun would stay inside the buffer and show
  // as a nonzero character at index 1023.
  static WCHAR buffer[2048];
  const int length = wsprintfW(buffer, u"%1500d", 1);
  EXPECT_EQ(length, 1023);
  EXPECT_EQ(buffer[1023], 0);
}

TEST(TextTest, UpperCasesLettersOnly) {
  EXPECT_EQ(towupper(u'a'), u'A');
  EXPECT_EQ(towupper(u'z'), u'Z');
  EXPECT_EQ(towupper(u'Q'), u'Q');
  EXPECT_EQ(towupper(u'1'), u'1');
  EXPECT_EQ(towupper(u'-'), u'-');
}

TEST(TextTest, WidensBytesOneToOneAndStopsAtAZeroByte) {
  WCHAR wide[8] = {};
  const char bytes[] = {'A', 'B', 0, 'C', '\xE9'};
  // The limit is 5, but the zero at index 2 ends the conversion; it is not counted in the result.
  EXPECT_EQ(mbstowcs(wide, bytes, 5), 2u);
  EXPECT_EQ(wide[0], u'A');
  EXPECT_EQ(wide[1], u'B');
  EXPECT_EQ(wide[2], 0);
  const char high[] = {'\xE9', 'x'};
  EXPECT_EQ(mbstowcs(wide, high, 2), 2u);
  // The byte must widen to 0x00E9; sign extension from a signed char would give 0xFFE9.
  EXPECT_EQ(wide[0], 0xE9);
}

TEST(TextTest, RandomNumbersCoverTheirWholeRangeAndRepeatForASeed) {
  SeedRandom(1234);
  std::set<int> values;
  int first[5];
  // About 12 draws for each of the 32768 values expected below; the fixed seed makes every run
  // draw the same numbers.
  for (int i = 0; i < 400000; ++i) {
    const int r = RandomNumber();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, RANDOM_MAX);
    values.insert(r);
    if (i < 5) {
      first[i] = r;
    }
  }
  EXPECT_EQ(values.size(), 32768u);
  // Seeding again must restart the sequence, although 400000 numbers have been drawn since.
  SeedRandom(1234);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(RandomNumber(), first[i]);
  }
}

}  // namespace
