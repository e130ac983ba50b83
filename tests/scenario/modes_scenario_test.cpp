// The ways to play: the day's run (its words, one counted run a day, its
// streaks), the rules that refuse a row, the relaxed clock, and the options
// that choose them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/accepted_words.h"
#include "engine/daily_words.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "platform/include/window.h"
#include "store/history.h"
#include "store/options.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using testing_support::ReadWholeFile;

// Reads the file afresh on each call, so a test sees what the game has written up to that moment.
// In a new home the first line is the file's header, so the entries begin at index 1.
std::vector<std::string> HistoryLines(const GameSession& game) {
  return testing_support::ReadLines(game.home().GameFolder() + "/history.txt");
}

// Narrows the game's 16-bit letters to a plain string. It stops at a zero or after five letters,
// so an array without a terminator is not overrun, and a half-filled word comes back short. The
// cast keeps only plain letters such as A to Z intact.
std::string Word(const WCHAR* letters) {
  std::string word;
  for (int i = 0; i < 5 && letters[i] != 0; ++i) {
    word += static_cast<char>(letters[i]);
  }
  return word;
}

// Widens each char by itself, which is right for ASCII only; that is enough for the words and the
// digits passed here.
std::u16string Typed(const std::string& word) { return std::u16string(word.begin(), word.end()); }

// The hour defaults to noon, far from midnight on both sides, so a test that lets some seconds
// pass stays on the day it set. A test about midnight gives the time itself.
void SetDay(GameSession& game, int year, int month, int day, int hour = 12, int minute = 0,
            int second = 0) {
  game.driver().SetLocalTime(platform::LocalDateTime{year, month, day, 0, hour, minute, second});
}

// Switches an option of More Options over, as a player ticks its box.
void Tick(GameSession& game, const char16_t* label) {
  // Pressing the box turns the option round, so a second call with the same label switches it off
  // again. An ASSERT that fails here leaves only this helper; the test that called it runs on.
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  ASSERT_TRUE(game.driver().Press(label));
  ASSERT_TRUE(game.driver().Press(u"ok"));
}

void StartDaily(GameSession& game) {
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Daily Run"));
}

// Ends the game through its menu and answers the question that follows. The game is then written
// to the history with the words played so far, which the tests below read back.
void AbortGame(GameSession& game) {
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  ASSERT_TRUE(game.driver().Press(u"Yes"));
}

// Statistics is one shared object that each read of the history fills anew. The daily part is
// returned by value, so a test can keep it while later calls read the history again.
DailyStatistics DailyOf(GameSession& game) {
  game.driver().Call([] { ReadHistoryStatistics(); });
  return Statistics.daily;
}

// The date is a parameter and the clock is not consulted, so a test can ask how the streak stands
// on several days without moving the game to them. The result leaves the lambda through a
// reference, which relies on Call having run it before it returns.
int StreakOn(GameSession& game, const GameDate& today) {
  int streak = 0;
  game.driver().Call([&] {
    ReadHistoryStatistics();
    streak = DailyCurrentStreak(Statistics.daily, today);
  });
  return streak;
}

// The day's words for three dates: the first five words of each run, found
// one after the other, from the shipped list. Every build of the game draws
// these (the browser's too: the same code).
TEST(DailyRun, TheWordsOfThreeDatesAreTheGoldenOnes) {
  struct Day {
    GameDate date;
    std::vector<std::string> words;
  };
  // An ordinary day, a first of January and a leap day. A change to the shipped list or to the way
  // a date orders it shows up here as different words.
  const Day days[] = {
      {{2026, 12, 17}, {"SHARE", "TRUCK", "USAGE", "FROZE", "VODKA"}},
      {{2027, 1, 1}, {"CHAIR", "EQUIP", "SWELL", "ALONG", "ALONE"}},
      {{2028, 2, 29}, {"ERODE", "GAMUT", "LUCKY", "TRUMP", "DOILY"}},
  };
  for (const Day& day : days) {
    // A new session for each date has a history of its own, so each run is the first of its day
    // and the dates cannot affect one another.
    GameSession game;  // the player's own list plays no part
    game.driver().Press(u"No");
    SetDay(game, day.date.year, day.date.month, day.date.day);
    StartDaily(game);
    std::vector<std::string> drawn;
    for (int i = 0; i < 5; ++i) {
      // The word is noted before it is typed, because it is both the answer to give and the value
      // to compare at the end. The fifth letter submits the row without Enter; Enter then leaves
      // the result for the next word.
      drawn.push_back(Word(GameState.secretWord));
      game.driver().Type(Typed(drawn.back()));
      ASSERT_EQ(GameState.phase, Result);
      game.driver().Key(VK_RETURN);
    }
    EXPECT_EQ(drawn, day.words) << day.date.year << "-" << day.date.month << "-" << day.date.day;
  }
}

