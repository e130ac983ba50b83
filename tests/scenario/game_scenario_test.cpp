// Whole games played through the real program, as a player would: keys,
// taps, menus and the clock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "platform/core/system.h"
#include "platform/include/window.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using testing_support::kWordListErrorBox;
using testing_support::ReadWholeFile;
using testing_support::SettingsOf;

// Start-up ends on this trace line, and the test compares it whole. The line holds the box's
// title, its text and its style in hex. Line breaks in the text are traced as a backslash and an
// n, hence the doubled backslashes here. 0x4 is MB_YESNO, so the prompt is closed with Yes or No
// and not with OK.
const std::string kStartPrompt =
    "box \" Start Your Game\" \"Tirvo - by the Tirvo project\\ntirvo.github.io\\n\\n"
    "Bring your own words: see Help (F1).\\nCheck it out!\\n\\nAre you ready to Rumble?\" 0x4";

// Reads the index-th 32-bit little-endian integer of a settings file, counting from 0. The loop
// goes from the highest byte down: index 4 covers bytes 16 to 19, and 2C 01 00 00 there gives 300.
// The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended into the higher
// bits. There is no range check, so the caller must know that bytes holds at least 4 * index + 4
// characters.
int StoredInteger(const std::string& bytes, int index) {
  unsigned value = 0;
  for (int i = 3; i >= 0; --i) {
    value =
        (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(4 * index + i)]);
  }
  return static_cast<int>(value);
}

TEST(StartUp, ReadsSettingsAndWordsThenAsksToStart) {
  GameSession game;
  const auto effects = game.NewEffects();
  // An ASSERT, because size() is unsigned: with fewer than three effects, size() - 3 below would
  // wrap round and index far outside the vector. Only the last three effects are pinned, so
  // start-up may trace more before them.
  ASSERT_GE(effects.size(), 3u);
  EXPECT_EQ(effects[effects.size() - 3],
            "file read \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" fail");
  EXPECT_EQ(effects[effects.size() - 2],
            "file read \"\\\\Program Files\\\\Tirvo\\\\tirvowords.txt\" ok");
  EXPECT_EQ(effects.back(), kStartPrompt);
  EXPECT_EQ(GameState.phase, Idle);
  EXPECT_EQ(GameState.rowTimeLimit, 25) << "no settings file: Novice";
}

TEST(StartUp, NoLeavesTheGameIdleAndNewStartsOne) {
  GameSession game;
  game.driver().Press(u"No");
  EXPECT_EQ(GameState.phase, Idle);
  // NewEffects hands over what was traced since its last call. Calling it here discards the
  // start-up lines and the answer to the prompt, so that the check after Advance sees only what
  // the five seconds produced.
  game.NewEffects();
  game.driver().Advance(5000);
  EXPECT_TRUE(game.NewEffects().empty()) << "no row timer runs in Idle";
  game.driver().Type(u"abc");
  EXPECT_EQ(GameState.phase, Idle);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  EXPECT_EQ(GameState.phase, Playing);
  // Timer 100 is the row timer, with a period of 1000 ms. Other tests look for this same line to
  // tell that the clock runs, and for "timer kill 100" to tell that it was stopped.
  EXPECT_TRUE(game.Saw("timer set 100 1000"));
}

TEST(Play, SolvingAWordScoresTheSecondsLeftAndEnterGoesOn) {
  GameSession game;
  game.StartFromWelcome();
  ASSERT_EQ(GameState.phase, Playing);
  // Row 0 already holds the answer's first letter before a key is pressed. The player's guesses go
  // into rows 1 to 5, which is why rowSeconds is read at index 1 for the first guess.
  EXPECT_EQ(GameState.letters[0][0], u'A');
  game.driver().Advance(3000);
  EXPECT_EQ(GameState.rowSeconds[1], 22);
  game.NewEffects();
  game.driver().Type(u"apple");
  EXPECT_EQ(GameState.phase, Result);
  // The solved row scores the seconds it has left, and each unused row scores its full limit.
  // Three ticks took row 1 from 25 to 22, and rows 2 to 5 were not needed: 22 + 4 * 25 = 122.
  EXPECT_EQ(GameState.score, 22 + 4 * 25);
  EXPECT_TRUE(game.Saw("sound \"\\\\Program Files\\\\Tirvo\\\\chimes.wav\""));
  EXPECT_EQ(std::u16string(GameState.bannerText), u"Correct! For next word, Hit Enter");
  game.driver().Type(u"x");
  EXPECT_EQ(GameState.phase, Result) << "only Enter leaves a result";
  game.driver().Key(VK_RETURN);
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.gameNumber, 2);
  EXPECT_EQ(GameState.rowSeconds[1], 25);
}

