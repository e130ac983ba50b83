// The More Options dialog played through the real program: each option
// switched on and off, kept in its own file and read back at the next start,
// tirvo.ini never touched; the pause when the player leaves a running row;
// the input panel's keys in the colours of the marks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/colors.h"
#include "engine/game_state.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"
#include "platform/core/ui/controls.h"
#include "platform/core/ui/message_loop.h"
#include "platform/core/ui/shell_services.h"
#include "platform/include/drawing.h"
#include "platform/include/window.h"
#include "render/palette.h"
#include "store/options.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using testing_support::ReadWholeFile;
using testing_support::SettingsOf;
using testing_support::WriteWholeFile;

// Settings given to the game as tirvo.ini and compared with the file at the end, so that even a
// rewrite with other bytes would be noticed.
const std::string kSettings = SettingsOf(120, 95, 60, 33, 3, 20, 1);

std::string OptionsFile(const GameSession& game) {
  return game.home().ConfigFolder() + "/options.conf";
}

// A file that cannot be read gives a text of its own, so a test can tell a missing file from an
// empty one.
std::string Content(const std::string& path) {
  std::string bytes;
  return ReadWholeFile(path, &bytes) ? bytes : "(missing)";
}

// The folder may not exist before the game has saved anything, and creating it again does no harm.
// The game reads its options when it starts, so a caller must restart it before they take effect.
void WriteOptionsFile(const GameSession& game, const std::string& bytes) {
  std::filesystem::create_directories(game.home().ConfigFolder());
  WriteWholeFile(OptionsFile(game), bytes);
}

// Opens More Options, presses the check boxes so labelled and closes the
// dialog with Done.
void ChangeOptions(GameSession& game, const std::vector<std::u16string>& boxes) {
  // Each press turns a box round from its present state. An empty list opens the dialog and closes
  // it with nothing changed. A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  for (const std::u16string& box : boxes) {
    ASSERT_TRUE(game.driver().Press(box));
  }
  ASSERT_TRUE(game.driver().Press(u"ok"));
}

// The first three options in the order of GameOption, so a test can index the result with an
// option's value.
std::vector<int> OptionsInForce() {
  return {PlayerOptions.on[0], PlayerOptions.on[1], PlayerOptions.on[2]};
}

// A test's name from what its case says, in letters, digits and _.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  // GoogleTest takes no spaces or punctuation in a test's name, so "a running row" becomes
  // a_running_row. The cast to unsigned char is needed because isalnum is undefined for negative
  // values. Two cases whose texts differ only in such characters would get the same name.
  for (const char c : std::string(info.param.what)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

// One option as it is met in three places: the label of its box, its name in options.conf and in
// the trace, and its index among the options in force.
struct OptionCase {
  const char16_t* box;
  const char* name;
  GameOption option;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

const OptionCase kOptionCases[] = {
    {u"High-contrast marks", "high-contrast-marks", OPTION_HIGH_CONTRAST},
    {u"Colour the keyboard", "colour-keyboard", OPTION_COLOUR_KEYBOARD},
    {u"Pause when I leave", "pause-when-away", OPTION_PAUSE_WHEN_AWAY},
};

class EachOption : public testing::TestWithParam<OptionCase> {};

TEST_P(EachOption, IsSavedOnAndOffAndReadBackAtTheNextStartWithoutTouchingTirvoIni) {
  const OptionCase& c = GetParam();
  // Given settings, so that tirvo.ini exists and can be compared after all the saves and restarts.
  GameSession game({"CRANE"}, &kSettings);
  const std::string ini = game.home().GameFolder() + "/tirvo.ini";
  game.driver().Press(u"No");
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{0, 0, 0})) << "no options file: all off";

  // Drops what the start has traced, so that the list compared below holds only what the dialog
  // did.
  game.NewEffects();
  ChangeOptions(game, {c.box});
  std::vector<int> on = {0, 0, 0};
  on[c.option] = 1;
  EXPECT_EQ(OptionsInForce(), on);
  const auto effects = game.NewEffects();
  // The full list in order: the dialog opens, closes with 1, and only then is the option stored.
  // An extra effect, such as a message or a second save, would fail the comparison.
  EXPECT_EQ(effects, (std::vector<std::string>{"dialog 107", "enddialog 107 1",
                                               std::string("option ") + c.name + " 1"}));
  // A new file gets a line for the changed option only; the others stay out and count as off.
  EXPECT_EQ(Content(OptionsFile(game)), std::string(c.name) + " = 1\n");

  game.Restart();
  game.driver().Press(u"No");
  EXPECT_EQ(OptionsInForce(), on) << "read back at the next start";

  ChangeOptions(game, {c.box});
  EXPECT_TRUE(game.Saw(std::string("option ") + c.name + " 0"));
  // Switching off rewrites the line with 0 and does not remove it, so the file still has one line
  // for the option.
  EXPECT_EQ(Content(OptionsFile(game)), std::string(c.name) + " = 0\n");
  game.Restart();
  game.driver().Press(u"No");
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{0, 0, 0}));

  EXPECT_EQ(Content(ini), kSettings) << "tirvo.ini stays byte for byte";
  // The options are traced as option lines, so a line with "file write" would mean that some other
  // file had been saved.
  for (const std::string& line : game.driver().Trace()) {
    EXPECT_EQ(line.find("file write"), std::string::npos) << line;
  }
}

