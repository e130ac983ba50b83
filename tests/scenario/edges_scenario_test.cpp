// The edges of play, through the real program: a held key, help from the
// menu and a help viewer that can't be started, and the Easy keys option
// (a game ended by a slip is asked about first).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "store/options.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

// Drives whole games through GameSession: tests send keys, taps, menu choices and passing time
// through driver(), then check GameState and the trace of effects, its lines for boxes, timers and
// started programs. NewEffects hands over the lines gathered since its last call, so it is called
// just before an action to leave in the trace only what that action causes. The Easy keys tests
// first write options.conf and restart, which brings the welcome prompt back. The parameterised
// tests run the same steps for several ways of ending a game, or several places where Ctrl+Q is
// pressed.
const std::string kHelpViewer = "process \"peghelp.exe\" \"file:Tirvo.htm#Playing_Tirvo\"";
const std::string kEndThisGame = "box \" Tirvo\" \"End this game?\" 0x124";

// Takes all five cells of the row whether typed or not, so an untyped cell shows as a space: one
// typed B gives "B" and four spaces.
std::u16string RowLetters(int row) {
  return std::u16string(GameState.letters[row], GameState.letters[row] + 5);
}

// --- a held key --------------------------------------------------------------

TEST(HeldKey, TypesItsLetterOnce) {
  GameSession game({"CRANE"});
  game.StartFromWelcome();
  game.driver().Hold(u'b', 10);  // a second of auto-repeat
  // Ten repeats taken as typing would fill the five cells and have the row judged, so the letters,
  // the row and the cursor are all checked.
  EXPECT_EQ(RowLetters(1), u"B    ");
  EXPECT_EQ(GameState.currentRow, 1) << "no row was judged";
  EXPECT_EQ(GameState.cursorColumn, 1);
  // The next press of the key is the player's again.
  game.driver().Type(u"b");
  EXPECT_EQ(RowLetters(1), u"BB   ");
}

// Row 2 has three letters and gets ten backspaces. The seven left over would eat into SLATE in row
// 1 if erasing crossed into the row above.
TEST(HeldKey, BackspaceGoesOnErasingButOnlyInTheRowBeingTyped) {
  GameSession game({"CRANE"});
  game.StartFromWelcome();
  game.driver().Type(u"slate");  // row 1 judged
  game.driver().Type(u"cra");
  ASSERT_EQ(GameState.currentRow, 2);
  game.driver().Hold(u'\b', 10);
  EXPECT_EQ(RowLetters(2), u"     ") << "every letter of the row erased";
  EXPECT_EQ(GameState.cursorColumn, 0);
  EXPECT_EQ(RowLetters(1), u"SLATE") << "the judged row stays";
  EXPECT_EQ(GameState.currentRow, 2);
}

// The first Enter leaves the result and starts word 2. The repeats then arrive while that word is
// in play and must do nothing to it.
TEST(HeldKey, EnterHeldAfterAWordLeavesItsResultOnce) {
  GameSession game({"CRANE", "PLANT"});
  game.StartFromWelcome();
  game.driver().Type(u"crane");
  ASSERT_EQ(GameState.phase, Result);
  game.driver().Hold(u'\r', 10);
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.gameNumber, 2) << "one word on, not more";
}

// --- help --------------------------------------------------------------------

TEST(Help, TheGameMenuOpensTheHelpPageAsF1Does) {
  GameSession game;
  game.StartFromWelcome();
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Help"));
  // The whole list is compared, so a box or a stopped timer beside the viewer would fail the test
  // too.
  EXPECT_EQ(game.NewEffects(), std::vector<std::string>{kHelpViewer});
  EXPECT_EQ(GameState.phase, Playing) << "the row goes on";
}

