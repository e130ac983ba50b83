// A player's screen reader presses the controls it is shown of the platform's
// windows (the page mirrors them as its own buttons, check boxes, radio
// buttons and menu items): each press does what a tap on the control does,
// and a press of anything that takes no press does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "tests/support/game_session.h"

namespace {

using testing_support::GameSession;
using Node = platform::AccessibleNode;
using Role = Node::Role;

std::optional<Node> Find(GameSession& game, Role role, const std::u16string& name) {
  for (const Node& node : game.driver().Windows()) {
    if (node.role == role && node.name == name) {
      return node;
    }
  }
  return std::nullopt;
}

// Presses the control so named, as the screen reader would; fails the test
// when no such control is shown.
void PressNamed(GameSession& game, Role role, const std::u16string& name) {
  const std::optional<Node> node = Find(game, role, name);
  ASSERT_TRUE(node) << "no control named " << testing::PrintToString(name);
  game.driver().Activate(node->id);
}

bool AnyDialog(GameSession& game) {
  const std::vector<Node> nodes = game.driver().Windows();
  return std::any_of(nodes.begin(), nodes.end(),
                     [](const Node& node) { return node.role == Role::Dialog; });
}

TEST(ReaderPress, TheWelcomeBoxMenusRadioButtonsCheckBoxesAndDoneWorkAsTaps) {
  GameSession game;
  ASSERT_TRUE(AnyDialog(game)) << "the welcome box is described";
  PressNamed(game, Role::Button, u"No");
  EXPECT_FALSE(AnyDialog(game)) << "No closed the welcome box";

  // The menu bar's button opens its popup; the popup's item opens Settings.
  PressNamed(game, Role::MenuItem, u"Options");
  ASSERT_TRUE(Find(game, Role::Menu, u"Options")) << "the Options menu did not open";
  PressNamed(game, Role::MenuItem, u"Settings");
  ASSERT_TRUE(Find(game, Role::Dialog, u"Tirvo Settings"));
  const std::optional<Node> chosenBefore = [&]() -> std::optional<Node> {
    for (const Node& node : game.driver().Windows()) {
      if (node.role == Role::RadioButton && node.checked) return node;
    }
    return std::nullopt;
  }();
  ASSERT_TRUE(chosenBefore);
  std::optional<Node> other;
  for (const Node& node : game.driver().Windows()) {
    if (node.role == Role::RadioButton && !node.checked) {
      other = node;
      break;
    }
  }
  ASSERT_TRUE(other);
  game.driver().Activate(other->id);
  EXPECT_TRUE(Find(game, Role::RadioButton, other->name)->checked);
  EXPECT_FALSE(Find(game, Role::RadioButton, chosenBefore->name)->checked);
  PressNamed(game, Role::Button, u"OK");
  EXPECT_FALSE(AnyDialog(game)) << "OK closed Settings";
  // The choice was kept, as with a tap.
  PressNamed(game, Role::MenuItem, u"Options");
  PressNamed(game, Role::MenuItem, u"Settings");
  EXPECT_TRUE(Find(game, Role::RadioButton, other->name)->checked);
  PressNamed(game, Role::Button, u"OK");

  // A check box of More Options, and the Done button of the navigation bar.
  PressNamed(game, Role::MenuItem, u"Options");
  PressNamed(game, Role::MenuItem, u"More Options...");
  const std::optional<Node> box = [&]() -> std::optional<Node> {
    for (const Node& node : game.driver().Windows()) {
      if (node.role == Role::CheckBox) return node;
    }
    return std::nullopt;
  }();
  ASSERT_TRUE(box);
  game.driver().Activate(box->id);
  EXPECT_NE(Find(game, Role::CheckBox, box->name)->checked, box->checked);
  PressNamed(game, Role::Button, u"Done");
  EXPECT_FALSE(AnyDialog(game)) << "Done closed More Options";
}

TEST(ReaderPress, WhatTakesNoPressIsLeftAsItIs) {
  GameSession game;
  const std::vector<Node> atWelcome = game.driver().Windows();
  const auto text = std::find_if(atWelcome.begin(), atWelcome.end(), [](const Node& node) {
    return node.role == Role::StaticText && !node.name.empty();
  });
  ASSERT_NE(text, atWelcome.end());
  const auto dialog = std::find_if(atWelcome.begin(), atWelcome.end(),
                                   [](const Node& node) { return node.role == Role::Dialog; });
  ASSERT_NE(dialog, atWelcome.end());
  const std::optional<Node> menuButton = Find(game, Role::MenuItem, u"Game");
  ASSERT_TRUE(menuButton);
  ASSERT_FALSE(menuButton->enabled) << "the menu bar takes no input under the welcome box";
  const std::optional<Node> no = Find(game, Role::Button, u"No");
  ASSERT_TRUE(no);

  struct Case {
    const char* what;
    std::uintptr_t node;
  };
  const Case cases[] = {
      {"the box's text", text->id},
      {"the box itself", dialog->id},
      {"a menu button under the box", menuButton->id},
      {"no node at all", 12345},
  };
  const platform::Surface before = game.driver().Screen();
  for (const Case& c : cases) {
    game.driver().Activate(c.node);
    EXPECT_TRUE(AnyDialog(game)) << c.what << " closed the box";
    EXPECT_EQ(game.driver().Screen().pixels, before.pixels) << c.what << " changed the screen";
  }
  // A button of a box that has closed is gone with it.
  game.driver().Activate(no->id);
  ASSERT_FALSE(AnyDialog(game));
  const platform::Surface closed = game.driver().Screen();
  game.driver().Activate(no->id);
  EXPECT_EQ(game.driver().Screen().pixels, closed.pixels)
      << "a press of a gone button did something";
}

}  // namespace