TEST(DailyRun, IsPlayedAtPlayerAndNamesItsDayInTheTitleAndTheTrace) {
  // The stored level is Expert on purpose. Its rows last 10 seconds and Player's last 20, so the
  // limits checked below show which level is in force.
  const std::string settings = testing_support::SettingsOf(0, 0, 0, 0, Expert, 20, 1);
  GameSession game({"APPLE"}, &settings);
  game.driver().Press(u"No");
  game.NewEffects();
  StartDaily(game);
  EXPECT_TRUE(game.Saw("debug \"Tirvo: a game starts with: daily 2026-12-17\""));
  EXPECT_EQ(GameState.rowTimeLimit, 20);
  EXPECT_EQ(GameState.rowSeconds[1], 20);
  WCHAR title[64];
  GetWindowTextW(game.MainWindow(), title, 64);
  EXPECT_EQ(std::u16string(title), u"Tirvo daily 2026-12-17");
  AbortGame(game);
  // The next game is the settings' own again.
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  // Back from 20 to 10 seconds: the run's level held for that run alone, and New takes the level
  // from the settings again.
  EXPECT_EQ(GameState.rowTimeLimit, 10);
  GetWindowTextW(game.MainWindow(), title, 64);
  EXPECT_EQ(std::u16string(title), u"Tirvo");
  EXPECT_EQ(GameState.level, Expert) << "tirvo.ini's level is never changed by the day's run";
}

TEST(DailyRun, ASecondRunTheSameDayIsPracticeAndCountsNowhere) {
  GameSession game;
  game.driver().Press(u"No");
  StartDaily(game);
  // Kept to compare with the practice run, which must draw the same word for the same date.
  const std::string first = Word(GameState.secretWord);
  game.driver().Type(Typed(first));
  // Read before the abort, while it is still the counted run's score; the practice run replaces it
  // in GameState.
  const int score = GameState.score;
  AbortGame(game);
  StartDaily(game);
  EXPECT_TRUE(ModeOn(MODE_PRACTICE));
  EXPECT_EQ(Word(GameState.secretWord), first) << "the same words again, for practice";
  WCHAR title[64];
  GetWindowTextW(game.MainWindow(), title, 64);
  EXPECT_EQ(std::u16string(title), u"Daily 2026-12-17 practice");
  game.driver().Type(Typed(first));
  AbortGame(game);

  const std::vector<std::string> lines = HistoryLines(game);
  // The header, the start of the counted run, its end and the end of the practice run. Practice
  // adds no started line, since it uses up no day.
  ASSERT_EQ(lines.size(), 4u);
  // The start is written when the run begins, not when it ends, and that is what makes the day
  // used even if no game line ever follows. The time is that of a session whose clock has not been
  // moved.
  EXPECT_EQ(lines[1], "started 2026-12-17T10:00:00 mode=daily day=2026-12-17")
      << "the day is used at once";
  EXPECT_NE(lines[2].find(" mode=daily day=2026-12-17 "), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(" mode=daily,practice day=2026-12-17 "), std::string::npos) << lines[3];
  const DailyStatistics daily = DailyOf(game);
  EXPECT_EQ(daily.daysPlayed, 1);
  EXPECT_EQ(daily.bestScore, score);
  // Levels count from 1 and the array from 0, hence the minus one. The run was played at Player,
  // yet it must not be added to that level's games.
  EXPECT_EQ(Statistics.levels[Player - 1].games, 0) << "the day's runs have a page of their own";

  // Nor does closing the game and coming back give the day again.
  game.Restart();
  game.driver().Press(u"No");
  StartDaily(game);
  EXPECT_TRUE(ModeOn(MODE_PRACTICE));
}

