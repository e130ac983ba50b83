// Scripted games and the history they leave: every way a game ends, the
// statistics worked out from the file, the result put on the clipboard, and
// the Statistics screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/include/window.h"
#include "shell/statistics.h"
#include "store/history.h"
#include "store/options.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using testing_support::ReadWholeFile;

// Drives whole games by keys, menu items, buttons and advances of the clock, then compares what
// the play left in the history file, on the clipboard and in the game's globals. Each test has its
// own GameSession, but GameState, Statistics and PlayerOptions are globals, read and at times set
// directly. The expected time stamps and seconds left follow from the Advance calls, so adding or
// moving one shifts them.
std::vector<std::string> HistoryLines(const GameSession& game) {
  return testing_support::ReadLines(game.home().GameFolder() + "/history.txt");
}

// Has the history read again, so the figures include what was just played. Levels count from 1 and
// the array from 0, hence the subtraction; the copy returned does not follow later reads.
LevelStatistics StatisticsOf(GameSession& game, int level) {
  game.driver().Call([] { ReadHistoryStatistics(); });
  return Statistics.levels[level - 1];
}

// A row is judged at its fifth letter, so no Return is needed between rows. The word must still
// have all five rows free.
void MissWord(GameSession& game) {
  for (int row = 1; row <= 5; ++row) {
    game.driver().Type(u"zzzzz");
  }
}

TEST(History, EveryWayAGameEndsIsKeptWithEachWord) {
  GameSession game;
  game.StartFromWelcome();
  // Game 1, ended by New: a row runs out, the word is found on row 2 with
  // 22 s left; a word missed; a word found at once.
  game.driver().Advance(25000);
  // Three seconds into row 2 leave 22 of its 25.
  game.driver().Advance(3000);
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  MissWord(game);
  game.driver().Key(VK_RETURN);
  // No Return follows, so no further word has begun and New leaves no unfinished one in the
  // history.
  game.driver().Type(u"apple");
  ASSERT_EQ(GameState.score, 97 + 125);
  game.driver().ChooseMenuItem(u"Game", u"New");
  // Game 2, aborted in the middle of its second word.
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  game.driver().Advance(4000);
  game.driver().Type(u"ap");
  game.driver().ChooseMenuItem(u"Game", u"Abort");
  game.driver().Press(u"Yes");
  // Game 3, its window closed during its second word.
  game.driver().ChooseMenuItem(u"Game", u"New");
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  game.driver().RequestClose();
  ASSERT_TRUE(game.driver().Finished());

  const std::vector<std::string> lines = HistoryLines(game);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "tirvo-history 1");
  // An entry reads as outcome, row, seconds left and rows timed out: f2.22.1 is found on row 2
  // with 22 s left after one time-out. The stamp is 25 + 3 seconds after the start.
  EXPECT_EQ(lines[1],
            "game 2026-12-17T10:00:28 level=1 score=222 end=new words=f2.22.1,m5.25.0,f1.25.0");
  // The u entry is the word under way at Abort, with 25 - 4 = 21 seconds left.
  EXPECT_EQ(lines[2], "game 2026-12-17T10:00:32 level=1 score=125 end=abort words=f1.25.0,u1.21.0");
  EXPECT_EQ(lines[3], "game 2026-12-17T10:00:32 level=1 score=125 end=close words=f1.25.0,u1.25.0");

  game.Restart();
  const LevelStatistics s = StatisticsOf(game, Novice);
  EXPECT_EQ(s.games, 3);
  EXPECT_EQ(s.words, 7);
  EXPECT_EQ(s.found, 4);
  EXPECT_EQ(s.missed, 3) << "a missed word and two left unfinished";
  EXPECT_EQ(s.timeOuts, 1);
  EXPECT_EQ(s.bestScore, 222);
  EXPECT_EQ(s.scoreTotal, 222 + 125 + 125);
  EXPECT_EQ(s.foundSecondsTotal, 22 + 25 + 25 + 25);
  // Outcomes in order are found, missed, found, then found, unfinished, then found, unfinished.
  // The third and fourth make the best streak of 2, and the last unfinished word sets the current
  // one to 0.
  EXPECT_EQ(s.currentStreak, 0);
  EXPECT_EQ(s.bestStreak, 2) << "the streak runs on from one game to the next";
  EXPECT_EQ(std::vector<int>(s.foundOnRow, s.foundOnRow + 5), (std::vector<int>{3, 1, 0, 0, 0}));
  EXPECT_EQ(s.endedBy[END_NEW], 1);
  EXPECT_EQ(s.endedBy[END_ABORT], 1);
  EXPECT_EQ(s.endedBy[END_CLOSE], 1);
  EXPECT_EQ(StatisticsOf(game, Player).games, 0);
}

