// The summary of a judged row, as a player who listens hears it.
#include <gtest/gtest.h>

#include <string>

#include "engine/announcements.h"
#include "engine/game_state.h"
#include "platform/core/backend.h"
#include "tests/support/named_case.h"

namespace {

struct SummaryCase : testing_support::NamedCase {
  std::u16string guess;  // blanks where nothing was typed
  std::string marks;     // E exact, P present, A absent
  std::string said;
};

class RowSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(RowSummaryTest, SaysTheLettersThenEachMarkInTurn) {
  const SummaryCase& c = GetParam();
  GameState = GameRecord{};
  GameState.wordLength = 5;
  const int row = 2;
  for (int column = 0; column < 5; ++column) {
    GameState.letters[row][column] = c.guess[static_cast<std::size_t>(column)];
    const char mark = c.marks[static_cast<std::size_t>(column)];
    GameState.marks[row][column] = mark == 'E' ? Exact : mark == 'P' ? Present : Absent;
  }
  WCHAR text[256];
  RowSummary(row, text, 256);
  EXPECT_EQ(platform::ToUtf8(text), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowSummaryTest,
    ::testing::Values(
        SummaryCase{"Mixed", u"SLATE", "EPAAA",
                    "Row 2: S L A T E. S right. L elsewhere. A, T, E not in the word."},
        SummaryCase{"AllAbsent", u"BUMPY", "AAAAA",
                    "Row 2: B U M P Y. B, U, M, P, Y not in the word."},
        // A letter not in the word is named once, however often it was typed.
        SummaryCase{"RepeatedAbsent", u"DUMMY", "EAAAA",
                    "Row 2: D U M M Y. D right. U, M, Y not in the word."},
        // A letter the word has fewer times than typed: right or elsewhere
        // where it counts, then "no more" of it, never "not in the word".
        SummaryCase{"RepeatedLetter", u"EERIE", "EAAPA",
                    "Row 2: E E R I E. E right. I elsewhere. R not in the word. No more E."},
        SummaryCase{"RepeatedFoundElsewhere", u"WIDOW", "EEAAA",
                    "Row 2: W I D O W. W, I right. D, O not in the word. No more W."},
        // A row that ran out of time: only what was typed is said.
        SummaryCase{"CutShort", u"CR   ", "EPAAA", "Row 2: C R. C right. R elsewhere."},
        SummaryCase{"NothingTyped", u"     ", "AAAAA", "Row 2: nothing typed."},
        SummaryCase{"AllRight", u"CRANE", "EEEEE", "Row 2: C R A N E. C, R, A, N, E right."}),
    [](const auto& info) { return std::string(info.param.name); });

// A summary that does not fit is cut, never overrun.
TEST(RowSummary, StaysWithinTheBuffer) {
  GameState = GameRecord{};
  GameState.wordLength = 5;
  for (int column = 0; column < 5; ++column) {
    GameState.letters[1][column] = u'A' + column;
    GameState.marks[1][column] = Present;
  }
  WCHAR text[12];
  for (WCHAR& c : text) {
    c = u'#';
  }
  RowSummary(1, text, 11);
  EXPECT_EQ(std::u16string(text), u"Row 1: A B");
  EXPECT_EQ(text[11], u'#') << "nothing is written past the size given";
}

}  // namespace