// No game line is written when a run is killed, so the day can be known as used only from its
// started line. The statistics count it in the same way: one day played and a streak of one.
TEST(DailyRun, ARunCutShortByAKillStillUsesItsDay) {
  GameSession game;
  game.driver().Press(u"No");
  StartDaily(game);
  ASSERT_FALSE(ModeOn(MODE_PRACTICE));
  // Two letters leave the row unfinished, so nothing has been judged when the program goes down.
  game.driver().Type(u"sh");
  // The program is killed in the middle of the run (as a page reloaded).
  game.Restart();
  game.driver().Press(u"No");
  StartDaily(game);
  EXPECT_TRUE(ModeOn(MODE_PRACTICE));
  EXPECT_EQ(DailyOf(game).daysPlayed, 1);
  EXPECT_EQ(StreakOn(game, {2026, 12, 17}), 1);
}

TEST(DailyRun, StreaksCountAcrossAMonthAndAYearAndSurviveAClockSetBack) {
  GameSession game;
  game.driver().Press(u"No");
  // Two groups of three days in a row, with a gap from 2 to 30 December between them. The first
  // group crosses the end of a month and the second the end of a year. The dates must rise,
  // because a day before the last one used is given as practice only.
  const GameDate days[] = {{2026, 11, 29}, {2026, 11, 30}, {2026, 12, 1},
                           {2026, 12, 31}, {2027, 1, 1},   {2027, 1, 2}};
  for (const GameDate& day : days) {
    SetDay(game, day.year, day.month, day.day);
    StartDaily(game);
    ASSERT_FALSE(ModeOn(MODE_PRACTICE)) << day.month << "-" << day.day;
    // Aborted with no word found: a day counts towards the streak for having been started,
    // whatever the score.
    AbortGame(game);
  }
  DailyStatistics daily = DailyOf(game);
  EXPECT_EQ(daily.daysPlayed, 6);
  EXPECT_EQ(DailyBestStreak(daily), 3) << "29 Nov to 1 Dec, and 31 Dec to 2 Jan";
  EXPECT_EQ(StreakOn(game, {2027, 1, 2}), 3) << "on the day itself";
  // The last day played is the day before, so the streak still stands. On the 4th it lies two days
  // back, and the streak drops to 0.
  EXPECT_EQ(StreakOn(game, {2027, 1, 3}), 3) << "the next day, not yet played, before midnight";
  EXPECT_EQ(StreakOn(game, {2027, 1, 4}), 0) << "a day missed";

  // The clock set back to a day not played: no day is given again, nor a
  // gap filled.
  SetDay(game, 2026, 12, 30);
  StartDaily(game);
  EXPECT_TRUE(ModeOn(MODE_PRACTICE));
  AbortGame(game);
  daily = DailyOf(game);
  EXPECT_EQ(daily.daysPlayed, 6);
  EXPECT_EQ(DailyBestStreak(daily), 3);
  EXPECT_EQ(StreakOn(game, {2026, 12, 30}), 3) << "the streak lives on behind a clock set back";
}