TEST(History, AGameLostOnTimeKeepsItsStreaksAndTheLevelItWasPlayedAt) {
  const std::string settings = testing_support::SettingsOf(0, 0, 0, 0, Expert, 20, 1);
  GameSession game({"APPLE"}, &settings);
  game.StartFromWelcome();
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  // Three rows of the third word run out: no life is left.
  game.driver().Advance(30000);
  ASSERT_EQ(GameState.lives, 0);
  game.driver().Press(u"OK");  // the new high score
  LevelStatistics s = StatisticsOf(game, Expert);
  EXPECT_EQ(s.games, 1);
  EXPECT_EQ(s.endedBy[END_LIVES], 1);
  EXPECT_EQ(s.words, 3);
  EXPECT_EQ(s.found, 2);
  EXPECT_EQ(s.timeOuts, 3);
  EXPECT_EQ(s.currentStreak, 0) << "the last word was lost";
  EXPECT_EQ(s.bestStreak, 2) << "shown after a loss too";
  EXPECT_EQ(HistoryLines(game).back(),
            "game 2026-12-17T10:00:30 level=4 score=100 end=lives words=f1.10.0,f1.10.0,m3.0.3");

  // A game ended by Exit, then a word found: the streak starts again.
  game.driver().Key(VK_RETURN);
  game.driver().ChooseMenuItem(u"Game", u"New");
  game.driver().Type(u"apple");
  // The word is already solved and no next one started, so Exit does not break the streak.
  game.driver().ChooseMenuItem(u"Game", u"Exit");
  ASSERT_TRUE(game.driver().Finished());
  game.Restart();
  s = StatisticsOf(game, Expert);
  EXPECT_EQ(s.games, 2);
  EXPECT_EQ(s.endedBy[END_EXIT], 1);
  EXPECT_EQ(s.currentStreak, 1);
  EXPECT_EQ(s.bestStreak, 2);
  EXPECT_EQ(s.bestScore, 100);
}

bool SawClipboard(GameSession& game) {
  for (const std::string& effect : game.NewEffects()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (effect.rfind("clipboard ", 0) == 0) {
      return true;
    }
  }
  return false;
}

