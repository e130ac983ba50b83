// Row judging, scoring, lives and the end of a word, through typed rows and
// the real row clock.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "engine/judging.h"
#include "platform/core/system.h"
#include "store/settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/named_case.h"

namespace enginetest {
namespace {

std::vector<CellMark> RowMarks(int row) {
  return std::vector<CellMark>(GameState.marks[row], GameState.marks[row] + 5);
}

std::u16string RowLetters(int row) { return std::u16string(GameState.letters[row], 5); }

struct JudgeCase : testing_support::NamedCase {
  std::u16string word;
  std::u16string guess;
  std::vector<CellMark> marks;
  std::u16string clueRow;  // letters of row 0 after judging
};

class JudgingExampleTest : public EngineTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgingExampleTest, MarksEachLetterOnceAndBeginsTheNextRow) {
  const JudgeCase& c = GetParam();
  StartGameWithWord(c.word);
  TakeEffects();
  ClearPaints();
  TypeKeys(c.guess);

  EXPECT_EQ(RowMarks(1), c.marks);
  EXPECT_EQ(RowLetters(0), c.clueRow);
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.currentRow, 2);
  EXPECT_EQ(GameState.cursorColumn, 0);
  EXPECT_EQ(GameState.lives, 3);
  EXPECT_EQ(GameState.score, 0);

  // The next row is painted without the background, then its clock starts.
  const std::vector<std::string> effects = TakeEffects();
  EXPECT_TRUE(HasEffect(effects, "timer kill 100"));
  EXPECT_TRUE(HasEffect(effects, "timer set 100 1000"));
  ASSERT_FALSE(Paints().empty());
  EXPECT_EQ(Paints().back().quickRepaint, 1);
  EXPECT_EQ(Paints().back().currentRow, 2);
  EXPECT_EQ(GameState.quickRepaint, 0) << "that paint used the flag up";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, JudgingExampleTest,
    ::testing::Values(
        JudgeCase{
            "ApplePaper", u"APPLE", u"PAPER", {Present, Present, Exact, Present, Absent}, u"A P  "},
        // The first L finds both L places taken by the exact L's.
        JudgeCase{
            "HelloLolly", u"HELLO", u"LOLLY", {Absent, Present, Exact, Exact, Absent}, u"H LL "},
        JudgeCase{
            "CraneEerie", u"CRANE", u"EERIE", {Absent, Absent, Present, Absent, Exact}, u"C   E"},
        // The first E takes place 1 of the word, the last E place 3.
        JudgeCase{"LevelEagle",
                  u"LEVEL",
                  u"EAGLE",
                  {Present, Absent, Absent, Present, Present},
                  u"L    "},
        // Lower-case keys are judged as capitals.
        JudgeCase{
            "LowerCaseKeys", u"CRANE", u"crate", {Exact, Exact, Exact, Absent, Exact}, u"CRA E"}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

// Solved words score the seconds left on every row: judged rows with what
// they had left, rows not reached with the full limit.
struct ScoreStep {
  int waitSeconds;
  std::u16string typed;  // empty: let the row run out
};

struct ScoreCase : testing_support::NamedCase {
  int limit;
  std::vector<ScoreStep> steps;
  int livesAfter;
  int scoreAdded;
};

class ScoringTest : public EngineTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoringTest, SolvedWordAddsTheSecondsOfAllFiveRows) {
  const ScoreCase& c = GetParam();
  Run([&] { GameState.rowTimeLimit = c.limit; });
  StartGameWithWord(u"WORDS");
  Run([] { GameState.score = 1000; });
  TakeEffects();
  for (const ScoreStep& step : c.steps) {
    Driver().Advance(static_cast<DWORD>(step.waitSeconds) * 1000);
    TypeKeys(step.typed);
  }