// The desktop's opener can't be started: a box says where the page is, and a
// running row holds its clock while the box is open.
TEST(Help, AViewerThatCantStartGivesABoxNamingThePage) {
  GameSession::Launch launch;
  launch.helpOpenerStarts = false;
  GameSession game{launch};
  game.StartFromWelcome();
  game.driver().Advance(3000);
  // Read once for both turns of the loop: no time is advanced between OK and the next opening, so
  // the second turn must find the same seconds left.
  const int secondsLeft = GameState.rowSeconds[1];
  game.NewEffects();
  for (const bool fromMenu : {false, true}) {
    SCOPED_TRACE(fromMenu ? "Game > Help" : "F1");
    if (fromMenu) {
      ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Help"));
    } else {
      game.driver().Key(VK_F1);
    }
    const std::vector<std::string> effects = game.NewEffects();
    // The viewer's start, the box and the stopped timer make three. The ASSERT also keeps
    // effects[0] below within the list.
    ASSERT_GE(effects.size(), 3u);
    EXPECT_EQ(effects[0], kHelpViewer);
    std::string box;
    for (const std::string& effect : effects) {
      // rfind with position 0 matches at the start of the line only, so this picks the box titled
      // Help.
      if (effect.rfind("box \" Help\"", 0) == 0) box = effect;
    }
    ASSERT_FALSE(box.empty()) << "no box";
    EXPECT_NE(box.find("The help page can't be shown here. Open it in a browser:"),
              std::string::npos);
    // The installed page, its path broken into the box's lines after a "/".
    std::string path;
    // The trace writes a line break as a backslash and an n, so the marker is three characters
    // long and adding 3 lands on the first character of the path.
    const std::size_t start = box.find(":\\n") + 3;
    for (std::size_t i = start; i < box.rfind('"'); ++i) {
      if (box.compare(i, 2, "\\n") == 0) {
        // Steps onto the n, and the loop's own step then passes it: a path shown as "/usr/", a
        // break and "share" is joined to "/usr/share".
        ++i;
      } else {
        path += box[i];
      }
    }
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(std::filesystem::path(path).filename(), "Tirvo.htm");
    EXPECT_NE(std::find(effects.begin(), effects.end(), "timer kill 100"), effects.end())
        << "the clock holds behind the box";
    game.driver().Advance(10000);
    EXPECT_EQ(GameState.rowSeconds[1], secondsLeft);
    ASSERT_TRUE(game.driver().Press(u"OK"));
    EXPECT_TRUE(game.Saw("timer set 100 1000")) << "and goes on after it";
    // Drops this turn's lines, so that the next turn's effects begin with its own start of the
    // viewer.
    game.NewEffects();
  }
}

// Two boxes are open, one over the other. Closing the upper one must not restart the clock that
// the lower one stopped; it restarts when the Pause box is closed.
TEST(Help, AViewerThatCantStartUnderAPauseLeavesTheClockHeld) {
  GameSession::Launch launch;
  launch.helpOpenerStarts = false;
  GameSession game{launch};
  game.StartFromWelcome();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Pause"));
  game.NewEffects();
  game.driver().Key(VK_F1);
  ASSERT_TRUE(game.driver().Press(u"OK"));  // the help box
  EXPECT_FALSE(game.Saw("timer set 100 1000")) << "the Pause box still holds the clock";
  const int secondsLeft = GameState.rowSeconds[1];
  game.driver().Advance(5000);
  EXPECT_EQ(GameState.rowSeconds[1], secondsLeft);
  ASSERT_TRUE(game.driver().Press(u"OK"));  // the Pause box
  EXPECT_TRUE(game.Saw("timer set 100 1000"));
}

// --- easy keys ---------------------------------------------------------------

// A game whose options file has Easy keys on (or off), with the welcome
// prompt open.
void TurnEasyKeys(GameSession& game, bool on) {
  std::filesystem::create_directories(game.home().ConfigFolder());
  WriteWholeFile(game.home().ConfigFolder() + "/options.conf",
                 on ? "easy-keys = 1\n" : "easy-keys = 0\n");
  // The session is already running when the file is written, so the program is started again to
  // read it. The check after it shows that the option took the value wanted.
  game.Restart();
  ASSERT_EQ(OptionOn(OPTION_EASY_KEYS), on);
}

enum class Ending { New, Exit, CloseButton, ControlQ };