TEST(Share, CtrlCAfterTheGameCopiesItsResultWithoutALetter) {
  GameSession game;
  game.StartFromWelcome();
  game.driver().Advance(25000);
  game.driver().Advance(3000);
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  // The result is dropped on purpose: the call clears earlier effects, so the next check sees only
  // what Ctrl+C causes.
  game.NewEffects();
  game.driver().Key('C', true);
  EXPECT_FALSE(SawClipboard(game)) << "nothing to copy while a game runs";
  MissWord(game);
  game.driver().Key(VK_RETURN);
  // With the row lost to time and the first missed word, this second miss uses up the third life
  // and ends the game.
  MissWord(game);
  ASSERT_TRUE(game.driver().Press(u"OK"));  // the new high score
  ASSERT_EQ(GameState.phaseAfterResult, Idle);
  game.NewEffects();
  game.driver().Key('C', true);
  const std::u16string design =
      u"Tirvo \u00B7 Novice \u00B7 97 \u00B7 1/3 words\n"
      u"\U0001F7E5\U0001F7E9 row 2, 22 s left\n"
      u"\U0001F7E5\U0001F7E5\U0001F7E5\U0001F7E5\U0001F7E5 missed\n"
      u"\U0001F7E5\U0001F7E5\U0001F7E5\U0001F7E5\U0001F7E5 missed";
  EXPECT_EQ(game.driver().ClipboardText(), design);
  EXPECT_TRUE(game.Saw("clipboard " + platform::QuoteForTrace(design)));
  // The heading is cut off at the first line break, as its own capitals would fail the loop below.
  const std::u16string words = game.driver().ClipboardText().substr(design.find(u'\n'));
  for (char16_t c : words) {
    EXPECT_FALSE(c >= u'A' && c <= u'Z') << "a capital letter in the lines of the words";
  }

  // In Idle too; with high-contrast marks, and with words alone.
  game.driver().Key(VK_RETURN);
  ASSERT_EQ(GameState.phase, Idle);
  PlayerOptions.on[OPTION_HIGH_CONTRAST] = 1;
  game.driver().Key('C', true);
  EXPECT_EQ(game.driver().ClipboardText().rfind(
                u"Tirvo \u00B7 Novice \u00B7 97 \u00B7 1/3 words\n\u2B1B\U0001F7E6 row 2", 0),
            0u)
      << platform::ToUtf8(game.driver().ClipboardText());
  // High contrast is still on here, so this also shows that words alone take precedence over the
  // marks.
  shareTextOnly = true;
  game.driver().Key('C', true);
  shareTextOnly = false;
  // Both globals are put back so that later tests start from the usual settings; the text compared
  // next is already on the clipboard.
  PlayerOptions.on[OPTION_HIGH_CONTRAST] = 0;
  EXPECT_EQ(game.driver().ClipboardText(),
            u"Tirvo \u00B7 Novice \u00B7 97 \u00B7 1/3 words\n"
            u"Word 1: row 2, 22 s left\n"
            u"Word 2: missed\n"
            u"Word 3: missed");
}

TEST(StatisticsScreen, OpensOnTheLevelCopiesAndResetsOnlyAfterAsking) {
  GameSession game;
  game.StartFromWelcome();
  game.driver().Type(u"apple");
  // Puts one finished game in the history and leaves a second one running behind the screen.
  game.driver().ChooseMenuItem(u"Game", u"New");
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Statistics..."));
  EXPECT_TRUE(game.Saw("dialog 108"));
  ASSERT_TRUE(game.driver().Press(u"Copy result"));
  // The result is that of the finished game, not the running one, and a single word takes the
  // singular.
  EXPECT_EQ(game.driver().ClipboardText(),
            u"Tirvo \u00B7 Novice \u00B7 125 \u00B7 1/1 word\n\U0001F7E9 row 1, 25 s left");
  // Reset asks; No keeps the figures, Yes starts them afresh.
  ASSERT_TRUE(game.driver().Press(u"Reset statistics"));
  ASSERT_TRUE(game.driver().Press(u"No"));
  EXPECT_EQ(Statistics.levels[Novice - 1].games, 1);
  ASSERT_TRUE(game.driver().Press(u"Reset statistics"));
  ASSERT_TRUE(game.driver().Press(u"Yes"));
  EXPECT_EQ(Statistics.levels[Novice - 1].games, 0);
  ASSERT_TRUE(game.driver().Press(u"ok"));
  EXPECT_EQ(GameState.phase, Playing) << "the row goes on";
  const std::vector<std::string> lines = HistoryLines(game);
  // The heading, the finished game and the reset. Resetting appends a line and counting starts
  // after it, so the count is 0 though the game's line remains.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 6), "reset ");
  EXPECT_EQ(lines[1].substr(0, 5), "game ") << "the games stay in the file";
}

}  // namespace