TEST(Play, BackspaceErasesWithinTheRowOnly) {
  GameSession game;
  game.StartFromWelcome();
  // Only the two letters land on the board. The digit and the hyphen are dropped without moving
  // the cursor, so the column is 2 and not 4.
  game.driver().Type(u"ab1-");
  EXPECT_EQ(GameState.cursorColumn, 2);
  game.driver().Key(VK_BACK);
  EXPECT_EQ(GameState.cursorColumn, 1);
  EXPECT_EQ(GameState.letters[1][1], u' ');
  game.driver().Key(VK_BACK);
  // The row is already empty at this second press, so it checks that Backspace stops at column 0
  // and does not step back into the row above.
  game.driver().Key(VK_BACK);
  EXPECT_EQ(GameState.cursorColumn, 0);
  game.driver().Key(VK_RETURN);
  EXPECT_EQ(GameState.currentRow, 1) << "Enter does not submit a row";
}

TEST(Play, AFailedWordCostsALifeAndARowRunningOutCostsOne) {
  GameSession game;
  game.StartFromWelcome();
  // 25 ticks use up the whole Novice limit of row 1. That alone costs a life, 3 to 2, and moves
  // play to row 2 without a guess having been typed.
  game.driver().Advance(25000);
  EXPECT_EQ(GameState.lives, 2);
  EXPECT_EQ(GameState.currentRow, 2);
  for (int row = 2; row <= 5; ++row) {
    // The fifth letter submits the row by itself, so no Enter is sent. After the wrong guess in
    // row 5 the word is lost and costs the second life, 2 to 1.
    game.driver().Type(u"zzzzz");
  }
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_EQ(GameState.lives, 1);
  EXPECT_EQ(std::u16string(GameState.bannerText), u"Sorry! - For next word, Hit Enter");
  EXPECT_TRUE(game.Saw("sound \"\\\\Program Files\\\\Tirvo\\\\ow.wav\""));
}