// Makes one test of each row in the table; without it the parameterised test above would have no
// cases to run.
INSTANTIATE_TEST_SUITE_P(Options, EachOption, testing::ValuesIn(kOptionCases));

TEST(MoreOptions, DoneWithNothingChangedAndEscapeWriteNothing) {
  GameSession game;
  game.driver().Press(u"No");
  game.NewEffects();
  ChangeOptions(game, {});
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  ASSERT_TRUE(game.driver().Press(u"High-contrast marks"));
  game.driver().Key(VK_ESCAPE);
  // Done closes the dialog with 1 and Escape with 2. No option line follows either of them: the
  // first had nothing to store, and the second throws the tick away.
  EXPECT_EQ(game.NewEffects(), (std::vector<std::string>{"dialog 107", "enddialog 107 1",
                                                         "dialog 107", "enddialog 107 2"}));
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{0, 0, 0}));
  // Not even an empty file is made when there is nothing to save.
  EXPECT_EQ(Content(OptionsFile(game)), "(missing)");
}

TEST(MoreOptions, TheKeyboardTicksTheBoxWithTheFocus) {
  GameSession game;
  game.driver().Press(u"No");
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  // The first box has the focus; Tab goes on to the second.
  game.driver().Key(VK_SPACE);
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_SPACE);
  game.driver().Key(VK_SPACE);
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_SPACE);
  ASSERT_TRUE(game.driver().Press(u"ok"));
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{1, 0, 1}));
}

TEST(MoreOptions, OpensDuringARowWithTheClockHeld) {
  GameSession game;
  game.StartFromWelcome();
  game.driver().Advance(2000);
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  // Longer than a whole row of 25 seconds: had the clock run on, the row would have been lost
  // behind the dialog.
  game.driver().Advance(30000);
  EXPECT_EQ(GameState.rowSeconds[1], 23) << "no tick while the dialog is open";
  ASSERT_TRUE(game.driver().Press(u"ok"));
  // The timer is stopped before the dialog opens and set again only after it has closed, so no
  // tick can fall in between.
  EXPECT_EQ(game.NewEffects(), (std::vector<std::string>{"timer kill 100", "dialog 107",
                                                         "enddialog 107 1", "timer set 100 1000"}));
}

struct StoredCase {
  const char* what;
  std::string before;            // the file as the player left it
  std::vector<int> readAtStart;  // the options then in force
  std::string after;             // the file once Pause when I leave is ticked
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.what; }

