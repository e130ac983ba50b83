// What a player who listens hears: the platform's description of its own
// windows, the game's announcements in the trace, and the keys that say
// things again. The whole game heard from start to end is a script with its
// expected trace (tests/scripts/spoken-game.*).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/core/backend.h"
#include "platform/include/speech.h"
#include "platform/include/window.h"
#include "store/options.h"
#include "tests/support/game_session.h"
#include "tests/support/named_case.h"

namespace {

using testing_support::GameSession;
using Role = platform::AccessibleNode::Role;

// Checks the words a listening player gets, by driving a session and reading the "say" lines of
// its trace. Listening launches a session with the single word APPLE and speech traced, and SaidIn
// picks the spoken lines out of the effects. NewEffects hands over what came since it was last
// called, so the tests call it and drop the result to separate preparation from the step they
// check. Expected lists are compared whole, which means an extra, missing or reordered line fails
// the test. Two tables cover the wording of single controls and the introductions of boxes, menus
// and screens.
GameSession::Launch Listening() {
  // The launch holds the address of this string, not its text, so it is static to outlive the
  // return from this function.
  static const std::string words = testing_support::WordListOf({"APPLE"});
  GameSession::Launch launch;
  launch.playerWordFile = &words;
  launch.traceSpeech = true;
  return launch;
}

// Keeps trace order. Searching backwards from position 0 can match only at the start of the line,
// so this is a prefix test; urgent lines, which begin "say urgent", pass it too.
std::vector<std::string> SaidIn(const std::vector<std::string>& effects) {
  std::vector<std::string> said;
  for (const std::string& line : effects) {
    if (line.rfind("say ", 0) == 0) {
      said.push_back(line);
    }
  }
  return said;
}

// In a session launched with Listening, the typed letters and the keys 1, 2 and 3 all speak; here
// the same inputs must leave no line beginning with "say", or the expected traces of other tests
// would gain lines.
TEST(Speech, NothingIsTracedUnlessATestAsks) {
  GameSession game;  // as every other test: no say lines in its trace
  game.StartFromWelcome();
  game.driver().Type(u"crane");
  game.driver().Type(u"123");
  game.driver().Advance(30000);
  for (const std::string& line : game.NewEffects()) {
    EXPECT_NE(line.rfind("say", 0), 0u) << line;
  }
}

TEST(Speech, SettingsIsDescribedWithItsControlsGroupsAndFocus) {
  GameSession game(Listening());
  game.driver().Press(u"No");
  // Drops what the start and the answer No said. The same call further down drops the dialog's
  // introduction, so that the last check sees the key presses alone.
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Settings"));
  const auto nodes = game.driver().Windows();
  const auto dialog = std::find_if(nodes.begin(), nodes.end(),
                                   [](const auto& n) { return n.role == Role::Dialog; });
  ASSERT_NE(dialog, nodes.end());
  EXPECT_EQ(dialog->name, u"Tirvo Settings");
  // A node names its parent by index in this same list, so the dialog's own index is what the
  // radio buttons must carry.
  const int dialogIndex = static_cast<int>(dialog - nodes.begin());
  std::vector<std::u16string> radios;
  for (const auto& node : nodes) {
    if (node.role == Role::RadioButton) {
      EXPECT_EQ(node.parent, dialogIndex);
      EXPECT_EQ(node.groupSize, 4);
      // Positions count from 1, while radios holds the buttons seen before this one: the first is
      // met with size 0 and must be at position 1, the fourth with size 3 and at 4.
      EXPECT_EQ(node.position, static_cast<int>(radios.size()) + 1);
      radios.push_back(platform::SpokenDescription(node));
    }
    if (node.role == Role::Button && node.name == u"OK") {
      EXPECT_TRUE(node.focused) << "the first tab stop has the focus";
    }
  }
  EXPECT_EQ(radios, (std::vector<std::u16string>{
                        u"Novice (25 seconds), radio button, 1 of 4, selected",
                        u"Player (20 seconds), radio button, 2 of 4, not selected",
                        u"Pro (15 seconds), radio button, 3 of 4, not selected",
                        u"Expert (10 seconds), radio button, 4 of 4, not selected"}));
  // The menu bar beneath is there, and takes nothing while the dialog is open.
  const auto bar = std::find_if(nodes.begin(), nodes.end(),
                                [](const auto& n) { return n.role == Role::MenuBar; });
  ASSERT_NE(bar, nodes.end());
  EXPECT_FALSE(bar->enabled);

  // Tab to the radio group, then an arrow: each move is said once.
  game.NewEffects();
  // The focus starts on OK. The first Tab goes to Cancel, the second wraps round to the chosen
  // radio button, Novice, and Down both moves to Player and selects it. With the silent Space,
  // four keys give three lines.
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_DOWN);
  game.driver().Key(VK_SPACE);  // selects what is selected: nothing new to say
  EXPECT_EQ(
      SaidIn(game.NewEffects()),
      (std::vector<std::string>{"say \"Cancel, button, 2 of 2\"",
                                "say \"Novice (25 seconds), radio button, 1 of 4, selected\"",
                                "say \"Player (20 seconds), radio button, 2 of 4, selected\""}));
}

