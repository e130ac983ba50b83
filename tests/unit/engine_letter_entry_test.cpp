// Letter entry: typed letters in capitals, Backspace, keys that are ignored.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "engine/letter_entry.h"
#include "tests/support/engine_fixture.h"

namespace enginetest {
namespace {

// Checks how typed characters change the board, mostly by starting a game with a known word,
// sending keys through the fixture and reading the shared GameState afterwards. Typed guesses
// begin in row 1, and the fifth letter moves play to the next row without Enter. Row gives all
// five cells of a row, so cells not yet filled show up as spaces in the expected strings.
std::u16string Row(int row) { return std::u16string(GameState.letters[row], 5); }

TEST_F(EngineTest, TypedLettersAreStoredInCapitalsAndBackspaceErasesTheLast) {
  StartGameWithWord(u"CRANE");
  ClearPaints();
  TypeKeys(u"abc");
  EXPECT_EQ(Row(1), u"ABC  ");
  EXPECT_EQ(GameState.cursorColumn, 3);
  EXPECT_EQ(Paints().size(), 3u) << "each letter repaints its cell at once";

  TypeKeys(u"\b");
  EXPECT_EQ(Row(1), u"AB   ");
  EXPECT_EQ(GameState.cursorColumn, 2);
  TypeKeys(u"D");
  EXPECT_EQ(Row(1), u"ABD  ");
  EXPECT_EQ(GameState.cursorColumn, 3);
  // Three letters stand in the row, so the fourth Backspace arrives at column 0 and must not take
  // the cursor below it.
  TypeKeys(u"\b\b\b\b");
  EXPECT_EQ(Row(1), u"     ");
  EXPECT_EQ(GameState.cursorColumn, 0);
}

TEST_F(EngineTest, KeysThatAreNoLettersChangeNothingWhilePlaying) {
  StartGameWithWord(u"CRANE");
  TypeKeys(u"QU");
  // Digits, punctuation, space, Enter, Escape, and letters beyond A to Z.
  TypeKeys(u"1- \r\x1b@[`{\u00e9\u00c9\u0416");
  // "@" and "[" border A to Z and "`" and "{" border a to z, so a range check off by one would add
  // a letter here.
  EXPECT_EQ(Row(1), u"QU   ");
  EXPECT_EQ(GameState.cursorColumn, 2);
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.currentRow, 1);
}

TEST_F(EngineTest, BackspaceNeverReachesIntoAJudgedRow) {
  StartGameWithWord(u"CRANE");
  TypeKeys(u"SLOTH");
  ASSERT_EQ(GameState.currentRow, 2);
  ASSERT_EQ(GameState.cursorColumn, 0);
  TypeKeys(u"\b");
  EXPECT_EQ(Row(1), u"SLOTH");
  EXPECT_EQ(GameState.cursorColumn, 0);
  EXPECT_EQ(GameState.currentRow, 2);
}

TEST_F(EngineTest, FifthLetterHasTheRowJudgedAtOnce) {
  StartGameWithWord(u"CRANE");
  TypeKeys(u"SLOTH");
  // S does not occur in CRANE, so its mark shows that the row was judged.
  EXPECT_EQ(GameState.marks[1][0], Absent);
  EXPECT_EQ(GameState.currentRow, 2);
  EXPECT_EQ(GameState.cursorColumn, 0);
}

TEST_F(EngineTest, OnlyEnterLeavesAResult) {
  StartGameWithWord(u"CRANE");
  TypeKeys(u"CRANE");
  ASSERT_EQ(GameState.phase, Result);
  const int column = GameState.cursorColumn;
  TypeKeys(u"ab\b1 ");
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_EQ(GameState.cursorColumn, column);
  EXPECT_EQ(Row(1), u"CRANE");
  EXPECT_EQ(GameState.gameNumber, 1);
  TypeKeys(u"\r");
  EXPECT_EQ(GameState.gameNumber, 2);
  EXPECT_EQ(GameState.phase, Playing);
}

TEST_F(EngineTest, KeysOutsideAGameChangeNothing) {
  for (GamePhase phase : {Idle, WordReady, HighScores}) {
    Run([&] {
      GameState.phase = phase;
      // An accepted "a" would land in this blank cell and move the cursor, so both are checked
      // below.
      GameState.currentRow = 1;
      GameState.cursorColumn = 0;
      GameState.letters[1][0] = u' ';
    });
    Run([this] {
      HandleCharKey(window_, u'a');
      HandleCharKey(window_, u'\r');
    });
    EXPECT_EQ(GameState.phase, phase);
    EXPECT_EQ(GameState.letters[1][0], u' ');
    EXPECT_EQ(GameState.cursorColumn, 0);
  }
}

}  // namespace
}  // namespace enginetest