class StoredFile : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredFile, KeepsOtherLinesAndTakesADamagedFileAsAllOff) {
  const StoredCase& c = GetParam();
  GameSession game;
  // The session has already started once without this file, so the restart below is what makes the
  // game read it.
  WriteOptionsFile(game, c.before);
  game.Restart();
  game.driver().Press(u"No");
  EXPECT_EQ(OptionsInForce(), c.readAtStart);
  for (const std::string& effect : game.NewEffects()) {
    // Passes an effect that does not begin with box, or the box that opens each start. Any other
    // box would be a message about the file, which the game must not show.
    EXPECT_TRUE(effect.rfind("box", 0) != 0 || effect.find("Start Your Game") != std::string::npos)
        << "read silently: " << effect;
  }
  // A press only turns the box round, so this switches the option on because it is off at the
  // start of each case.
  ChangeOptions(game, {u"Pause when I leave"});
  EXPECT_EQ(Content(OptionsFile(game)), c.after);
  game.Restart();
  game.driver().Press(u"No");
  // The options read at the start must outlive the save: only the pause changes, and the others
  // come back as they were.
  std::vector<int> expected = c.readAtStart;
  expected[OPTION_PAUSE_WHEN_AWAY] = 1;
  EXPECT_EQ(OptionsInForce(), expected);
}

// First case: lines the game does not know are kept, a carriage return is dropped and the new
// option goes to the end. Second: of two lines for one option the first is rewritten and the other
// removed. Third: a line without a value switches everything off, and the old lines stay as
// comments. Fourth: the value 2 switches everything off too, and here every option is written out,
// the pause as 1 and the rest as 0, including those the file did not name.
INSTANTIATE_TEST_SUITE_P(
    Options, StoredFile,
    testing::Values(StoredCase{"unknown lines and comments",
                               "# mine\nvolume = 7\r\nhigh-contrast-marks=1\n",
                               {1, 0, 0},
                               "# mine\nvolume = 7\nhigh-contrast-marks=1\npause-when-away = 1\n"},
                    StoredCase{"a value set twice",
                               "pause-when-away = 0\ncolour-keyboard = 1\n"
                               "pause-when-away = 0",
                               {0, 1, 0},
                               "pause-when-away = 1\ncolour-keyboard = 1\n"},
                    StoredCase{"a line that is no value",
                               "colour-keyboard = 1\nloud\n",
                               {0, 0, 0},
                               "# colour-keyboard = 1\n# loud\npause-when-away = 1\n"},
                    StoredCase{"a value no option takes",
                               "colour-keyboard = 1\nhigh-contrast-marks = 2\n",
                               {0, 0, 0},
                               "colour-keyboard = 0\nhigh-contrast-marks = 0\npause-when-away = 1\n"
                               "easy-keys = 0\nreal-words-only = 0\nuse-what-you-found = 0\n"
                               "relaxed-clock = 0\n"}),
    CaseName<StoredCase>);

TEST(MoreOptions, AFailedSaveSaysSoKeepsTheOptionsAndLeavesTheFileWhole) {
  GameSession game;
  WriteOptionsFile(game, "colour-keyboard = 1\n");
  game.Restart();
  game.driver().Press(u"No");
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  ASSERT_TRUE(game.driver().Press(u"High-contrast marks"));
  // Set after the start and the tick, so that the reading goes well and only the save made by Done
  // fails.
  game.driver().Storage().SetFault(headless::FaultStorage::Fault::Commit);
  ASSERT_TRUE(game.driver().Press(u"ok"));
  EXPECT_TRUE(game.Saw("option high-contrast-marks 1 fail"));
  EXPECT_TRUE(game.Saw("box \" File Write Error\" \"Error writing options file\" 0x0"));
  game.driver().Press(u"OK");
  // Cleared once the message is answered, so the fault touches no later access to the storage.
  game.driver().Storage().SetFault(headless::FaultStorage::Fault::None);
  // The tick is in force although it was not stored, next to the option read from the file. The
  // file itself still has its old content, without a half-written line.
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{1, 1, 0})) << "in force for this run";
  EXPECT_EQ(Content(OptionsFile(game)), "colour-keyboard = 1\n");
}