TEST(DailyRun, ARunStartedBeforeMidnightBelongsToItsStartDay) {
  GameSession game;
  game.driver().Press(u"No");
  // Ten seconds before midnight, with rows of 20 seconds: the first row ends at 00:00:10, and
  // after the 25 seconds below the clock stands at 00:00:15.
  SetDay(game, 2026, 12, 17, 23, 59, 50);
  StartDaily(game);
  const std::string firstWord = Word(GameState.secretWord);
  game.driver().Advance(25000);  // the first row runs out after midnight
  // Typed into the second row, as the first has run out. The word is the one drawn on the 17th, so
  // finding it shows that midnight did not change the word.
  game.driver().Type(Typed(firstWord));
  ASSERT_EQ(GameState.phase, Result);
  AbortGame(game);
  const std::vector<std::string> lines = HistoryLines(game);
  // The 25 characters are the word game, a space, the 19 of the time and a space. The line carries
  // the time the game ended, on the 18th, while its day field keeps the 17th.
  EXPECT_EQ(lines.back().substr(0, 25), "game 2026-12-18T00:00:15 ");
  EXPECT_NE(lines.back().find(" day=2026-12-17 "), std::string::npos) << lines.back();
  // The new day has a run of its own; the one before is used.
  StartDaily(game);
  EXPECT_FALSE(ModeOn(MODE_PRACTICE));
  EXPECT_EQ(GameModes.day.day, 18);
  AbortGame(game);
  const DailyStatistics daily = DailyOf(game);
  EXPECT_EQ(daily.daysPlayed, 2);
  // The 17th and the 18th join into a streak of two, though both games ended on the 18th.
  EXPECT_EQ(StreakOn(game, {2026, 12, 18}), 2);
}

TEST(DailyRun, TheSharedResultNamesTheDate) {
  GameSession game;
  game.driver().Press(u"No");
  StartDaily(game);
  game.driver().Type(Typed(Word(GameState.secretWord)));
  // Noted before the abort; the shared text, copied after the game is over, must still give this
  // score.
  const int score = GameState.score;
  AbortGame(game);
  game.driver().Key('C', true);
  const std::u16string text = game.driver().ClipboardText();
  // One word found of one played, hence 1/1 and the singular. Only the start of the text is
  // compared, so what follows this line is not checked here.
  const std::u16string expected =
      u"Tirvo daily 2026-12-17 \u00B7 " + Typed(std::to_string(score)) + u" \u00B7 1/1 word\n";
  EXPECT_EQ(text.substr(0, expected.size()), expected) << std::string(text.begin(), text.end());
}

