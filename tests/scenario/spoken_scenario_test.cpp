// What a player who listens hears: the platform's description of its own
// windows, the game's announcements in the trace, and the keys that say
// things again. The whole game heard from start to end is a script with its
// expected trace (tests/scripts/spoken-game.*).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/core/backend.h"
#include "platform/include/speech.h"
#include "platform/include/window.h"
#include "tests/support/game_session.h"
#include "tests/support/named_case.h"

namespace {

using testing_support::GameSession;
using Role = platform::AccessibleNode::Role;

GameSession::Launch Listening() {
  static const std::string words = testing_support::WordListOf({"APPLE"});
  GameSession::Launch launch;
  launch.playerWordFile = &words;
  launch.traceSpeech = true;
  return launch;
}

std::vector<std::string> SaidIn(const std::vector<std::string>& effects) {
  std::vector<std::string> said;
  for (const std::string& line : effects) {
    if (line.rfind("say ", 0) == 0) {
      said.push_back(line);
    }
  }
  return said;
}

std::vector<platform::AccessibleNode> Describe(GameSession& game) {
  std::vector<platform::AccessibleNode> nodes;
  game.driver().Call([&] { nodes = platform::DescribeWindows(); });
  return nodes;
}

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
  game.NewEffects();
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Options", u"Settings"));
  const auto nodes = Describe(game);
  const auto dialog = std::find_if(nodes.begin(), nodes.end(),
                                   [](const auto& n) { return n.role == Role::Dialog; });
  ASSERT_NE(dialog, nodes.end());
  EXPECT_EQ(dialog->name, u"Tirvo Settings");
  const int dialogIndex = static_cast<int>(dialog - nodes.begin());
  std::vector<std::u16string> radios;
  for (const auto& node : nodes) {
    if (node.role == Role::RadioButton) {
      EXPECT_EQ(node.parent, dialogIndex);
      EXPECT_EQ(node.groupSize, 4);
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
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_TAB);
  game.driver().Key(VK_DOWN);
  game.driver().Key(VK_SPACE);  // selects what is selected: nothing new to say
  EXPECT_EQ(
      SaidIn(game.NewEffects()),
      (std::vector<std::string>{"say \"Cancel, button\"",
                                "say \"Novice (25 seconds), radio button, 1 of 4, selected\"",
                                "say \"Player (20 seconds), radio button, 2 of 4, selected\""}));
}

struct SpokenCase : testing_support::NamedCase {
  platform::AccessibleNode node;
  std::u16string said;
};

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

INSTANTIATE_TEST_SUITE_P(
    Roles, SpokenDescriptionTest,
    ::testing::Values(SpokenCase{"Dialog", Node(Role::Dialog, u"About"), u"About, dialog"},
                      SpokenCase{"Button", Node(Role::Button, u"OK"), u"OK, button"},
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
                                 u"Sound, menu item, 3 of 5, checked"}),
    [](const auto& info) { return std::string(info.param.name); });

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
  EXPECT_FALSE(results[3] || results[4] || results[5]);
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{"say \"Once.\"", "say \"Once.\"", "say urgent \"Now!\""}));
}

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
  EXPECT_EQ(GameState.cursorColumn, 2) << "the keys type nothing";
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{
                "say \"Word 1. Known: A, blank, blank, blank, blank. Row 1, typed: C R.\"",
                "say \"22 seconds left on row 1.\"", "say \"Score 0. 3 lives. Word 1.\""}));
  // Between games they are nothing: no board to speak of.
  ASSERT_TRUE(game.driver().ChooseMenuItem(u"Game", u"Abort"));
  game.driver().Press(u"Yes");
  game.NewEffects();
  game.driver().Type(u"123");
  EXPECT_TRUE(SaidIn(game.NewEffects()).empty());
}

TEST(Speech, MenusAreSaidAsTheyOpenAndMove) {
  GameSession game(Listening());
  game.driver().Press(u"No");
  game.NewEffects();
  game.driver().Key('O', false, true);  // Alt+O
  game.driver().Key(VK_DOWN);
  game.driver().Key(VK_DOWN);
  game.driver().Key(VK_ESCAPE);
  EXPECT_EQ(SaidIn(game.NewEffects()),
            (std::vector<std::string>{"say \"Options, menu. Scores, menu item, 1 of 5\"",
                                      "say \"Settings, menu item, 2 of 5\"",
                                      "say \"Sound, menu item, 3 of 5, checked\""}));
}

}  // namespace