// A file the game can't read as text (here a NUL byte) gives all options
// off, and is never written over: the save says so, and the options chosen
// stay in force for this run.
TEST(MoreOptions, AFileWithANulByteIsLeftByteForByteAndTheSaveSaysSo) {
  GameSession game;
  // The length is given because a string built from the literal alone would end at the NUL: 20
  // bytes for the first line, 2 for the NUL and its line end, and 7 for the comment line.
  const std::string before("colour-keyboard = 1\n\0\n# mine\n", 29);
  WriteOptionsFile(game, before);
  game.Restart();
  game.driver().Press(u"No");
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{0, 0, 0}));
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"More Options..."));
  ASSERT_TRUE(game.driver().Press(u"Pause when I leave"));
  ASSERT_TRUE(game.driver().Press(u"ok"));
  EXPECT_TRUE(game.Saw("box \" File Write Error\" \"Error writing options file\" 0x0"));
  game.driver().Press(u"OK");
  // Only the new tick is on. The colour-keyboard line stands before the NUL, yet it was not taken
  // from the file either.
  EXPECT_EQ(OptionsInForce(), (std::vector<int>{0, 0, 1})) << "in force for this run";
  EXPECT_TRUE(Content(OptionsFile(game)) == before) << "the file changed";
}

// Leaving the window.