// One row of the table below: a control's description and the exact text it must be spoken as. The
// name comes from the base and becomes part of the test's name.
struct SpokenCase : testing_support::NamedCase {
  platform::AccessibleNode node;
  std::u16string said;
};

// Builds a node by hand, so the wording is tested without opening a window. A position and size
// left at 0 stand for a control with no place in a group, and no "n of m" is then expected.
platform::AccessibleNode Node(Role role, const char16_t* name, bool checked = false,
                              int position = 0, int size = 0, bool enabled = true) {
  platform::AccessibleNode node;
  node.role = role;
  node.name = name;
  node.checked = checked;
  node.position = position;
  node.groupSize = size;
  node.enabled = enabled;
  return node;
}

class SpokenDescriptionTest : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenDescriptionTest, SaysNameRolePlaceAndState) {
  EXPECT_EQ(platform::SpokenDescription(GetParam().node), GetParam().said);
}

// The rows pin down where roles differ. Check boxes and radio buttons say their state both ways, a
// menu item only when it is checked. Trailing dots are dropped from a menu item, "Statistics..."
// becoming "Statistics", but stay in plain text, which also gets no role word. The row names are
// letters only because GoogleTest accepts no spaces or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Roles, SpokenDescriptionTest,
    ::testing::Values(
        SpokenCase{"Dialog", Node(Role::Dialog, u"About"), u"About, dialog"},
        SpokenCase{"Button", Node(Role::Button, u"OK"), u"OK, button"},
        SpokenCase{"ButtonInPlace", Node(Role::Button, u"No", false, 2, 2), u"No, button, 2 of 2"},
        SpokenCase{"DisabledButton", Node(Role::Button, u"OK", false, 0, 0, false),
                   u"OK, button, unavailable"},
        SpokenCase{"CheckBoxOn", Node(Role::CheckBox, u"Easy keys", true),
                   u"Easy keys, check box, checked"},
        SpokenCase{"CheckBoxOff", Node(Role::CheckBox, u"Easy keys"),
                   u"Easy keys, check box, not checked"},
        SpokenCase{"Radio", Node(Role::RadioButton, u"Pro", true, 3, 4),
                   u"Pro, radio button, 3 of 4, selected"},
        SpokenCase{"Text", Node(Role::StaticText, u"Finish the game first."),
                   u"Finish the game first."},
        SpokenCase{"Menu", Node(Role::Menu, u"Game"), u"Game, menu"},
        SpokenCase{"CheckedItem", Node(Role::MenuItem, u"Sound", true, 3, 5),
                   u"Sound, menu item, 3 of 5, checked"},
        SpokenCase{"ItemOpeningADialog", Node(Role::MenuItem, u"Statistics...", false, 5, 5),
                   u"Statistics, menu item, 5 of 5"},
        SpokenCase{"Dots", Node(Role::StaticText, u"Wait..."), u"Wait..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Announcements made in one call must come out in the order made, with a repeated text said again
// rather than merged, and an urgent one marked but not moved ahead of the polite ones before it.
TEST(Speech, AnnouncementsKeepTheirTurnAndRepeat) {
  GameSession game(Listening());
  game.NewEffects();
  BOOL results[6] = {};
  game.driver().Call([&] {
    results[0] = AnnounceW(u"Once.", ANNOUNCE_POLITE);
    results[1] = AnnounceW(u"Once.", ANNOUNCE_POLITE);
    results[2] = AnnounceW(u"Now!", ANNOUNCE_URGENT);
    results[3] = AnnounceW(u"", ANNOUNCE_POLITE);
    results[4] = AnnounceW(nullptr, ANNOUNCE_URGENT);
    results[5] = AnnounceW(u"Loud", 7);
  });
  EXPECT_TRUE(results[0] && results[1] && results[2]);
  // Refused are an empty text, a null text and a kind that is neither polite nor urgent. The list
  // below shows that a refused announcement leaves no line either.
  EXPECT_FALSE(results[3] || results[4] || results[5]);
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{"say \"Once.\"", "say \"Once.\"", "say urgent \"Now!\""}));
}