// Rows refused by the rules of the modes: the message names the first rule
// broken, the row stays as typed, and its clock runs on.
TEST(RowRules, RefusedRowsNameTheirRuleAndTheClockRunsOn) {
  struct Case {
    const char* name;
    const char16_t* option;
    std::vector<std::u16string> judged;  // rows judged first
    std::u16string refused;
    std::u16string message;
  };
  // All rows are set against CRANE. After crate, R is exact in second place, and carte puts A
  // there. After canoe, A and N are present; close has neither, and A is named. After ceeks, one E
  // is present and the other absent, so the word has a single E and creee has two too many.
  const Case cases[] = {
      {"not a word", u"Real words only", {}, u"cxqzt", u"Not in word list"},
      {"an exact letter moved",
       u"Use what you found",
       {u"crate"},
       u"carte",
       u"2nd letter must be R"},
      {"a present letter left out", u"Use what you found", {u"canoe"}, u"close", u"Use the A"},
      {"a letter used twice where the word has it once",
       u"Use what you found",
       {u"ceeks"},
       u"creee",
       u"Only 1 E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession game({"CRANE"});
    game.driver().Press(u"No");
    // The option is ticked before New because a game takes its rules when it starts.
    Tick(game, c.option);
    ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
    for (const std::u16string& row : c.judged) {
      game.driver().Type(row);
    }
    // Taken after the rows that are judged, so it is 1 for the case without any and 2 for the
    // others. Row 0 holds the clue.
    const int row = GameState.currentRow;
    game.driver().Advance(2000);
    game.NewEffects();
    game.driver().Type(c.refused);
    EXPECT_EQ(GameState.currentRow, row) << "not judged";
    // Five is one past the last column: the row is full and the cursor waits behind it.
    EXPECT_EQ(GameState.cursorColumn, 5);
    EXPECT_EQ(std::u16string(GameModes.refusal), c.message);
    EXPECT_EQ(GameModes.refusalShown, 1);
    EXPECT_TRUE(game.Saw("sound \"\\\\Program Files\\\\Tirvo\\\\nope.wav\""));
    std::u16string typed(GameState.letters[row], GameState.letters[row] + 5);
    std::u16string upper;
    for (char16_t ch : c.refused) {
      // The game stores capitals, so the expected row is raised by the distance between the two
      // cases. This works for a to z only, which is all the cases use.
      upper += static_cast<char16_t>(ch - u'a' + u'A');
    }
    EXPECT_EQ(typed, upper) << "the row stays as typed";
    const int seconds = GameState.rowSeconds[row];
    game.driver().Type(u"q");  // the row is full: nothing more goes in
    game.driver().Advance(1000);
    EXPECT_EQ(GameState.rowSeconds[row], seconds - 1) << "its clock runs on";
    EXPECT_EQ(GameState.lives, 3);
    // Backspace takes the last letter back; a row that keeps the rules is judged.
    game.driver().Key(VK_BACK);
    // One press takes back one letter, even from a refused row. The four presses that follow empty
    // the row for a fresh word.
    EXPECT_EQ(GameState.cursorColumn, 4);
    game.driver().Key(VK_BACK);
    game.driver().Key(VK_BACK);
    game.driver().Key(VK_BACK);
    game.driver().Key(VK_BACK);
    game.driver().Type(u"crane");
    EXPECT_EQ(GameState.phase, Result);
    EXPECT_EQ(GameModes.refusalShown, 0);
  }
}

TEST(RowRules, ARowThatRunsOutIsJudgedAsTypedEvenWhenRefused) {
  GameSession game({"CRANE"});
  game.driver().Press(u"No");
  Tick(game, u"Real words only");
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  game.driver().Type(u"cxqzt");
  // The whole 25 seconds of a first row at Novice. The time limit, unlike the fifth letter, lets
  // no rule hold the row back.
  game.driver().Advance(25000);
  EXPECT_EQ(GameState.currentRow, 2);
  EXPECT_EQ(GameState.lives, 2);
  // The C of cxqzt stands in its place in CRANE, so an exact mark there shows that the refused
  // letters were really judged. Running out also cost one of the three lives.
  EXPECT_EQ(GameState.marks[1][0], Exact);
  EXPECT_EQ(GameModes.refusalShown, 0);
}

TEST(RealWords, ThePlayersOwnWordsAreAcceptedToo) {
  GameSession game({"QWXYZ"});
  game.driver().Press(u"No");
  Tick(game, u"Real words only");
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  game.driver().Type(u"qxxxx");
  EXPECT_EQ(GameModes.refusalShown, 1);
  // Four presses leave the Q in place, so the four letters typed next complete QWXYZ.
  for (int i = 0; i < 4; ++i) {
    game.driver().Key(VK_BACK);
  }
  game.driver().Type(u"wxyz");
  EXPECT_EQ(GameState.phase, Result) << "a word of the player's list is a word";
}

TEST(RealWords, TheAcceptedListHoldsEveryShippedWordAndNoProperNoun) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(std::string(TIRVO_SOURCE_DIR) + "/data/tirvowords.txt", &bytes));
  std::istringstream in(bytes);
  int words = 0;
  for (std::string line; std::getline(in, line);) {
    // Takes the first five characters and leaves out whatever follows them, such as a carriage
    // return. Each line of the list must therefore have at least five.
    std::u16string letters(line.begin(), line.begin() + 5);
    EXPECT_TRUE(IsAcceptedWord(reinterpret_cast<const WCHAR*>(letters.c_str()))) << line;
    ++words;
  }
  // Without this an empty or cut-off list would pass, as the loop would have checked little or
  // nothing.
  EXPECT_GT(words, 2000);
  for (const char16_t* word : {u"PARIS", u"TEXAS", u"CRANE", u"ABACI", u"ZZZZZ", u"CR4NE"}) {
    const bool real = std::u16string(word) == u"CRANE" || std::u16string(word) == u"ABACI";
    EXPECT_EQ(IsAcceptedWord(reinterpret_cast<const WCHAR*>(word)), real)
        << std::string(word, word + 5);
  }
  // Starts at 1 so that there is an entry before it. Strictly less rules out a repeated word as
  // well as a wrong order.
  for (int i = 1; i < ACCEPTED_WORD_COUNT; ++i) {
    ASSERT_LT(ACCEPTED_WORDS[i - 1], ACCEPTED_WORDS[i]) << "sorted, each once";
  }
}