// One way of ending a game, with the name it has in the test list.
struct EndingCase {
  const char* name;
  Ending ending;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// Returns void because a failing gtest ASSERT leaves the function with a plain return.
void EndTheGame(GameSession& game, Ending ending) {
  switch (ending) {
    case Ending::New:
      ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"New"));
      break;
    case Ending::Exit:
      ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Exit"));
      break;
    case Ending::CloseButton:
      game.driver().RequestClose();
      break;
    case Ending::ControlQ:
      // The second argument is the Control key; a third, left out here, would be Alt.
      game.driver().Key('Q', true);
      break;
  }
}

// Whether the game ended as that way of ending ends it: a fresh first word
// for New, the program's end for the others.
bool EndedAs(GameSession& game, Ending ending) {
  if (ending == Ending::New) {
    // PlayABit stops in word 2 with the cursor at column 2, so word 1 with the cursor at column 0
    // can't be the old game still going on.
    return !game.driver().Finished() && GameState.phase == Playing && GameState.gameNumber == 1 &&
           GameState.currentRow == 1 && GameState.cursorColumn == 0;
  }
  // The exit code is looked at only once the program has finished.
  return game.driver().Finished() && game.driver().ExitCode() == 0;
}

class EndingAGame : public ::testing::TestWithParam<EndingCase> {
 protected:
  // A game under way: a word solved, the next one begun with two letters.
  void PlayABit(GameSession& game) {
    game.StartFromWelcome();
    game.driver().Type(u"crane");
    // Leaves the result of the solved word; without it "pl" would not be typed into the second
    // word.
    game.driver().Key(VK_RETURN);
    game.driver().Type(u"pl");
    game.driver().Advance(2000);
    ASSERT_EQ(GameState.phase, Playing);
  }
};

// Takes the score, the word and the seconds left before the question, and compares them after No.
// The effects are compared in order: the clock stops before the box opens, and starts again after
// the answer.
TEST_P(EndingAGame, WithEasyKeysIsAskedAndNoChangesNothing) {
  GameSession game({"CRANE", "PLANT"});
  TurnEasyKeys(game, true);
  PlayABit(game);
  const int score = GameState.score;
  const int word = GameState.gameNumber;
  const int secondsLeft = GameState.rowSeconds[1];
  game.NewEffects();
  EndTheGame(game, GetParam().ending);
  const std::vector<std::string> effects = game.NewEffects();
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0], "timer kill 100");
  EXPECT_EQ(effects[1], kEndThisGame);
  game.driver().Advance(7000);
  EXPECT_EQ(GameState.rowSeconds[1], secondsLeft) << "the clock holds while asked";

  ASSERT_TRUE(game.driver().Press(u"No"));
  EXPECT_EQ(game.NewEffects(), (std::vector<std::string>{"answer No", "timer set 100 1000"}));
  EXPECT_FALSE(game.driver().Finished());
  EXPECT_EQ(GameState.phase, Playing);
  EXPECT_EQ(GameState.score, score);
  EXPECT_EQ(GameState.gameNumber, word);
  EXPECT_EQ(RowLetters(1), u"PL   ");
  game.driver().Advance(1000);
  // The 2 seconds before the question and the 7 during it are whole, so one more second takes
  // exactly one off: with 23 left before, 22 are left now.
  EXPECT_EQ(GameState.rowSeconds[1], secondsLeft - 1) << "the clock goes on";
}

// The question has to be seen before Yes is pressed; after that the game must end just as it does
// with the option off.
TEST_P(EndingAGame, WithEasyKeysYesEndsTheGame) {
  GameSession game({"CRANE", "PLANT"});
  TurnEasyKeys(game, true);
  PlayABit(game);
  EndTheGame(game, GetParam().ending);
  ASSERT_TRUE(game.Saw(kEndThisGame));
  ASSERT_TRUE(game.driver().Press(u"Yes"));
  EXPECT_TRUE(EndedAs(game, GetParam().ending));
}

TEST_P(EndingAGame, WithoutEasyKeysEndsAtOnceAsDesigned) {
  GameSession game({"CRANE", "PLANT"});
  TurnEasyKeys(game, false);
  PlayABit(game);
  game.NewEffects();
  EndTheGame(game, GetParam().ending);
  EXPECT_FALSE(game.Saw(kEndThisGame));
  EXPECT_TRUE(EndedAs(game, GetParam().ending));
}