  EXPECT_EQ(GameState.score, 1000 + c.scoreAdded);
  EXPECT_EQ(GameState.lives, c.livesAfter);
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_EQ(GameState.phaseAfterResult, Playing);
  EXPECT_EQ(GameState.currentRow, 6);
  EXPECT_EQ(std::u16string(GameState.bannerText), u"Correct! For next word, Hit Enter");
  EXPECT_EQ(GameState.bannerColor, CLR_GREEN);
  EXPECT_EQ(GameState.bannerShown, 1);
  EXPECT_EQ(RowMarks(0), std::vector<CellMark>(5, Exact));
  const std::vector<std::string> effects = TakeEffects();
  EXPECT_TRUE(HasEffect(effects, SoundEffect("chimes.wav")));
  std::string lastTimerEffect;
  for (const std::string& line : effects) {
    if (line.find("timer") != std::string::npos) lastTimerEffect = line;
  }
  EXPECT_EQ(lastTimerEffect, "timer kill 100") << "no clock after a solved word";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ScoringTest,
    ::testing::Values(
        // Row 1 solved with 12 of 20 seconds left: 12 + 4 x 20.
        ScoreCase{"FirstRow", 20, {{8, u"WORDS"}}, 3, 92},
        // Row 1 runs out (0), row 2 judged with 7 left, row 3 solved with 9
        // left, at 15 seconds a row: 0 + 7 + 9 + 15 + 15.
        ScoreCase{"ThirdRowAfterATimeOut", 15, {{15, u""}, {8, u"SWORD"}, {6, u"WORDS"}}, 2, 46}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

// Lives: a row that runs out costs one, a failed word costs one, and a row
// that runs out with one life left ends the game without being judged.
struct LifeCase : testing_support::NamedCase {
  int lives;
  int wrongRowsFirst;    // full rows typed wrong before the row that decides
  bool lastRowTimesOut;  // otherwise it is typed wrong too
  int livesAfter;
  GamePhase phase;
  std::u16string banner;  // empty: no banner, the game goes on
  COLORREF bannerColor;
  const char* sound;  // the word's sound; null: none of them
  GamePhase phaseAfterResult;
};

class LifeRuleTest : public EngineTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LifeRuleTest, LivesFollowTimeOutsAndFailedWords) {
  const LifeCase& c = GetParam();
  StartGameWithWord(u"CRANE");
  Run([&] { GameState.lives = c.lives; });
  for (int row = 0; row < c.wrongRowsFirst; ++row) {
    TypeKeys(u"SLOTH");
  }
  const int decidingRow = GameState.currentRow;
  TakeEffects();
  if (c.lastRowTimesOut) {
    TypeKeys(u"XR");
    Driver().Advance(20 * 1000);
  } else {
    TypeKeys(u"XRXXX");
  }

  EXPECT_EQ(GameState.lives, c.livesAfter);
  EXPECT_EQ(GameState.phase, c.phase);
  const std::vector<std::string> effects = TakeEffects();
  if (c.banner.empty()) {
    EXPECT_EQ(GameState.currentRow, decidingRow + 1);
    EXPECT_EQ(GameState.bannerShown, 0);
    EXPECT_TRUE(HasEffect(effects, "timer set 100 1000"));
  } else {
    EXPECT_EQ(std::u16string(GameState.bannerText), c.banner);
    EXPECT_EQ(GameState.bannerColor, c.bannerColor);
    EXPECT_EQ(GameState.bannerShown, 1);
    EXPECT_EQ(GameState.phaseAfterResult, c.phaseAfterResult);
    EXPECT_FALSE(HasEffect(effects, "timer set"));
    // The word is revealed; only the letters found stay green.
    EXPECT_EQ(RowLetters(0), u"CRANE");
  }
  if (c.sound != nullptr) {
    EXPECT_TRUE(HasEffect(effects, SoundEffect(c.sound))) << c.sound;
  } else {
    for (const char* sound : {"chimes.wav", "ow.wav", "fogblast.wav"}) {
      EXPECT_FALSE(HasEffect(effects, SoundEffect(sound))) << sound;
    }
  }