TEST(Relaxed, RowsHaveNoClockAndTheGameNeverReachesTheHighScores) {
  GameSession game({"APPLE"});
  game.driver().Press(u"No");
  Tick(game, u"Relaxed clock");
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  EXPECT_TRUE(game.Saw("debug \"Tirvo: a game starts with: relaxed\""));
  // A relaxed row starts at 0 and counts up, where a timed one starts at its limit and counts
  // down.
  EXPECT_EQ(GameState.rowSeconds[1], 0);
  game.driver().Advance(60000);
  EXPECT_EQ(GameState.rowSeconds[1], 60) << "the time spent";
  EXPECT_EQ(GameState.lives, 3) << "no row runs out";
  game.driver().Advance(100000);
  // 160 seconds have passed in all, and the figure stops at 99.
  EXPECT_EQ(GameState.rowSeconds[1], 99) << "two digits at most";
  game.driver().Type(u"apple");
  // 125 points, however long the row took: the time spent takes nothing off.
  EXPECT_EQ(GameState.score, 5 * 25);
  // Three words missed: the game is over with a score no high score had.
  for (int word = 0; word < 3; ++word) {
    game.driver().Key(VK_RETURN);
    for (int row = 0; row < 5; ++row) {
      game.driver().Type(u"azzzz");
    }
  }
  ASSERT_EQ(GameState.lives, 0);
  for (const std::string& effect : game.NewEffects()) {
    EXPECT_EQ(effect.find("tirvo.ini"), std::string::npos) << effect;
    EXPECT_EQ(effect.find("High Score"), std::string::npos) << effect;
  }
  EXPECT_EQ(GameState.highScores[Novice - 1], 0);
  std::string ini;
  // The session was given no settings, so the file did not exist at the start, and a relaxed game
  // must not create it. The 125 points would have beaten the high score of 0.
  EXPECT_FALSE(ReadWholeFile(game.home().GameFolder() + "/tirvo.ini", &ini));
  game.driver().Call([] { ReadHistoryStatistics(); });
  EXPECT_EQ(Statistics.relaxed.games, 1);
  EXPECT_EQ(Statistics.levels[Novice - 1].games, 0);
  EXPECT_NE(HistoryLines(game).back().find(" mode=relaxed "), std::string::npos);
}

TEST(Relaxed, APracticeDailyIsRelaxedButTheCountedRunIsNot) {
  GameSession game;
  game.driver().Press(u"No");
  Tick(game, u"Relaxed clock");
  StartDaily(game);
  // The option is on, but the first run of a day sets it aside and keeps Player's 20 seconds; the
  // practice run after it obeys the option.
  EXPECT_FALSE(ModeOn(MODE_RELAXED)) << "the counted run keeps its clock";
  EXPECT_EQ(GameState.rowSeconds[1], 20);
  AbortGame(game);
  StartDaily(game);
  EXPECT_TRUE(ModeOn(MODE_PRACTICE));
  EXPECT_TRUE(ModeOn(MODE_RELAXED));
}

TEST(Modes, AChangeOfOptionWaitsForTheNextGameAndIsStored) {
  GameSession game({"APPLE"});
  game.StartFromWelcome();
  game.driver().Advance(3000);
  Tick(game, u"Relaxed clock");
  EXPECT_TRUE(game.Saw("option relaxed-clock 1"));
  game.driver().Advance(1000);
  // From 25, three ticks before the dialog and one after it leave 21. A relaxed row would be
  // counting up instead.
  EXPECT_EQ(GameState.rowSeconds[1], 21) << "the game under way keeps its clock";
  EXPECT_FALSE(ModeOn(MODE_RELAXED));
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  EXPECT_TRUE(ModeOn(MODE_RELAXED));
  game.Restart();
  game.StartFromWelcome();
  EXPECT_TRUE(ModeOn(MODE_RELAXED)) << "kept in options.conf";
  std::string conf;
  ASSERT_TRUE(ReadWholeFile(game.home().ConfigFolder() + "/options.conf", &conf));
  EXPECT_NE(conf.find("relaxed-clock = 1"), std::string::npos) << conf;
}