// No at the welcome prompt leaves no game to lose, so the option must not ask: New starts a game
// at once, and the other ways end the program.
TEST_P(EndingAGame, WithEasyKeysIsNotAskedBetweenGames) {
  GameSession game({"CRANE", "PLANT"});
  TurnEasyKeys(game, true);
  game.driver().Press(u"No");  // the welcome prompt: no game
  game.NewEffects();
  EndTheGame(game, GetParam().ending);
  EXPECT_FALSE(game.Saw(kEndThisGame));
  if (GetParam().ending == Ending::New) {
    EXPECT_EQ(GameState.phase, Playing);
  } else {
    EXPECT_TRUE(game.driver().Finished());
  }
}

// A new Ending needs a row here as well as a case in EndTheGame. The names become part of the test
// names, so they must differ and have no spaces.
INSTANTIATE_TEST_SUITE_P(Ways, EndingAGame,
                         ::testing::Values(EndingCase{"New", Ending::New},
                                           EndingCase{"Exit", Ending::Exit},
                                           EndingCase{"CloseButton", Ending::CloseButton},
                                           EndingCase{"ControlQ", Ending::ControlQ}),
                         [](const auto& info) { return std::string(info.param.name); });

// The session ending the game (SIGTERM, a logout) is never asked about: a
// question would hold the logout up until the game is killed, and the
// game's record with it.
TEST(SessionEnd, EndsTheGameWithoutAskingEvenUnderTheQuestion) {
  for (const bool questionOpen : {false, true}) {
    SCOPED_TRACE(questionOpen ? "under the question" : "in play");
    GameSession game({"CRANE", "PLANT"});
    TurnEasyKeys(game, true);
    game.StartFromWelcome();
    game.driver().Type(u"crane");
    game.driver().Key(VK_RETURN);
    game.driver().Type(u"pl");
    ASSERT_EQ(GameState.phase, Playing);
    if (questionOpen) {
      game.driver().RequestClose();
      ASSERT_TRUE(game.Saw(kEndThisGame));
    }
    // Clears the question that the close request may have opened, so that the next check would
    // catch a second one asked by the session's end.
    game.NewEffects();
    game.driver().Terminate();
    EXPECT_FALSE(game.Saw(kEndThisGame));
    EXPECT_TRUE(game.driver().Finished());
    EXPECT_EQ(game.driver().ExitCode(), 0);
    std::string history;
    // Read after the program has ended: the record of the unfinished game must already be in the
    // file by then.
    ReadWholeFile(game.home().GameFolder() + "/history.txt", &history);
    EXPECT_NE(history.find(" end=close words=f1."), std::string::npos) << history;
  }
}

// Ctrl+Q reaches the game from under a box or an open menu with Easy keys
// on; without them it does nothing there, as designed.
struct UnderCase {
  const char* name;
  // Yes to the welcome prompt, else No. It also tells the test whether a game is under way, and so
  // whether Ctrl+Q must ask first; a row that stays in the prompt has it false.
  bool startGame;
  const char16_t* popup;  // the menu to open; null: stay in the welcome prompt
  const char16_t* item;   // its item that opens a box; null: leave the menu open
};
void PrintTo(const UnderCase& c, std::ostream* os) { *os << c.name; }

class ControlQUnder : public ::testing::TestWithParam<UnderCase> {
 protected:
  // Leaves the game in the place the row names: the welcome prompt, a box opened from a menu, or
  // just the open menu.
  void OpenIt(GameSession& game) {
    const UnderCase& c = GetParam();
    if (c.popup == nullptr) return;
    game.driver().Press(c.startGame ? u"Yes" : u"No");
    if (c.item != nullptr) {
      ASSERT_TRUE(game.driver().ChooseMenuItem(c.popup, c.item));
    } else {
      game.driver().Key(c.popup[0], false, true);  // Alt and the menu's letter
    }
  }
};

// Only a row with a game under way gets the question, and needs Yes; from the other places the
// program ends at once.
TEST_P(ControlQUnder, EndsTheProgramWithEasyKeys) {
  GameSession game({"CRANE"});
  TurnEasyKeys(game, true);
  OpenIt(game);
  game.driver().Key('Q', true);
  if (GetParam().startGame) {
    ASSERT_TRUE(game.Saw(kEndThisGame));
    ASSERT_TRUE(game.driver().Press(u"Yes"));
  }
  EXPECT_TRUE(game.driver().Finished());
  EXPECT_EQ(game.driver().ExitCode(), 0);
}