  if (c.livesAfter == 0 && c.lastRowTimesOut && c.lives == 1) {
    // Ended at once: the typed letters were never judged.
    EXPECT_EQ(RowLetters(decidingRow), u"XR   ");
    EXPECT_EQ(RowMarks(decidingRow), std::vector<CellMark>(5, Unjudged));
    EXPECT_EQ(RowMarks(0), (std::vector<CellMark>{Exact, Absent, Absent, Absent, Absent}));
  } else {
    // Judged as typed, spaces of a row that ran out included.
    EXPECT_EQ(GameState.marks[decidingRow][0], Absent);
    EXPECT_EQ(GameState.marks[decidingRow][1], Exact);
    EXPECT_EQ(GameState.marks[decidingRow][4], Absent);
    EXPECT_EQ(GameState.marks[0][1], Exact);
  }
}

const std::u16string kFailed = u"Sorry! - For next word, Hit Enter";
const std::u16string kGameOver = u"Sorry, Game Over Dude - Hit Enter";

INSTANTIATE_TEST_SUITE_P(
    Rules, LifeRuleTest,
    ::testing::Values(LifeCase{"RowRunsOut", 3, 0, true, 2, Playing, u"", 0, nullptr, Playing},
                      LifeCase{"FourthRowRunsOut", 3, 3, true, 2, Playing, u"", 0, nullptr,
                               Playing},
                      LifeCase{"LastRowRunsOutCostsTwo", 3, 4, true, 1, Result, kFailed, CLR_RED,
                               "ow.wav", Playing},
                      LifeCase{"LastRowRunsOutWithTwoLives", 2, 4, true, 0, Result, kGameOver,
                               CLR_WHITE, "fogblast.wav", Idle},
                      LifeCase{"RowRunsOutOnTheLastLife", 1, 1, true, 0, Result, kGameOver,
                               CLR_WHITE, "fogblast.wav", Idle},
                      LifeCase{"LastRowFailsWithTwoLives", 2, 4, false, 1, Result, kFailed, CLR_RED,
                               "ow.wav", Playing},
                      LifeCase{"LastRowFailsOnTheLastLife", 1, 4, false, 0, Result, kGameOver,
                               CLR_WHITE, "fogblast.wav", Idle}),
    [](const ::testing::TestParamInfo<LifeCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ResultRepaintRunsBeforeThePhaseChanges) {
  StartGameWithWord(u"CRANE");
  ClearPaints();
  TypeKeys(u"CRANE");
  ASSERT_FALSE(Paints().empty());
  EXPECT_EQ(Paints().back().phase, Playing);
  EXPECT_EQ(Paints().back().quickRepaint, 1);
  EXPECT_EQ(GameState.phase, Result);
}

TEST_F(EngineTest, WordSoundsAreSilentWithTheSwitchOff) {
  for (int soundOn : {0, 2}) {
    StartGameWithWord(u"CRANE");
    Run([&] { GameState.soundOn = soundOn; });
    TakeEffects();
    TypeKeys(u"CRANE");
    EXPECT_EQ(GameState.phase, Result);
    EXPECT_FALSE(HasEffect(TakeEffects(), "sound")) << "soundOn " << soundOn;
  }
}

// The high score of the level is compared only at game over.
struct HighScoreCase : testing_support::NamedCase {
  int level;
  int stored;
  int score;
  bool recorded;
};

class HighScoreTest : public EngineTest, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(HighScoreTest, GameOverRecordsOnlyABetterScore) {
  const HighScoreCase& c = GetParam();
  StartGameWithWord(u"CRANE");
  Run([&] {
    GameState.level = c.level;
    for (int& entry : GameState.highScores) entry = c.stored;
    GameState.score = c.score;
    GameState.lives = 1;
  });
  TakeEffects();
  Driver().Advance(20 * 1000);  // the row runs out on the last life

  std::vector<std::string> effects = TakeEffects();
  EXPECT_TRUE(HasEffect(effects, SoundEffect("fogblast.wav")));
  if (!c.recorded) {
    EXPECT_FALSE(HasEffect(effects, "box"));
    EXPECT_FALSE(HasEffect(effects, SoundEffect("clap.wav")));
    EXPECT_FALSE(HasEffect(effects, "write"));
    EXPECT_EQ(GameState.phase, Result);
    for (int entry : GameState.highScores) EXPECT_EQ(entry, c.stored);
    return;
  }

  // Applause and the box, with the phase still Playing and nothing written.
  EXPECT_TRUE(HasEffect(effects, SoundEffect("clap.wav")));
  EXPECT_TRUE(HasEffect(effects, "box \" High Score\" \"Congrats - new High Score!\" 0x0"));
  EXPECT_FALSE(HasEffect(effects, "write"));
  // As designed: the box comes before the phase moves on, so it is open
  // while the record says Playing with no life left and no row timer.
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.lives, 0);
  EXPECT_TRUE(platform::Sys().timers.empty()) << "no row timer runs behind the box";
  EXPECT_EQ(GameState.highScores[c.level - 1], c.score);
  ASSERT_TRUE(Driver().Press(u"OK"));

  effects = TakeEffects();
  EXPECT_TRUE(HasEffect(effects, FileEffect("write", "tirvo.ini", true)));
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_EQ(GameState.phaseAfterResult, Idle);
  for (int level = 1; level <= 4; ++level) {
    EXPECT_EQ(GameState.highScores[level - 1], level == c.level ? c.score : c.stored);
  }
  Run([&] {
    GameState.highScores[c.level - 1] = 0;
    LoadSettings();
  });
  EXPECT_EQ(GameState.highScores[c.level - 1], c.score) << "the file holds the new score";
}

INSTANTIATE_TEST_SUITE_P(Scores, HighScoreTest,
                         ::testing::Values(HighScoreCase{"Better", 2, 100, 101, true},
                                           HighScoreCase{"BetterAtExpert", 4, 0, 5, true},
                                           HighScoreCase{"Equal", 1, 100, 100, false},
                                           HighScoreCase{"Worse", 3, 100, 40, false},
                                           HighScoreCase{"NoSuchLevel", 7, 0, 500, false}),
                         [](const ::testing::TestParamInfo<HighScoreCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace enginetest