TEST(Play, GameOverWithANewHighScoreStoresIt) {
  GameSession game;
  game.StartFromWelcome();
  // Solving one word first gives a score above zero, which a new high score needs here since no
  // settings file exists. No time passes, so the word is worth 25 + 4 * 25 = 125.
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  const int score = GameState.score;
  ASSERT_GT(score, 0);
  // The three lives go on words 2, 3 and 4, so the game ends before word 5, where an extra life
  // would be given. Enter is sent only while a life is left: after the last loss the high score
  // box is open, and the checks below need it still unanswered.
  for (int word = 0; word < 3; ++word) {
    for (int row = 1; row <= 5; ++row) {
      game.driver().Type(u"zzzzz");
    }
    if (GameState.phase == Result && GameState.lives > 0) {
      game.driver().Key(VK_RETURN);
    }
  }
  EXPECT_EQ(GameState.lives, 0);
  EXPECT_TRUE(game.Saw("sound \"\\\\Program Files\\\\Tirvo\\\\clap.wav\""));
  EXPECT_TRUE(game.Saw("box \" High Score\" \"Congrats - new High Score!\" 0x0"));
  EXPECT_EQ(GameState.phase, Playing) << "the phase moves on only after the box";
  game.NewEffects();
  // The order matters: the settings are written and the phase becomes Result only once the box has
  // been answered. The file is therefore read after this press.
  ASSERT_TRUE(game.driver().Press(u"OK"));
  EXPECT_TRUE(game.Saw("file write \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" ok"));
  EXPECT_EQ(GameState.phase, Result);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(game.home().GameFolder() + "/tirvo.ini", &bytes));
  // 28 bytes are seven integers of four bytes, as many as SettingsOf takes. The size is asserted
  // before StoredInteger, which does not check its range. Index 0 is the high score.
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(StoredInteger(bytes, 0), score);
  EXPECT_EQ(std::u16string(GameState.bannerText), u"Sorry, Game Over Dude - Hit Enter");
  game.driver().Key(VK_RETURN);
  EXPECT_EQ(GameState.phase, Idle);
}

TEST(Play, GameOverBelowTheHighScoreWritesNothing) {
  // The first number is the stored high score. No word is solved in this game, so the score stays
  // 0, well below 500, and neither the box nor the write may appear.
  const std::string settings = SettingsOf(500, 0, 0, 0, 1, 20, 1);
  GameSession game({"APPLE"}, &settings);
  game.StartFromWelcome();
  for (int word = 0; word < 3; ++word) {
    for (int row = 1; row <= 5; ++row) {
      game.driver().Type(u"zzzzz");
    }
    if (GameState.lives > 0) {
      game.driver().Key(VK_RETURN);
    }
  }
  EXPECT_EQ(GameState.phase, Result);
  EXPECT_EQ(GameState.phaseAfterResult, Idle);
  // Goes through the whole trace of the run and not just the latest effects, so a write at any
  // moment since start-up would fail the test.
  for (const std::string& line : game.driver().Trace()) {
    EXPECT_EQ(line.find("High Score"), std::string::npos);
    EXPECT_EQ(line.find("file write"), std::string::npos);
  }
}

TEST(Play, EveryFifthWordGivesALifeBack) {
  GameSession game;
  game.StartFromWelcome();
  // Four solved words, each followed by Enter, lead to word 5. No life is lost on the way, so the
  // extra one raises the count from 3 to 4.
  for (int word = 1; word <= 4; ++word) {
    game.driver().Type(u"apple");
    game.NewEffects();
    game.driver().Key(VK_RETURN);
  }
  EXPECT_EQ(GameState.gameNumber, 5);
  EXPECT_EQ(GameState.lives, 4);
  EXPECT_TRUE(game.Saw("sound \"\\\\Program Files\\\\Tirvo\\\\ding.wav\""));
  EXPECT_EQ(std::u16string(GameState.bannerText), u"Congrats - You earned a Life");
}

TEST(Commands, PauseHoldsTheClockUntilItsBoxCloses) {
  GameSession game;
  game.StartFromWelcome();
  // Two ticks fall within 2500 ms, 25 to 23. The half second already spent on the third tick is
  // lost, because Pause kills the timer and closing the box sets it anew with a full period. That
  // is why 999 ms change nothing below and one more millisecond gives 22.
  game.driver().Advance(2500);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Pause"));
  EXPECT_TRUE(game.Saw("timer kill 100"));
  EXPECT_TRUE(game.Saw("box \" Tirvo\" \"Paused - OK to continue\" 0x0"));
  game.driver().Advance(10000);
  EXPECT_EQ(GameState.rowSeconds[1], 23);
  game.driver().Press(u"OK");
  game.driver().Advance(999);
  EXPECT_EQ(GameState.rowSeconds[1], 23) << "a full second after the box closes";
  game.driver().Advance(1);
  EXPECT_EQ(GameState.rowSeconds[1], 22);
}

TEST(Commands, AbortNoResumesAndYesEndsTheGame) {
  GameSession game;
  game.StartFromWelcome();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  // 0x124 combines MB_YESNO (0x4), MB_ICONQUESTION (0x20) and MB_DEFBUTTON2 (0x100), so No is the
  // default button and a stray Enter does not end the game.
  EXPECT_TRUE(game.Saw("box \" Abort\" \"Sure you wanna ABORT the game?\" 0x124"));
  game.driver().Advance(5000);
  EXPECT_EQ(GameState.rowSeconds[1], 25);
  game.driver().Press(u"No");
  EXPECT_EQ(GameState.phase, Playing);
  game.driver().Advance(1000);
  EXPECT_EQ(GameState.rowSeconds[1], 24);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  game.driver().Press(u"Yes");
  EXPECT_EQ(GameState.phase, Idle);
  game.NewEffects();
  game.driver().Advance(3000);
  EXPECT_TRUE(game.NewEffects().empty()) << "the row timer stays stopped";
}

TEST(Commands, RefusalsHoldTheClockButAboutsDoesNot) {
  GameSession game;
  game.StartFromWelcome();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Scores"));
  // The Scores refusal ends in a full stop, while the Settings and About refusals do not. Boxes
  // are matched by their exact text, so the difference has to be kept in the expectations.
  EXPECT_TRUE(game.Saw("box \" Tirvo\" \"Finish the game first.\" 0x0"));
  game.driver().Advance(4000);
  game.driver().Press(u"OK");
  EXPECT_EQ(GameState.rowSeconds[1], 25);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Settings"));
  EXPECT_TRUE(game.Saw("box \" Tirvo\" \"Finish the game first\" 0x0"));
  game.driver().Press(u"OK");
  game.driver().Key('A', /*control=*/true);
  EXPECT_TRUE(game.Saw("box \" About\" \"Finish the game first\" 0x0"));
  game.driver().Advance(3000);
  // Only these three seconds count, 25 to 22. The 4000 ms spent behind the Scores refusal took
  // nothing off the row, as the check after that box shows.
  EXPECT_EQ(GameState.rowSeconds[1], 22) << "the row runs on behind the About refusal";
  game.driver().Press(u"OK");
}

TEST(Commands, ScoresShowTheHighScoreScreenUntilNewOrAbort) {
  const std::string settings = SettingsOf(120, 95, 60, 1234, 2, 20, 1);
  GameSession game({"APPLE"}, &settings);
  game.driver().Press(u"No");
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Scores"));
  EXPECT_EQ(GameState.phase, HighScores);
  // Letters and Enter are ignored on this screen. The way out tried here is Abort, which asks its
  // question even though no game is running.
  game.driver().Type(u"abc");
  game.driver().Key(VK_RETURN);
  EXPECT_EQ(GameState.phase, HighScores);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  game.driver().Press(u"Yes");
  EXPECT_EQ(GameState.phase, Idle);
}

// One way of closing the settings dialog after Expert has been selected, with the outcome
// expected: whether the file is written, and the level and row limit in force afterwards.
struct SettingsCase {
  // Also becomes part of the test's name, so it has to be unique within the suite and consist of
  // letters, digits or underscores, as GoogleTest requires.
  const char* name;
  const char16_t* closeWith;  // button label, or "ok" for Done
  bool written;
  int level;
  int limit;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsDialog : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsDialog, ChoosesTheLevelAndStoresItOnOkOrDone) {
  const SettingsCase& c = GetParam();
  // The fifth number is the level, read back below as index 4. Starting from level 2 and not from
  // Expert lets the test tell a stored choice from a discarded one: Cancel must leave level 2 and
  // 20 seconds.
  const std::string settings = SettingsOf(0, 0, 0, 0, 2, 20, 1);
  GameSession game({"APPLE"}, &settings);
  game.driver().Press(u"No");
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Settings"));
  EXPECT_TRUE(game.Saw("dialog 106"));
  ASSERT_TRUE(game.driver().Select(u"Expert (10 seconds)"));
  ASSERT_TRUE(game.driver().Press(c.closeWith));
  EXPECT_EQ(GameState.level, c.level);
  EXPECT_EQ(GameState.rowTimeLimit, c.limit);
  // Compares with the flag instead of just expecting true, so the Cancel row also proves that
  // nothing was written.
  EXPECT_EQ(game.Saw("file write \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" ok"), c.written);
  if (c.written) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(game.home().GameFolder() + "/tirvo.ini", &bytes));
    EXPECT_EQ(StoredInteger(bytes, 4), c.level);
  }
}

INSTANTIATE_TEST_SUITE_P(Close, SettingsDialog,
                         ::testing::Values(SettingsCase{"Ok", u"OK", true, 4, 10},
                                           SettingsCase{"Done", u"ok", true, 4, 10},
                                           SettingsCase{"Cancel", u"Cancel", false, 2, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, SoundSwitchesAndIsStoredEachTime) {
  GameSession game;
  game.driver().Press(u"No");
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Sound"));
  EXPECT_EQ(GameState.soundOn, 0);
  EXPECT_TRUE(game.Saw("file write \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" ok"));
  // Discards the effects of switching off, so the ding found below belongs to switching sound back
  // on.
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Sound"));
  EXPECT_EQ(GameState.soundOn, 1);
  const auto effects = game.NewEffects();
  ASSERT_GE(effects.size(), 2u);
  EXPECT_NE(
      std::find(effects.begin(), effects.end(), "sound \"\\\\Program Files\\\\Tirvo\\\\ding.wav\""),
      effects.end());
}

TEST(Commands, AboutOpensItsDialogWhenNoGameRuns) {
  GameSession game;
  game.driver().Press(u"No");
  game.driver().Key('A', /*control=*/true);
  EXPECT_TRUE(game.Saw("dialog 103"));
  ASSERT_TRUE(game.driver().Press(u"Alrighty Then!"));
  EXPECT_TRUE(game.Saw("enddialog 103 1001"));
}

TEST(Commands, CtrlQClosesTheGame) {
  GameSession game;
  game.StartFromWelcome();
  // The game is in play, yet the program finishes at once: unlike Abort, quitting asks no
  // question. Exit in the menu behaves the same way.
  game.driver().Key('Q', /*control=*/true);
  EXPECT_TRUE(game.driver().Finished());
  EXPECT_EQ(game.driver().ExitCode(), 0);
}

TEST(Commands, ExitEndsTheLoop) {
  GameSession game;
  game.StartFromWelcome();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Exit"));
  EXPECT_TRUE(game.driver().Finished());
  EXPECT_EQ(game.driver().ExitCode(), 0);
}

TEST(Commands, HelpOpensTheHelpPageWithoutPausing) {
  GameSession game;
  game.StartFromWelcome();
  game.NewEffects();
  game.driver().Key(VK_F1);
  // The page is opened by starting another process, and no box is involved. Nothing has to be
  // answered, so the phase stays Playing.
  EXPECT_TRUE(game.Saw("process \"peghelp.exe\" \"file:Tirvo.htm#Playing_Tirvo\""));
  EXPECT_EQ(GameState.phase, Playing);
}

}  // namespace

namespace {

// FIFOs with no writer, named like the game's files in both folders: the
// start-up reports the word list and goes on instead of waiting for ever.
TEST(StartUp, FifosNamedLikeTheGamesFilesAreRefusedNotWaitedFor) {
  // Declared before the driver so that it is destroyed after it: the folders must exist for as
  // long as the program runs.
  testing_support::TempHome home;
  std::filesystem::create_directories(home.GameFolder());
  for (const std::string& folder : {home.GameFolder(), home.InstalledData()}) {
    for (const char* name : {"tirvowords.txt", "tirvo.ini", "tirvo.gif"}) {
      // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
      // here. Were the program to open one that way, this test would hang instead of failing.
      ASSERT_EQ(mkfifo((folder + "/" + name).c_str(), 0600), 0);
    }
  }
  // The program is started by hand here because the FIFOs must be in place before WinMain runs.
  // GameState is a global shared by all tests in the process, so it is reset first; otherwise
  // values left by an earlier test would leak into this start-up.
  headless::Driver driver(
      [] {
        GameState = GameRecord{};
        return WinMain(platform::ProgramInstance(), nullptr, nullptr, SW_SHOW);
      },
      {home.InstalledData()});
  // Trace keeps a leading field on each line, 0 here, which the lines from NewEffects lack. An
  // exact match has to include it; the tests that search with find on a line need not.
  const auto trace = driver.Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(),
                      "0 box \" File Read Error\" \"Error reading words file\" 0x0"),
            trace.end());
  ASSERT_TRUE(driver.Press(u"OK"));
  EXPECT_EQ(GameState.phase, Idle);
  EXPECT_EQ(GameState.level, Novice) << "the settings fell back to the defaults";
  EXPECT_TRUE(driver.Press(u"No")) << "the welcome prompt follows";
}

TEST(StartUp, WithNoWordListAnywhereItIsReportedOnceAndNoGameStarts) {
  GameSession game{GameSession::WithoutWordList{}};
  EXPECT_TRUE(game.Saw(kWordListErrorBox));
  EXPECT_EQ(GameState.phase, Boot) << "the box opens before the phase moves on";
  // A paint that reaches the window while the box is open must not start the
  // start-up a second time.
  game.driver().Call([&] {
    InvalidateRect(game.MainWindow(), nullptr, FALSE);
    // UpdateWindow sends the paint message directly instead of leaving it in the queue, so the
    // paint has been handled before the box is answered.
    UpdateWindow(game.MainWindow());
  });
  game.driver().Press(u"OK");
  int prompts = 0;
  int errors = 0;
  for (const std::string& line : game.driver().Trace()) {
    prompts += line.find("Start Your Game") != std::string::npos ? 1 : 0;
    errors += line.find("File Read Error") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(GameState.wordCount, 0);

  // No game starts with a word nobody can type: Yes and Game > New each show
  // the box again, and the game stays Idle.
  game.NewEffects();
  game.StartFromWelcome();
  // The whole list is compared, so besides showing the box this proves that answering Yes set no
  // timer and played no sound.
  EXPECT_EQ(game.NewEffects(), (std::vector<std::string>{"answer Yes", kWordListErrorBox}));
  game.driver().Press(u"OK");
  EXPECT_EQ(GameState.phase, Idle);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
  EXPECT_TRUE(game.Saw(kWordListErrorBox));
  game.driver().Press(u"OK");
  EXPECT_EQ(GameState.phase, Idle);
  game.NewEffects();
  game.driver().Advance(5000);
  EXPECT_TRUE(game.NewEffects().empty()) << "no row timer runs";
}

// What each command does in each phase that treats it differently: the box
// or dialog it opens, and whether it holds the row timer around that box.
struct CommandCase {
  const char* name;
  GamePhase phase;
  const char16_t* popup;
  const char16_t* item;
  const char* opens;      // the trace line of the box or dialog
  const char16_t* close;  // the button that closes it
  bool holdsClock;        // timer kill before the box, timer set after it
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandsByPhase : public ::testing::TestWithParam<CommandCase> {};

// Takes a fresh session, still at the welcome prompt, to the given phase. Idle needs its No as
// well: the phase is Idle already, but the prompt is still open. Result is reached by solving the
// word in row 1. A phase without a case leaves the game untouched and fails the check at the end.
// That ASSERT returns from this helper only, not from the calling test.
void BringToPhase(GameSession& game, GamePhase phase) {
  switch (phase) {
    case Idle:
      game.driver().Press(u"No");
      break;
    case HighScores:
      game.driver().Press(u"No");
      game.driver().ChooseMenuItem(u"Options", u"Scores");
      break;
    case Playing:
      game.StartFromWelcome();
      break;
    case Result:
      game.StartFromWelcome();
      game.driver().Type(u"apple");
      break;
    default:
      break;
  }
  ASSERT_EQ(GameState.phase, phase);
}

TEST_P(CommandsByPhase, OpensWhatThePhaseAllowsAndHoldsTheClockOnlyWhereARowRuns) {
  const CommandCase& c = GetParam();
  GameSession game;
  BringToPhase(game, c.phase);
  // Starting a game sets the row timer too. Without discarding that line, the search for "timer
  // set" after the box closes could find the wrong one.
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(c.popup, c.item));
  auto effects = game.NewEffects();
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.back(), c.opens);
  // Comparing the search result with holdsClock checks both directions: the kill must be there
  // when a row is running and absent otherwise. The matching set must come only after the box has
  // been closed.
  EXPECT_EQ(std::find(effects.begin(), effects.end(), "timer kill 100") != effects.end(),
            c.holdsClock);
  ASSERT_TRUE(game.driver().Press(c.close));
  effects = game.NewEffects();
  EXPECT_EQ(std::find(effects.begin(), effects.end(), "timer set 100 1000") != effects.end(),
            c.holdsClock);
  // The command must leave the phase as it was, so each row of the table needs a closing button
  // that changes nothing. For Abort that is No; Yes has tests of its own.
  EXPECT_EQ(GameState.phase, c.phase);
}

// The clock is held only in rows whose phase is Playing. About during play is left out because it
// breaks that pattern: its refusal lets the row run on, which RefusalsHoldTheClockButAboutsDoesNot
// covers. Dialogs are closed with "ok", the label for Done, or with Cancel, and message boxes with
// their own OK or No button.
INSTANTIATE_TEST_SUITE_P(
    Phases, CommandsByPhase,
    ::testing::Values(
        CommandCase{"AboutInIdle", Idle, u"Game", u"About", "dialog 103", u"ok", false},
        CommandCase{"AboutInHighScores", HighScores, u"Game", u"About", "dialog 103", u"ok", false},
        CommandCase{"AboutInResult", Result, u"Game", u"About",
                    "box \" About\" \"Finish the game first\" 0x0", u"OK", false},
        CommandCase{"ScoresInResult", Result, u"Options", u"Scores",
                    "box \" Tirvo\" \"Finish the game first.\" 0x0", u"OK", false},
        CommandCase{"ScoresInPlaying", Playing, u"Options", u"Scores",
                    "box \" Tirvo\" \"Finish the game first.\" 0x0", u"OK", true},
        CommandCase{"SettingsInResult", Result, u"Options", u"Settings",
                    "box \" Tirvo\" \"Finish the game first\" 0x0", u"OK", false},
        CommandCase{"SettingsInHighScores", HighScores, u"Options", u"Settings", "dialog 106",
                    u"Cancel", false},
        CommandCase{"PauseInPlaying", Playing, u"Game", u"Pause",
                    "box \" Tirvo\" \"Paused - OK to continue\" 0x0", u"OK", true},
        CommandCase{"AbortNoInIdle", Idle, u"Game", u"Abort",
                    "box \" Abort\" \"Sure you wanna ABORT the game?\" 0x124", u"No", false},
        CommandCase{"AbortNoInResult", Result, u"Game", u"Abort",
                    "box \" Abort\" \"Sure you wanna ABORT the game?\" 0x124", u"No", false},
        CommandCase{"AbortNoInPlaying", Playing, u"Game", u"Abort",
                    "box \" Abort\" \"Sure you wanna ABORT the game?\" 0x124", u"No", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, PauseOutsideARowDoesNothing) {
  for (GamePhase phase : {Idle, Result}) {
    // A new session for each phase, since BringToPhase expects the welcome prompt to be open.
    GameSession game;
    BringToPhase(game, phase);
    game.NewEffects();
    ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Pause"));
    EXPECT_TRUE(game.NewEffects().empty());
    EXPECT_EQ(GameState.phase, phase);
  }
}

TEST(Commands, NewFromAnyPhaseStartsAFreshGame) {
  for (GamePhase phase : {Idle, HighScores, Playing, Result}) {
    GameSession game;
    BringToPhase(game, phase);
    // New asks no question, even in the middle of a game. Coming from Result, the solved word's
    // score must be back to 0 and its banner gone.
    ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
    EXPECT_EQ(GameState.phase, Playing);
    EXPECT_EQ(GameState.gameNumber, 1);
    EXPECT_EQ(GameState.lives, 3);
    EXPECT_EQ(GameState.score, 0);
    EXPECT_EQ(GameState.bannerShown, 0);
  }
}

TEST(Commands, AbortYesInResultClearsTheBannerAndTheBoard) {
  GameSession game;
  BringToPhase(game, Result);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  game.driver().Press(u"Yes");
  EXPECT_EQ(GameState.phase, Idle);
  EXPECT_EQ(GameState.bannerShown, 0);
}

}  // namespace

namespace {

TEST(Closing, TheDesktopWindowClosesEvenWithABoxOpen) {
  GameSession game;  // the welcome prompt is open
  // No button is pressed first. Closing has to end the wait inside the prompt as well as the main
  // loop, or the program would not finish.
  game.driver().RequestClose();
  EXPECT_TRUE(game.driver().Finished());
  EXPECT_EQ(game.driver().ExitCode(), 0);
}

TEST(Closing, ANewHighScoreIsStoredEvenWhenTheWindowClosesOverItsBox) {
  const std::string settings = SettingsOf(0, 0, 0, 0, 1, 20, 1);
  GameSession game({"APPLE"}, &settings);
  game.StartFromWelcome();
  game.driver().Type(u"apple");
  game.driver().Key(VK_RETURN);
  for (int word = 0; word < 3 && GameState.lives > 0; ++word) {
    for (int row = 1; row <= 5; ++row) {
      game.driver().Type(u"zzzzz");
    }
    if (GameState.phase == Result && GameState.lives > 0) {
      game.driver().Key(VK_RETURN);
    }
  }
  ASSERT_TRUE(game.Saw("box \" High Score\" \"Congrats - new High Score!\" 0x0"));
  // The box is still unanswered at this point. In the ordinary case the write follows OK, so this
  // checks that closing the window instead does not lose the score.
  game.driver().RequestClose();
  EXPECT_TRUE(game.driver().Finished());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(game.home().GameFolder() + "/tirvo.ini", &bytes));
  // One word solved in row 1 with no time spent: 25 for that row and 4 * 25 for the unused ones,
  // 125. The three lost words add nothing. Level 1 plays with 25 seconds a row here, although the
  // sixth number passed to SettingsOf is 20.
  EXPECT_EQ(StoredInteger(bytes, 0), 4 * 25 + 25);
}

}  // namespace
