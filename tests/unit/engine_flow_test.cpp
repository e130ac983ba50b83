// The flow of a game: a new game from any phase, and Enter from a result to
// the next word (with a bonus life every fifth word) or to the title screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/colors.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/named_case.h"

namespace enginetest {
namespace {

TEST_F(EngineTest, ProgramStartValues) {
  // The record is wiped and one word marked as used first, so the values checked below must come
  // from SetProgramStartValues.
  Run([] {
    GameState = GameRecord{};
    GameState.usedWords[17] = 1;
    SetProgramStartValues();
  });
  EXPECT_EQ(GameState.phase, Boot);
  EXPECT_EQ(GameState.wordLength, 5);
  EXPECT_EQ(GameState.rowCount, 6);
  EXPECT_EQ(GameState.rowTimeLimit, 20);
  EXPECT_EQ(GameState.soundOn, 1);
  EXPECT_EQ(GameState.level, 0);
  EXPECT_EQ(GameState.usedWords[17], 0);
}

TEST_F(EngineTest, NewGameInTheMiddleOfARowStartsAfresh) {
  // A limit other than the starting 20 shows that a new game keeps the chosen row time.
  Run([] { GameState.rowTimeLimit = 15; });
  StartGameWithWord(u"CRANE");
  TypeKeys(u"SLOTH");
  // SLOTH fills and ends row 1, so these two letters leave the game in row 2 with the cursor away
  // from column 0.
  TypeKeys(u"AB");
  Driver().Advance(3000);
  // Each value differs from what a new game should hold, so a field that is not reset shows up.
  Run([] {
    GameState.score = 55;
    GameState.lives = 2;
    GameState.gameNumber = 7;
    GameState.bannerShown = 1;
  });
  TakeEffects();
  ClearPaints();

  // StartNewGame alone leaves the phase at WordReady. The repaint is what takes it on to Playing,
  // which is why the recorded paint says WordReady and the record afterwards says Playing.
  Run([this] {
    StartNewGame(window_);
    FullRepaint(window_);
  });
  std::vector<std::string> effects = TakeEffects();
  ASSERT_GE(effects.size(), 2u);
  EXPECT_EQ(effects.front(), "timer kill 100") << "the old row's clock stops first";
  EXPECT_TRUE(HasEffect(effects, "timer set 100 1000"));
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.gameNumber, 1);
  EXPECT_EQ(GameState.lives, 3);
  EXPECT_EQ(GameState.score, 0);
  EXPECT_EQ(GameState.currentRow, 1);
  EXPECT_EQ(GameState.cursorColumn, 0);
  EXPECT_EQ(GameState.bannerShown, 0);
  EXPECT_EQ(GameState.rowSeconds[1], 15);
  ASSERT_EQ(Paints().size(), 1u);
  EXPECT_EQ(Paints()[0].phase, WordReady);
  EXPECT_EQ(Paints()[0].quickRepaint, 0) << "a new game is drawn on the background";