TEST_P(ControlQUnder, DoesNothingWithoutEasyKeys) {
  GameSession game({"CRANE"});
  TurnEasyKeys(game, false);
  OpenIt(game);
  game.NewEffects();
  game.driver().Key('Q', true);
  EXPECT_FALSE(game.driver().Finished());
  // An empty list means that the key opened no box and touched no timer, beyond not ending the
  // program.
  EXPECT_EQ(game.NewEffects(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Places, ControlQUnder,
                         ::testing::Values(UnderCase{"WelcomePrompt", false, nullptr, nullptr},
                                           UnderCase{"PauseBox", true, u"Game", u"Pause"},
                                           UnderCase{"OpenMenu", false, u"G", nullptr},
                                           UnderCase{"AboutDialog", false, u"Game", u"About"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter means two things here, by phase: on the high scores it goes back to the picture, and on
// the picture it starts a game. A click is tried for the first step alone.
TEST(EasyKeys, EnterOrAClickLeavesTheHighScoresAndEnterStartsAGame) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "a click" : "Enter");
    GameSession game({"CRANE"});
    TurnEasyKeys(game, true);
    game.driver().Press(u"No");
    ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Scores"));
    ASSERT_EQ(GameState.phase, HighScores);
    if (click) {
      game.driver().Tap(120, 150);
    } else {
      game.driver().Key(VK_RETURN);
    }
    EXPECT_EQ(GameState.phase, Idle);
    game.driver().Key(VK_RETURN);
    EXPECT_EQ(GameState.phase, Playing) << "Enter on the picture starts a game";
    EXPECT_EQ(GameState.gameNumber, 1);
  }
}

TEST(EasyKeys, OffTheHighScoresAndThePictureTakeNoEnterNorClick) {
  GameSession game({"CRANE"});
  TurnEasyKeys(game, false);
  game.driver().Press(u"No");
  game.driver().Key(VK_RETURN);
  EXPECT_EQ(GameState.phase, Idle);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Scores"));
  // Drops what opening the scores caused, so that the empty list below speaks for the Enter and
  // the click.
  game.NewEffects();
  game.driver().Key(VK_RETURN);
  game.driver().Tap(120, 150);
  EXPECT_EQ(GameState.phase, HighScores);
  EXPECT_EQ(game.NewEffects(), std::vector<std::string>{});
}

// Runs with the option on and off. On, Escape closes the dialog and the main window is active
// again; off, the dialog stays and its own button has to close it before the next step.
TEST(EasyKeys, EscapeClosesAboutAndSettingsWithoutAChange) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "Easy keys on" : "off");
    GameSession game({"CRANE"});
    TurnEasyKeys(game, on);
    game.driver().Press(u"No");
    const int level = GameState.level;
    ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"About"));
    game.driver().Key(VK_ESCAPE);
    HWND active = nullptr;
    game.driver().Call([&] { active = GetActiveWindow(); });
    EXPECT_EQ(active == game.MainWindow(), on) << "About";
    if (!on) {
      ASSERT_TRUE(game.driver().Press(u"Alrighty Then!"));
    }

    ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Settings"));
    // Picks a level without confirming it, so that leaving the dialog has a choice to throw away.
    ASSERT_TRUE(game.driver().Select(u"Expert (10 seconds)"));
    game.NewEffects();
    game.driver().Key(VK_ESCAPE);
    game.driver().Call([&] { active = GetActiveWindow(); });
    EXPECT_EQ(active == game.MainWindow(), on) << "Settings";
    if (!on) {
      ASSERT_TRUE(game.driver().Press(u"Cancel"));
    }
    EXPECT_EQ(GameState.level, level) << "Escape is Cancel";
    // The level in memory could be right while the file was changed, so the trace is searched for
    // a save of the settings too.
    EXPECT_FALSE(game.Saw("file write \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" ok"));
  }
}

}  // namespace