// The wait before typing fixes the clock: 3 of Novice's 25 seconds are gone, so the key 2 must say
// 22 seconds left. Typing takes no time in the session, so the number holds through the test.
TEST(Speech, KeysFreeInPlaySayThingsAndTypeNothing) {
  GameSession game(Listening());
  game.StartFromWelcome();
  game.driver().Advance(3000);
  game.NewEffects();
  // Each letter typed or taken back is echoed.
  game.driver().Type(u"cx");
  game.driver().Key(VK_BACK);
  game.driver().Type(u"r");
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{"say \"C\"", "say \"X\"", "say \"X erased\"", "say \"R\""}));
  game.driver().Type(u"123");
  // C and X go in, X is taken back and R goes in, which puts the cursor at column 2. The digits
  // typed since must not have moved it.
  EXPECT_EQ(GameState.cursorColumn, 2) << "the keys type nothing";
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{
                "say \"Word 1. Known: A, blank, blank, blank, blank. Row 1, typed: C R.\"",
                "say \"22 seconds left on row 1.\"", "say \"Score 0. 3 lives. Word 1.\""}));
  // Between games they are nothing: no board to speak of.
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  // Confirms the abort, which ends the game and brings up the title screen. Its announcement is
  // dropped next, so that the digits alone are judged.
  game.driver().Press(u"Yes");
  game.NewEffects();
  game.driver().Type(u"123");
  EXPECT_TRUE(SaidIn(game.NewEffects()).empty());
}

// A menu opened from the keyboard has its first item chosen at once, so the menu and "Scores, 1 of
// 5" are said in one line. Opened with a tap, as ChooseMenuItem does, it says its number of items
// instead; the table below has those lines.
TEST(Speech, MenusAreSaidAsTheyOpenAndMove) {
  GameSession game(Listening());
  game.driver().Press(u"No");
  game.NewEffects();
  game.driver().Key('O', false, true);  // Alt+O
  game.driver().Key(VK_DOWN);
  game.driver().Key(VK_DOWN);
  game.driver().Key(VK_ESCAPE);
  EXPECT_EQ(
      SaidIn(game.NewEffects()),
      (std::vector<std::string>{
          "say \"Options, menu. Scores, menu item, 1 of 5\"", "say \"Settings, menu item, 2 of 5\"",
          "say \"Sound, menu item, 3 of 5, checked\"", "say \"Options menu closed.\""}));
}