  // The fresh row gets a full second before its first tick.
  Driver().Advance(999);
  // At 999 milliseconds nothing may have been counted; the one that completes the second takes 15
  // to 14.
  EXPECT_EQ(GameState.rowSeconds[1], 15);
  Driver().Advance(1);
  EXPECT_EQ(GameState.rowSeconds[1], 14);
}

TEST_F(EngineTest, NewGameAtBootStopsNoTimer) {
  Run([this] {
    GameState.wordCount = 1;
    StartNewGame(window_);
  });
  // There is no repaint here, so no row clock is started either, and any timer effect at all would
  // be wrong.
  EXPECT_FALSE(HasEffect(TakeEffects(), "timer"));
  EXPECT_EQ(GameState.phase, WordReady);
}

// Enter in a result leads on to the next word; every fifth word of a game
// brings a life back, with its own banner and the ding.
struct NextWordCase : testing_support::NamedCase {
  // This is the number of the word just finished. The bonus goes by the next one: 4 leads to word
  // 5 and earns a life, 5 leads to word 6 and does not.
  int gameNumber;
  int soundOn;
  bool bonus;
};

class NextWordTest : public EngineTest, public ::testing::WithParamInterface<NextWordCase> {};

TEST_P(NextWordTest, EnterLeadsToTheNextWord) {
  const NextWordCase& c = GetParam();
  StartGameWithWord(u"CRANE");
  TypeKeys(u"CRANE");
  ASSERT_EQ(GameState.phase, Result);
  // These are set after the word is solved, so that solving it cannot disturb them. Two lives
  // leave room to see the bonus bring them to three.
  Run([&] {
    GameState.gameNumber = c.gameNumber;
    GameState.lives = 2;
    GameState.soundOn = c.soundOn;
    GameState.usedWords[1] = 0;
  });
  TakeEffects();
  ClearPaints();
  TypeKeys(u"\r");

  EXPECT_EQ(GameState.gameNumber, c.gameNumber + 1);
  EXPECT_EQ(GameState.lives, c.bonus ? 3 : 2);
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.currentRow, 1);
  EXPECT_EQ(GameState.cursorColumn, 0);
  EXPECT_EQ(GameState.letters[1][0], u' ');
  // Solving the word had marked the whole clue row Exact, so Unjudged here proves the board was
  // cleared.
  EXPECT_EQ(GameState.marks[0][1], Unjudged);
  EXPECT_EQ(GameState.bannerShown, c.bonus ? 1 : 0);
  if (c.bonus) {
    EXPECT_EQ(std::u16string(GameState.bannerText), u"Congrats - You earned a Life");
    EXPECT_EQ(GameState.bannerColor, CLR_WHITE);
  }
  const std::vector<std::string> effects = TakeEffects();
  // The sound switch silences only the ding; word fifteen still brings its life and banner with
  // sound off.
  EXPECT_EQ(HasEffect(effects, SoundEffect("ding.wav")), c.bonus && c.soundOn == 1);
  EXPECT_TRUE(HasEffect(effects, "timer set 100 1000"));
  ASSERT_EQ(Paints().size(), 1u) << "one full repaint draws the new board";
  EXPECT_EQ(Paints()[0].phase, WordReady);
}

INSTANTIATE_TEST_SUITE_P(Words, NextWordTest,
                         ::testing::Values(NextWordCase{"ToWordTwo", 1, 1, false},
                                           NextWordCase{"ToWordFive", 4, 1, true},
                                           NextWordCase{"ToWordSix", 5, 1, false},
                                           NextWordCase{"ToWordTen", 9, 1, true},
                                           NextWordCase{"ToWordFifteenSilently", 14, 0, true}),
                         [](const ::testing::TestParamInfo<NextWordCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // list and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST_F(EngineTest, BonusLifeComesAfterAFailedWordToo) {
  StartGameWithWord(u"CRANE");
  Run([] { GameState.gameNumber = 4; });
  // Five wrong rows fail the word and cost one life, 3 to 2. Enter then leads from word 4 to word
  // 5, whose bonus makes it 3 again.
  for (int row = 0; row < 5; ++row) TypeKeys(u"SLOTH");
  ASSERT_EQ(GameState.phase, Result);
  ASSERT_EQ(GameState.lives, 2);
  TypeKeys(u"\r");
  EXPECT_EQ(GameState.gameNumber, 5);
  EXPECT_EQ(GameState.lives, 3);
}

TEST_F(EngineTest, EnterAfterGameOverLeadsToTheTitleScreen) {
  StartGameWithWord(u"CRANE");
  // With one life left the failed word ends the game, and phaseAfterResult becomes Idle, which is
  // where Enter then leads.
  Run([] { GameState.lives = 1; });
  for (int row = 0; row < 5; ++row) TypeKeys(u"SLOTH");
  ASSERT_EQ(GameState.phase, Result);
  ASSERT_EQ(GameState.phaseAfterResult, Idle);
  TakeEffects();
  ClearPaints();

  TypeKeys(u"\r");
  EXPECT_EQ(GameState.phase, Idle);
  EXPECT_EQ(GameState.bannerShown, 0);
  EXPECT_EQ(GameState.gameNumber, 1) << "no next word";
  EXPECT_EQ(std::u16string(GameState.letters[5], 5), u"SLOTH") << "the board stays in the record";
  ASSERT_EQ(Paints().size(), 1u);
  EXPECT_EQ(Paints()[0].phase, Idle);
  // Only starting a timer is ruled out; stopping one would be accepted.
  EXPECT_FALSE(HasEffect(TakeEffects(), "timer set"));
}

}  // namespace
}  // namespace enginetest
