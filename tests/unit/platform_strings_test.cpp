// The core's text helpers: UTF-8 and UTF-16 conversion, and reading the &
// marks of labels for buttons and menus.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/system.h"
#include "platform/core/ui/chrome.h"

namespace {

struct Conversion {
  const char* name;
  std::u16string wide;
  std::string utf8;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class ConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConversionTest, GoesBothWaysWithoutLoss) {
  const Conversion& c = GetParam();
  EXPECT_EQ(platform::ToUtf8(c.wide), c.utf8);
  EXPECT_EQ(platform::FromUtf8(c.utf8), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionTest,
    ::testing::Values(Conversion{"Ascii", u"Tirvo 7", "Tirvo 7"},
                      Conversion{"TwoBytes", u"caf\u00e9", "caf\xc3\xa9"},
                      Conversion{"ThreeBytes", u"\u8a9e\u20ac", "\xe8\xaa\x9e\xe2\x82\xac"},
                      // Beyond 16 bits: a surrogate pair in UTF-16, four bytes in UTF-8.
                      Conversion{"SurrogatePair", u"a\U0001F642b",
                                 "a\xf0\x9f\x99\x82"
                                 "b"},
                      Conversion{"PairAtTheEnd", u"\U0001D11E", "\xf0\x9d\x84\x9e"}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return info.param.name; });

TEST(ConversionTest, KeepsAPairAsOneCharacter) {
  const std::u16string wide = platform::FromUtf8("\xf0\x9f\x99\x82");
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0], 0xD83D);
  EXPECT_EQ(wide[1], 0xDE42);
}

struct Label {
  const char* name;
  std::u16string text;
  std::u16string plain;
  std::size_t letter;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const Label& c, std::ostream* os) { *os << c.name; }

class MnemonicTest : public ::testing::TestWithParam<Label> {};

TEST_P(MnemonicTest, ShowsTheTextAndFindsTheUnderlinedLetter) {
  const Label& c = GetParam();
  const platform::chrome::MnemonicLabel label = platform::chrome::ParseMnemonic(c.text);
  EXPECT_EQ(label.plain, c.plain);
  EXPECT_EQ(label.letter, c.letter);
  EXPECT_EQ(platform::chrome::WithoutMnemonic(c.text), c.plain);
}

constexpr std::size_t kNone = std::u16string::npos;

INSTANTIATE_TEST_SUITE_P(
    Labels, MnemonicTest,
    ::testing::Values(Label{"NoMark", u"Menu", u"Menu", kNone},
                      Label{"First", u"&Game", u"Game", 0},
                      Label{"Inside", u"High &Scores", u"High Scores", 5},
                      Label{"DoubledIsAnAmpersand", u"Salt && Pepper", u"Salt & Pepper", kNone},
                      Label{"DoubledThenMark", u"&&&x", u"&x", 1},
                      Label{"OnlyTheFirstMarkCounts", u"&a&b", u"ab", 0},
                      Label{"TrailingMarkIsDropped", u"End&", u"End", kNone}),
    [](const ::testing::TestParamInfo<Label>& info) { return info.param.name; });

}  // namespace