TEST(Modes, TheHistoryKeepsOldLinesAndPassesOverModesItDoesNotKnow) {
  GameSession game;
  // The first line has no mode and counts for its level. The second has a mode unknown to the game
  // beside daily, and still counts as a day's run. The third is daily without a day, so it is
  // damaged and counts nowhere. The fourth is relaxed and counts on that page, not for its level.
  game.home().WriteGameFile(
      "history.txt",
      "tirvo-history 1\n"
      "game 2026-12-01T10:00:00 level=1 score=50 end=new words=f1.25.0\n"
      "game 2026-12-02T10:00:00 level=2 score=60 end=new mode=daily,sparkly day=2026-12-02 "
      "words=f1.20.0\n"
      "game 2026-12-03T10:00:00 level=2 score=60 end=new mode=daily words=f1.20.0\n"
      "game 2026-12-04T10:00:00 level=3 score=70 end=new mode=relaxed words=f1.3.0\n");
  game.driver().Call([] { ReadHistoryStatistics(); });
  EXPECT_EQ(Statistics.levels[Novice - 1].games, 1);
  EXPECT_EQ(Statistics.daily.daysPlayed, 1);
  EXPECT_EQ(Statistics.damagedLines, 1) << "a day's run without its day";
  EXPECT_EQ(Statistics.relaxed.games, 1);
  EXPECT_EQ(Statistics.levels[Pro - 1].games, 0);
}

TEST(Modes, AResetOfTheDailyPageClearsItsFiguresButNeverGivesADayAgain) {
  GameSession game;
  // The reset comes after both runs, so it clears the 80 points of the 16th and both days from the
  // figures. The started line of the 17th still marks that day as used, and the session's clock
  // stands on the same day.
  game.home().WriteGameFile(
      "history.txt",
      "tirvo-history 1\n"
      "started 2026-12-16T10:00:00 mode=daily day=2026-12-16\n"
      "game 2026-12-16T10:05:00 level=2 score=80 end=lives mode=daily day=2026-12-16 "
      "words=f2.10.0\n"
      "started 2026-12-17T09:00:00 mode=daily day=2026-12-17\n"
      "reset 2026-12-17T09:30:00 level=0 mode=daily\n"
      "reset 2026-12-17T09:31:00 level=0 mode=relaxed\n");
  game.driver().Press(u"No");
  game.driver().Call([] { ReadHistoryStatistics(); });
  EXPECT_EQ(Statistics.damagedLines, 0);
  EXPECT_EQ(Statistics.daily.daysPlayed, 0);
  EXPECT_EQ(Statistics.daily.bestScore, 0);
  // The run of the 17th started (and was never finished): the day is used.
  StartDaily(game);
  EXPECT_TRUE(ModeOn(MODE_PRACTICE));
}

TEST(DailyWords, EachDateOrdersTheWholeListOnce) {
  std::vector<int> order(2000);
  OrderDailyWords({2026, 12, 17}, 2000, order.data());
  // One place more than there are words, because the numbers run from 1 to 2000 and index 0 stays
  // unused. With 2000 numbers all in range and none repeated, each must occur exactly once.
  std::vector<bool> seen(2001);
  for (int n : order) {
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 2000);
    EXPECT_FALSE(seen[n]);
    seen[n] = true;
  }
  std::vector<int> next(2000);
  OrderDailyWords({2026, 12, 18}, 2000, next.data());
  EXPECT_NE(order, next);
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 12, 31}), 1);
  // 2028 is a leap year, so the 29th lies between the two dates.
  EXPECT_EQ(DayNumber({2028, 3, 1}) - DayNumber({2028, 2, 28}), 2);
}

}  // namespace