struct LeaveCase {
  // What a player may be doing on leaving, and whether the game must pause. The step that leads
  // there is a plain function pointer, which takes RunningRow as well as a lambda that captures
  // nothing.
  const char* what;
  bool optionOn;
  // Brings the game to the moment the player leaves.
  void (*before)(GameSession& game);
  bool pauses;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

// Three seconds into the first row, with the timer running and time left, so a pause has something
// to hold.
void RunningRow(GameSession& game) {
  game.StartFromWelcome();
  game.driver().Advance(3000);
}

// The pause is due only when the option is on and the clock is running. The Abort question and
// Pause hold the row already, so a second pause is not wanted. The About refusal and an open menu
// leave the clock running, so there the pause must come.
const LeaveCase kLeaveCases[] = {
    {"a running row", true, RunningRow, true},
    {"the option off", false, RunningRow, false},
    {"no game", true, [](GameSession& game) { game.driver().Press(u"No"); }, false},
    {"a word ended", true,
     [](GameSession& game) {
       RunningRow(game);
       game.driver().Type(u"crane");
     },
     false},
    {"the high scores", true,
     [](GameSession& game) {
       game.driver().Press(u"No");
       game.driver().ChooseMenuItem(u"Options", u"Scores");
     },
     false},
    {"the row held by the Abort question", true,
     [](GameSession& game) {
       RunningRow(game);
       game.driver().ChooseMenuItem(u"Game", u"Abort");
     },
     false},
    {"the row held by Pause", true,
     [](GameSession& game) {
       RunningRow(game);
       game.driver().ChooseMenuItem(u"Game", u"Pause");
     },
     false},
    {"the row running behind the About refusal", true,
     [](GameSession& game) {
       RunningRow(game);
       game.driver().Key('A', true);
     },
     true},
    {"a menu open over a running row", true,
     [](GameSession& game) {
       RunningRow(game);
       game.driver().Key('G', false, true);
     },
     true},
};

class Leaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, PausesOnlyARowThatRuns) {
  const LeaveCase& c = GetParam();
  GameSession game({"CRANE"});
  if (c.optionOn) {
    WriteOptionsFile(game, "pause-when-away = 1\n");
    // The option is read at the start. The step that brings the game to its moment must come after
    // this, as a restart would undo it.
    game.Restart();
  }
  c.before(game);
  // A copy of the seconds of all rows, taken before leaving, to compare after a minute away.
  const std::vector<int> seconds(GameState.rowSeconds, GameState.rowSeconds + MAX_ROWS);
  game.NewEffects();
  game.driver().Leave();
  const auto effects = game.NewEffects();
  if (c.pauses) {
    // The timer stops before the box appears, so no tick can come in while it is being shown.
    EXPECT_EQ(effects, (std::vector<std::string>{
                           "timer kill 100", "box \" Tirvo\" \"Paused - OK to continue\" 0x0"}));
    EXPECT_EQ(platform::Sys().openPopup, nullptr) << "an open menu closes";
  } else {
    // The text after << is evaluated only when the check fails, and then there is at least one
    // effect, so front() is not called on an empty list.
    EXPECT_TRUE(effects.empty()) << effects.front();
  }
  game.driver().Return();
  EXPECT_TRUE(game.NewEffects().empty()) << "coming back changes nothing by itself";
  if (c.pauses) {
    // The player is back, but the box is still open. A minute is more than any row lasts, so a
    // clock that ran would show in the seconds or in the effects.
    game.driver().Advance(60000);
    EXPECT_EQ(std::vector<int>(GameState.rowSeconds, GameState.rowSeconds + MAX_ROWS), seconds);
    EXPECT_TRUE(game.NewEffects().empty()) << "no tick while the player is away";
    ASSERT_TRUE(game.driver().Press(u"OK"));
    EXPECT_EQ(game.NewEffects(), (std::vector<std::string>{"answer OK", "timer set 100 1000"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Options, Leaving, testing::ValuesIn(kLeaveCases), CaseName<LeaveCase>);

// Ticks fall at 1000 and 2000 ms. The player leaves at 2500, is back at 9500 and presses OK at
// 13500, which sets a new timer of a full second, so the next tick comes at 14500. Three ticks
// take the row from 25 to 22. The half second before leaving is not carried over.
TEST(Leaving, TheClockStopsAtTheMomentThePlayerLeavesAndGoesOnAfterOk) {
  GameSession game({"CRANE"});
  WriteOptionsFile(game, "pause-when-away = 1\n");
  game.Restart();
  game.StartFromWelcome();
  game.driver().Advance(2500);
  game.driver().Leave();
  game.driver().Advance(7000);
  game.driver().Return();
  game.driver().Advance(4000);
  game.driver().Press(u"OK");
  game.driver().Advance(1000);
  const auto trace = game.driver().Trace();
  // The last four entries, from the stop to the new start. Each begins with its time in
  // milliseconds, so the list shows when things happened as well as their order.
  const std::vector<std::string> tail(trace.end() - 4, trace.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"2500 timer kill 100",
                                            "2500 box \" Tirvo\" \"Paused - OK to continue\" 0x0",
                                            "13500 answer OK", "13500 timer set 100 1000"}))
      << "the row held from 2500 to 13500 ms";
  EXPECT_EQ(GameState.rowSeconds[1], 22) << "ticks at 1000, 2000 and 14500 ms only";
}

// The coloured keyboard.

std::uint32_t KeyFace(char16_t letter) {
  const auto centre = platform::InputPanelKeyCentre(letter);
  if (!centre) {
    return 0xFFFFFFFF;
  }
  // The second column inside the key, clear of its letter: the fill of a
  // key, or the outline where it is two pixels wide.
  return platform::Sys().screen.Pixel(centre->x - 10, centre->y - 6);
}

// The screen is composed anew before the pixel is read, because the keys may have changed since it
// was last drawn. Both steps run in the same Call, so nothing can change the picture between them.
std::uint32_t KeyFaceNow(headless::Driver& driver, char16_t letter) {
  std::uint32_t face = 0;
  driver.Call([&] {
    platform::ComposeScreen();
    face = KeyFace(letter);
  });
  return face;
}

// The face of a key without a mark, converted to the screen's own pixel form, since the tests
// compare it with pixels read from there.
const std::uint32_t kOwnKeyFace = platform::PixelFromColor(RGB(228, 232, 240));

TEST(ColouredKeyboard, KeysTakeTheBestMarkOfTheWordInThePaletteInForce) {
  struct Case {
    const char* options;
    std::uint32_t exact, present, absent;
  };
  // The normal colours, the high-contrast ones, and no options at all. In the last case the three
  // marks must leave the keys with their own look.
  const Case cases[] = {
      {"colour-keyboard = 1\n", platform::PixelFromColor(CLR_GREEN),
       platform::PixelFromColor(CLR_ORANGE), platform::PixelFromColor(CLR_RED)},
      {"colour-keyboard = 1\nhigh-contrast-marks = 1\n", platform::PixelFromColor(HC_NAVY),
       platform::PixelFromColor(HC_PRESENT), platform::PixelFromColor(HC_ABSENT)},
      {"", kOwnKeyFace, kOwnKeyFace, kOwnKeyFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    GameSession game({"CRANE", "PLANT"});
    WriteOptionsFile(game, c.options);
    game.Restart();
    game.StartFromWelcome();
    headless::Driver& driver = game.driver();
    // Either of the two words may be drawn first, so the rows to type and the keys to look at are
    // chosen from the first letter.
    const bool crane = GameState.secretWord[0] == u'C';
    // CRANE: nacre gives E exact and C, A, N, R present; PLANT: tnalp gives A
    // exact and T, N, L, P present. Then stump: S, U, M absent.
    driver.Type(crane ? u"nacre" : u"tnalp");
    driver.Type(u"stump");
    EXPECT_EQ(KeyFaceNow(driver, crane ? u'E' : u'A'), c.exact);
    EXPECT_EQ(KeyFaceNow(driver, u'N'), c.present);
    EXPECT_EQ(KeyFaceNow(driver, u'S'), c.absent);
    EXPECT_EQ(KeyFaceNow(driver, u'Q'), kOwnKeyFace) << "a letter not tried keeps its look";
    // The word itself, so that each of its letters becomes exact, including those that were only
    // present in the row before.
    driver.Type(crane ? u"crane" : u"plant");
    EXPECT_EQ(KeyFaceNow(driver, crane ? u'C' : u'P'), c.exact) << "exact over present";
  }
}

TEST(ColouredKeyboard, TheClueLetterIsFoundInItsPlaceAndTheRevealedWordIsNotTried) {
  GameSession game({"CRANE"});
  WriteOptionsFile(game, "colour-keyboard = 1\n");
  game.Restart();
  game.StartFromWelcome();
  headless::Driver& driver = game.driver();
  const std::uint32_t green = platform::PixelFromColor(CLR_GREEN);
  EXPECT_EQ(KeyFaceNow(driver, u'C'), green) << "the clue before any row";
  // C is present in scout, in the second place: it stays known in the first.
  driver.Type(u"scout");
  EXPECT_EQ(KeyFaceNow(driver, u'C'), green);
  EXPECT_EQ(KeyFaceNow(driver, u'S'), platform::PixelFromColor(CLR_RED));
  // With scout these make five rows, all wrong, so the word is missed and then revealed.
  for (int row = 0; row < 4; ++row) {
    driver.Type(u"stump");
  }
  ASSERT_EQ(GameState.phase, Result);
  ASSERT_EQ(GameState.letters[0][1], u'R') << "the word is revealed on the clue row";
  EXPECT_EQ(KeyFaceNow(driver, u'C'), green);
  // None of these letters is in scout or stump, so a colour on their keys could come only from the
  // revealed word.
  for (const char16_t letter : {u'R', u'A', u'N', u'E'}) {
    EXPECT_EQ(KeyFaceNow(driver, letter), kOwnKeyFace)
        << static_cast<char>(letter) << " was revealed, never tried";
  }
}

TEST(ColouredKeyboard, ClearsAtTheNextWord) {
  GameSession game({"CRANE", "PLANT"});
  WriteOptionsFile(game, "colour-keyboard = 1\n");
  game.Restart();
  game.StartFromWelcome();
  // A stands third in both CRANE and PLANT, so its key turns exact whichever word is drawn.
  game.driver().Type(GameState.secretWord[0] == u'C' ? u"crane" : u"plant");
  ASSERT_EQ(GameState.phase, Result);
  EXPECT_EQ(KeyFaceNow(game.driver(), u'A'), platform::PixelFromColor(CLR_GREEN))
      << "kept while the result shows";
  game.driver().Key(VK_RETURN);
  // Enter brings the next word, whose clue is C or P and not A, so the key must be back to its own
  // look before any row is typed.
  EXPECT_EQ(KeyFaceNow(game.driver(), u'A'), kOwnKeyFace);
}

}  // namespace