// What a listener hears as a box, dialog, menu or screen comes up: the title
// once, each button's place among the answers, the size of a menu opened
// with a tap, and the title screen with the key that starts a game.
struct IntroCase : testing_support::NamedCase {
  // What is said here is not checked; without it, what was said at the start is.
  std::function<void(GameSession&)> before;
  // The step under test: everything said while it runs must equal the list in said, in order.
  std::function<void(GameSession&)> action;
  std::vector<std::string> said;
};

// As the step before, this differs from nullptr: the start's speech is dropped, where nullptr
// keeps it for the check. As the action, it does nothing, so the welcome box's own introduction is
// what gets checked.
void Nothing(GameSession&) {}
void AnswerNo(GameSession& game) { game.driver().Press(u"No"); }
void StartAGame(GameSession& game) { game.StartFromWelcome(); }

class IntroductionTest : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroductionTest, SaysWhatCameUpAndHowToGoOn) {
  GameSession game(Listening());
  // An empty std::function counts as false, and then neither the preparation nor the dropping of
  // earlier lines takes place.
  if (GetParam().before) {
    GetParam().before(game);
    game.NewEffects();
  }
  GetParam().action(game);
  EXPECT_EQ(SaidIn(game.NewEffects()), GetParam().said);
}

// Rows whose action uses ChooseMenuItem expect two lines, the menu opening and then the box or
// screen it leads to. A button among several says its place, as in "No, button, 2 of 2", and a
// lone OK says none. A preparation may leave a dialog open on purpose, so that the action is just
// the press that closes it.
INSTANTIATE_TEST_SUITE_P(
    Speech, IntroductionTest,
    ::testing::Values(
        IntroCase{"WelcomeBoxCountsItsAnswers",
                  nullptr,
                  Nothing,
                  {"say \"Start Your Game, dialog. Tirvo - by the Tirvo project. "
                   "tirvo.github.io. Bring your own words: see Help (F1). Check it out! Are you "
                   "ready to Rumble? Yes, button, 1 of 2\""}},
        IntroCase{"TabReachesTheOtherAnswer",
                  Nothing,
                  [](GameSession& game) { game.driver().Key(VK_TAB); },
                  {"say \"No, button, 2 of 2\""}},
        IntroCase{"AbortBoxFocusesNo",
                  StartAGame,
                  [](GameSession& game) { game.driver().ChooseMenuItem(u"Game", u"Abort"); },
                  {"say \"Game, menu, 7 items.\"",
                   "say \"Abort, dialog. Sure you wanna ABORT the game? No, button, 2 of 2\""}},
        IntroCase{"LoneButtonHasNoPlace",
                  StartAGame,
                  [](GameSession& game) { game.driver().ChooseMenuItem(u"Game", u"About"); },
                  {"say \"Game, menu, 7 items.\"",
                   "say \"About, dialog. Finish the game first. OK, button\""}},
        IntroCase{"SettingsSaysItsTitleOnce",
                  AnswerNo,
                  [](GameSession& game) { game.driver().ChooseMenuItem(u"Options", u"Settings"); },
                  {"say \"Options, menu, 5 items.\"",
                   "say \"Tirvo Settings, dialog. Play Level. Novice (25 seconds), radio button, "
                   "1 of 4, selected. OK, button, 1 of 2\""}},
        IntroCase{"SettingsTakenSayTheLevel",
                  [](GameSession& game) {
                    AnswerNo(game);
                    game.driver().ChooseMenuItem(u"Options", u"Settings");
                  },
                  [](GameSession& game) {
                    // The choice is spoken when made, and the level once more when OK takes it.
                    // That second line stands in place of "Tirvo Settings closed.", which the
                    // Cancel row expects.
                    game.driver().Select(u"Pro (15 seconds)");
                    game.driver().Press(u"OK");
                  },
                  {"say \"Pro (15 seconds), radio button, 3 of 4, selected\"",
                   "say \"Level: Pro, 15 seconds a row.\""}},
        // Closed with nothing said of its own, a dialog is said closed.
        IntroCase{"SettingsCancelledSayClosed",
                  [](GameSession& game) {
                    AnswerNo(game);
                    game.driver().ChooseMenuItem(u"Options", u"Settings");
                  },
                  [](GameSession& game) { game.driver().Press(u"Cancel"); },
                  {"say \"Tirvo Settings closed.\""}},
        IntroCase{
            "MoreOptionsSaysItsTitleOnce",
            AnswerNo,
            [](GameSession& game) { game.driver().ChooseMenuItem(u"Options", u"More Options..."); },
            {"say \"Options, menu, 5 items.\"",
             "say \"More Options, dialog. High-contrast marks, check box, not checked\""}},
        IntroCase{"TitleScreenAfterNo",
                  Nothing,
                  AnswerNo,
                  {"say \"Title screen, no game running. Alt+G, then Enter, starts a new "
                   "game.\""}},
        IntroCase{"TitleScreenAfterAbort",
                  [](GameSession& game) {
                    game.StartFromWelcome();
                    // Leaves the question open with its speech dropped; the action then answers
                    // Yes, and the title screen's line is all that may follow.
                    game.driver().ChooseMenuItem(u"Game", u"Abort");
                  },
                  [](GameSession& game) { game.driver().Press(u"Yes"); },
                  {"say \"Title screen, no game running. Alt+G, then Enter, starts a new "
                   "game.\""}},
        IntroCase{"TitleScreenAfterGameOver",
                  [](GameSession& game) {
                    game.StartFromWelcome();
                    // 25000 ms is one Novice row, so 75000 ms uses up three rows and the three
                    // lives. The game-over message then waits for the Enter that the action
                    // presses.
                    game.driver().Advance(3 * 25000);  // three rows run out: no life left
                  },
                  [](GameSession& game) { game.driver().Key(VK_RETURN); },
                  {"say \"Title screen. The game is over, final score 0. Alt+G, then Enter, "
                   "starts a new game.\""}},
        IntroCase{"HighScoresSayHowToGoOn",
                  AnswerNo,
                  [](GameSession& game) { game.driver().ChooseMenuItem(u"Options", u"Scores"); },
                  {"say \"Options, menu, 5 items.\"",
                   "say \"High scores. Novice 0. Player 0. Pro 0. Expert 0. Alt+G, then Enter, "
                   "starts a new game.\""}},
        IntroCase{"HighScoresLeftWithEasyKeys",
                  [](GameSession& game) {
                    // Set straight in the options record, before any title screen appears, since
                    // the hint is worded by this option: "Enter starts" with it, "Alt+G, then
                    // Enter, starts" without.
                    game.driver().Call([] { PlayerOptions.on[OPTION_EASY_KEYS] = 1; });
                    AnswerNo(game);
                    game.driver().ChooseMenuItem(u"Options", u"Scores");
                  },
                  [](GameSession& game) { game.driver().Key(VK_RETURN); },
                  {"say \"Title screen, no game running. Enter starts a new game.\""}},
        IntroCase{"TitleScreenWithEasyKeys",
                  [](GameSession& game) {
                    game.driver().Call([] { PlayerOptions.on[OPTION_EASY_KEYS] = 1; });
                    game.StartFromWelcome();
                    game.driver().Advance(3 * 25000);
                  },
                  [](GameSession& game) { game.driver().Key(VK_RETURN); },
                  {"say \"Title screen. The game is over, final score 0. Enter starts a new "
                   "game.\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Statistics screen's figures, which the game draws, are said as it
// opens and as its pages turn; 1, 2 and 3 say the figures, the chart and the
// last game again, whichever control has the focus, and only there.
TEST(Speech, StatisticsAreSaidAsTheScreenOpensAndOnRequest) {
  // These figures follow from the game played below. APPLE is found, the second word is missed,
  // and the third, cut short by Abort, counts as missed too: 1 of 3, or 33 percent. The miss ends
  // the streak at 0 and leaves the best at 1. With one game played, its 122 points are both best
  // score and average.
  const std::string noviceFigures =
      "say \"Novice statistics. Games played: 1. Words found: 1 of 3, 33 percent. Best score "
      "122, average 122.0. Word streak: 0, best 1. Average time left: 22.0 seconds. Rows timed "
      "out: 0.\"";
  GameSession game(Listening());
  // The daily page speaks today's date, so the clock is set to a known day before play; otherwise
  // the expected text would change with the day of the run.
  game.driver().SetLocalTime(platform::LocalDateTime{2026, 12, 17, 4, 10, 0, 0});
  game.StartFromWelcome();
  game.driver().Advance(3000);
  game.driver().Type(u"apple");  // found on row 1 with 22 s left: 122 points
  game.driver().Key(VK_RETURN);
  // Five wrong rows use up the word. A row is judged as its fifth letter arrives, so no Enter is
  // needed, and as no time passes between them no row counts as timed out.
  for (int row = 1; row <= 5; ++row) {
    game.driver().Type(u"zzzzz");  // missed
  }
  // Leaves the message about the missed word and brings up the third word, the one that Abort then
  // cuts short.
  game.driver().Key(VK_RETURN);
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  game.driver().Press(u"Yes");
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Statistics..."));
  // The figures are expected twice in a row: once as the screen opens on Novice, and once for the
  // key 1. Keys 2 and 3 add the chart and the last game.
  game.driver().Type(u"123");
  EXPECT_EQ(
      SaidIn(game.NewEffects()),
      (std::vector<std::string>{
          "say \"Options, menu, 5 items.\"",
          "say \"Statistics, dialog. Previous page, button, 1 of 4\"", noviceFigures, noviceFigures,
          "say \"Found on row 1: 1, row 2: 0, row 3: 0, row 4: 0, row 5: 0. Missed: 2. Last "
          "game: row 1: 1, missed: 2.\"",
          "say \"Last game: score 122, 1 of 3 words found.\""}));
  // A page turned is said; before Novice come the day's runs.
  game.driver().Key(VK_SPACE);
  // The key 1 is left out here because turning the page has already said the daily figures.
  game.driver().Type(u"23");
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{"say \"Daily statistics. Days played: 0. Daily streak: 0, "
                                      "best 0. Best daily score: 0. Today, 2026-12-17: not "
                                      "played yet.\"",
                                      "say \"The daily page has no chart.\"",
                                      "say \"No daily run yet.\""}));
  // Tab moves from Previous page to Next page. The two Spaces then go from Daily to Novice and on
  // to Player, each page speaking as it comes, and the key 2 asks for Player's empty chart.
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_SPACE);
  game.driver().Key(VK_SPACE);
  game.driver().Type(u"2");
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{"say \"Next page, button, 2 of 4\"", noviceFigures,
                                      "say \"Player statistics. No games played.\"",
                                      "say \"No games played: the chart is empty.\""}));
  // In a box over the screen the keys are the box's, and after it nobody's.
  ASSERT_TRUE(game.driver().Press(u"Reset statistics"));
  // Drops the question's own introduction, so that what is left comes from the digit typed over
  // it, the answer No, the Escape that closes the screen and the digits after it.
  game.NewEffects();
  game.driver().Type(u"1");
  game.driver().Press(u"No");
  game.driver().Key(VK_ESCAPE);
  game.driver().Type(u"123");
  for (const std::string& line : SaidIn(game.NewEffects())) {
    // Closing the box and the screen may speak, so silence is not demanded. The search is for
    // "statistics." with its full stop, the words that open a page's figures, as in "Novice
    // statistics."
    EXPECT_EQ(line.find("statistics."), std::string::npos) << line;
  }
}

}  // namespace
