// The menu bar from the game's own resources, its popups by stylus and by
// keyboard, check marks; strings and accelerators.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/core/test_backend.h"
#include "platform/core/ui/shell_services.h"
#include "platform/headless/driver.h"
#include "platform/include/dialogs.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_window.h"

namespace {

// Command identifiers from two different popups: the keyboard cases get 40009 from Game and 40014
// from Options. Tests that look for an item in the wrong popup rely on that split.
constexpr WORD kNew = 40009;
constexpr WORD kSound = 40014;

// Visible top-level windows other than the main window and its menu bar:
// the popups (and boxes) open now.
int OpenPopups(HWND main, HWND bar) {
  // A window is left out by its handle, not by its kind, so an open message box counts too. The
  // null test on Live comes before visible is read through the same pointer.
  int count = 0;
  for (HWND window : platform::Sys().zOrder) {
    if (window != main && window != bar && platform::Live(window) != nullptr &&
        platform::Live(window)->visible) {
      ++count;
    }
  }
  return count;
}

// What the main window saw, in order.
struct Seen {
  // Set before the bar is created, because the bar needs it as its parent.
  HWND main = nullptr;
  HWND bar = nullptr;
  // One string per message, such as "popup 1 with 0 open" or "command 40005/0 with 0 open", so one
  // vector comparison checks order, identifiers and the popups open at that moment.
  std::vector<std::string> events;
  // One entry per opening, so reopening the same popup adds its handle again.
  std::vector<HMENU> popupMenus;
  DWORD soundCheck = MF_CHECKED;  // what WM_INITMENUPOPUP sets on the Sound item
};
// Global because the window procedure is a plain function with no pointer to the fixture. SetUp
// replaces it whole, so nothing carries over from one test to the next.
Seen seen;

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITMENUPOPUP: {
      // wParam carries the popup's menu handle and the low word of lParam its position on the bar:
      // 0 for Game, 1 for Options.
      auto menu = reinterpret_cast<HMENU>(wParam);
      seen.popupMenus.push_back(menu);
      // The count is taken while the message is handled. "0 open" therefore shows that the new
      // popup is not yet visible and that any earlier one has already gone.
      seen.events.push_back("popup " + std::to_string(LOWORD(static_cast<WPARAM>(lParam))) +
                            " with " + std::to_string(OpenPopups(seen.main, seen.bar)) + " open");
      // Sets the mark anew at each opening, so what is drawn follows soundCheck and not the state
      // left by the last opening.
      CheckMenuItem(menu, kSound, MF_BYCOMMAND | seen.soundCheck);
      return 0;
    }
    case WM_COMMAND:
      // The high word tells the source of a command: 0 from a menu, 1 from an accelerator. It is
      // recorded so that a menu choice can't pass for a key.
      seen.events.push_back("command " + std::to_string(LOWORD(wParam)) + "/" +
                            std::to_string(HIWORD(wParam)) + " with " +
                            std::to_string(OpenPopups(seen.main, seen.bar)) + " open");
      return 0;
    case WM_CHAR:
      seen.events.push_back("char " + std::to_string(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      seen.events.push_back("tap");
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void MakeMainWindowWithMenuBar() {
  // The window must exist first, since its handle goes into hwndParent below.
  seen.main = testing_support::MakeTestWindow(u"Main", MainProcedure, u"Tirvo");
  SHMENUBARINFO info{};
  info.cbSize = sizeof info;
  info.hwndParent = seen.main;
  info.nToolBarId = 102;
  // A failed ASSERT returns from this function only, not from the test. The bar handle then stays
  // null, which SetUp checks for itself.
  ASSERT_TRUE(SHCreateMenuBar(&info));
  seen.bar = info.hwndMB;
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before the windows are made, or the handles stored by MakeMainWindowWithMenuBar would
    // be wiped.
    seen = Seen{};
    driver.Call([] { MakeMainWindowWithMenuBar(); });
    ASSERT_NE(seen.bar, nullptr);
  }

  // ASSERT can't be used in a function that returns a value, so a missing button records a failure
  // and gives (-1, -1), and the test runs on. The label is narrowed character by character for the
  // message, which suits plain ASCII labels.
  POINT Button(const std::u16string& label) {
    const auto at = platform::MenuButtonCentre(label);
    EXPECT_TRUE(at.has_value()) << "no button " << std::string(label.begin(), label.end());
    return at.value_or(POINT{-1, -1});
  }

  POINT Item(const std::u16string& label) {
    const auto at = platform::MenuItemCentre(label);
    EXPECT_TRUE(at.has_value()) << "no item " << std::string(label.begin(), label.end());
    return at.value_or(POINT{-1, -1});
  }

  void TapButton(const std::u16string& label) {
    const POINT at = Button(label);
    driver.Tap(at.x, at.y);
  }

  // The topmost popup's rectangle.
  RECT PopupRect() {
    // Takes the last window in zOrder, so it gives the popup only while one is open; otherwise it
    // measures some other window.
    RECT r{};
    GetWindowRect(platform::Sys().zOrder.back(), &r);
    return r;
  }

  // A member, so each test gets its own driver, built before SetUp runs and makes the windows
  // through it.
  headless::Driver driver{headless::IdleProgram};
};

TEST_F(MenuBarTest, ButtonsStandAtTheFootFromTheLeft) {
  // Left, top, right, bottom: a strip 26 pixels high across the full width of 240. The 294 in
  // later checks is this top edge.
  EXPECT_EQ(testing_support::WindowEdges(seen.bar), (std::array<LONG, 4>{0, 294, 240, 320}));
  EXPECT_EQ(GetParent(seen.bar), seen.main) << "owned by the window it serves";
  const POINT game = Button(u"Game");
  const POINT options = Button(u"Options");
  EXPECT_GT(game.y, 294);
  EXPECT_LT(game.x, options.x);
  EXPECT_LT(game.x, 40) << "the first button starts at the left edge";
  EXPECT_EQ(GetActiveWindow(), seen.main) << "the bar never takes activation";
}

TEST_F(MenuBarTest, ATapOpensThePopupUpwardsAfterTellingTheOwner) {
  TapButton(u"Options");
  ASSERT_EQ(seen.events, (std::vector<std::string>{"popup 1 with 0 open"}));
  const RECT popup = PopupRect();
  // A RECT's bottom is exclusive, so 294 here and 294 as the bar's top mean that the two touch
  // without overlapping.
  EXPECT_EQ(popup.bottom, 294) << "its foot on the menu bar";
  EXPECT_LT(popup.top, 294);
  EXPECT_LE(popup.left, Button(u"Options").x);
  EXPECT_EQ(GetActiveWindow(), seen.main);
  EXPECT_TRUE(testing_support::SaveScreenshotIfAsked(driver, "menu-options.png"));

  const POINT scores = Item(u"Scores");
  EXPECT_TRUE(scores.y > popup.top && scores.y < popup.bottom);
  driver.Tap(scores.x, scores.y);
  EXPECT_EQ(seen.events.back(), "command 40005/0 with 0 open")
      << "the command comes once the popup is gone";
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 0);
}

TEST_F(MenuBarTest, CheckMenuItemReturnsTheOldStateAndShowsTheMark) {
  // The check column of the Sound row, as drawn: dark pixels when checked.
  auto markPixels = [&] {
    // Looked up on each call, because the popup is closed and opened again between the two counts.
    const POINT sound = Item(u"Sound");
    const RECT popup = PopupRect();
    const platform::Surface screen = driver.Screen();
    int dark = 0;
    // Covers 13 rows by 16 columns, 208 pixels around the item's centre line. Only pure black
    // counts, and the test asks for more than 5 such pixels, so it doesn't depend on the exact
    // shape of the mark.
    for (int y = sound.y - 6; y <= sound.y + 6; ++y) {
      for (int x = popup.left + 2; x < popup.left + 18; ++x) {
        dark += screen.Pixel(x, y) == 0x000000 ? 1 : 0;
      }
    }
    return dark;
  };
  // Must be set before the tap, since WM_INITMENUPOPUP reads it while the popup opens.
  seen.soundCheck = MF_CHECKED;
  TapButton(u"Options");
  EXPECT_GT(markPixels(), 5);
  driver.Key(VK_ESCAPE);
  seen.soundCheck = MF_UNCHECKED;
  TapButton(u"Options");
  EXPECT_EQ(markPixels(), 0);
  driver.Key(VK_ESCAPE);

  ASSERT_EQ(seen.popupMenus.size(), 2u);
  HMENU options = seen.popupMenus[0];
  EXPECT_EQ(options, seen.popupMenus[1]) << "one menu object per popup";
  driver.Call([&] {
    // The second opening left Sound unchecked, so the first call returns MF_UNCHECKED. The next
    // one returns the MF_CHECKED that this call has just set.
    EXPECT_EQ(CheckMenuItem(options, kSound, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(options, kSound, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(options, kNew, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1))
        << "New is in the other popup";
  });
  // The Game popup has no Sound item: the owner's call does nothing there.
  TapButton(u"Game");
  driver.Key(VK_ESCAPE);
  driver.Call([&] {
    // MF_BYCOMMAND is zero, so leaving it out still searches by identifier.
    EXPECT_EQ(CheckMenuItem(seen.popupMenus.back(), kSound, MF_CHECKED), static_cast<DWORD>(-1));
  });
}

struct KeyboardCase {
  // Becomes the test's suffix, so it must be unique and hold only letters and digits.
  const char* name;
  std::vector<std::pair<WORD, bool>> keys;  // key, with Alt
  // The complete list expected: an extra event fails the case just as a missing one does.
  std::vector<std::string> events;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }

// MenuBarTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MenuKeyboardTest : public MenuBarTest, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(MenuKeyboardTest, AltOpensAndKeysChoose) {
  const KeyboardCase& c = GetParam();
  // Key takes control before alt, hence the fixed false in the middle.
  for (const auto& [key, alt] : c.keys) {
    driver.Key(key, false, alt);
  }
  EXPECT_EQ(seen.events, c.events);
  // Holds for every row, so a new case must end with its popup closed, by a choice or by Escape.
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 0);
}

// A popup opens with its first item selected: Enter alone gives 40009 in Game, and two Downs reach
// the third item, 40013. Up from the first item wraps to 40012, the same item that X chooses.
// After Right, Enter gives 40005, the first item of Options. A letter with Alt picks a popup and
// without Alt an item, so Alt+O then O opens Options and chooses Sound, 40014.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyboardTest,
    ::testing::Values(
        KeyboardCase{"AltGEnterChoosesTheFirstItem",
                     {{'G', true}, {VK_RETURN, false}},
                     {"popup 0 with 0 open", "command 40009/0 with 0 open"}},
        KeyboardCase{"DownSkipsToTheThirdItem",
                     {{'G', true}, {VK_DOWN, false}, {VK_DOWN, false}, {VK_RETURN, false}},
                     {"popup 0 with 0 open", "command 40013/0 with 0 open"}},
        KeyboardCase{"UpWrapsToTheLastItemOverTheSeparator",
                     {{'G', true}, {VK_UP, false}, {VK_RETURN, false}},
                     {"popup 0 with 0 open", "command 40012/0 with 0 open"}},
        KeyboardCase{"MnemonicChooses",
                     {{'O', true}, {'O', false}},
                     {"popup 1 with 0 open", "command 40014/0 with 0 open"}},
        KeyboardCase{"EscapeClosesWithoutACommand",
                     {{'O', true}, {VK_ESCAPE, false}},
                     {"popup 1 with 0 open"}},
        KeyboardCase{"RightMovesToTheNextPopup",
                     {{'G', true}, {VK_RIGHT, false}, {VK_RETURN, false}},
                     {"popup 0 with 0 open", "popup 1 with 0 open", "command 40005/0 with 0 open"}},
        KeyboardCase{"AnotherAltLetterSwitches",
                     {{'O', true}, {'G', true}, {'X', false}},
                     {"popup 1 with 0 open", "popup 0 with 0 open", "command 40012/0 with 0 open"}},
        KeyboardCase{"AnUnknownAltLetterOpensNothing", {{'Q', true}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarTest, KeysGoToThePopupNotTheMainWindow) {
  driver.Key('G', false, true);
  driver.Type(u"q");  // no item of Game has Q
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 1);
  driver.Key(VK_ESCAPE);
  driver.Type(u"q");
  // Two q's were typed but only one "char 113" arrives: the popup kept the first and stayed open,
  // and the second came after Escape.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"popup 0 with 0 open", "char 113"}));
}

TEST_F(MenuBarTest, ATapElsewhereClosesThePopupAndIsSwallowed) {
  TapButton(u"Game");
  // This tap closes the popup and leaves no "tap" event; the same point tapped again below does.
  driver.Tap(120, 100);  // the main window
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 0);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"popup 0 with 0 open"}));
  driver.Tap(120, 100);
  EXPECT_EQ(seen.events.back(), "tap") << "with no popup open, taps reach the window";
}

TEST_F(MenuBarTest, ATapOnTheOtherButtonSwitchesPopups) {
  TapButton(u"Game");
  TapButton(u"Options");
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 1);
  const POINT sound = Item(u"Sound");
  driver.Tap(sound.x, sound.y);
  // "popup 1 with 0 open" shows that Game was closed before the owner heard about Options.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"popup 0 with 0 open", "popup 1 with 0 open",
                                                   "command 40014/0 with 0 open"}));
}

TEST_F(MenuBarTest, ATapOnTheSameButtonOrTheNavigationBarCloses) {
  TapButton(u"Game");
  TapButton(u"Game");
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 0);
  // The second tap closed the popup, so this one opens it again. That makes the two openings
  // counted at the end, and the tap at (100, 10) adds no event of its own.
  TapButton(u"Game");
  driver.Tap(100, 10);
  EXPECT_EQ(OpenPopups(seen.main, seen.bar), 0);
  EXPECT_EQ(seen.events.size(), 2u) << "two openings, no command";
}

TEST_F(MenuBarTest, TheBarDoesNothingWhileTheOwnerHasABoxOpen) {
  // Call comes back while the box is still up, and the lambda writes here only once the box is
  // answered. The variable must therefore outlive the Return key below.
  int answer = 0;
  driver.Call([&] { answer = MessageBoxW(seen.main, u"Wait", u" Tirvo", MB_OK); });
  TapButton(u"Game");
  driver.Key('G', false, true);
  EXPECT_TRUE(seen.events.empty());
  driver.Key(VK_RETURN);
  EXPECT_EQ(answer, IDOK);
  TapButton(u"Game");
  // The single event comes from this last tap; the tap and Alt+G made under the box left none
  // behind to be handled later.
  EXPECT_EQ(seen.events.size(), 1u);
}

TEST_F(MenuBarTest, DestroyingTheBarFreesItsMenus) {
  TapButton(u"Game");
  driver.Key(VK_ESCAPE);
  ASSERT_EQ(seen.popupMenus.size(), 1u);
  driver.Call([] { EXPECT_TRUE(DestroyWindow(seen.bar)); });
  EXPECT_FALSE(IsWindow(seen.bar));
  EXPECT_FALSE(platform::MenuButtonCentre(u"Game").has_value());
  // The handle was kept from the opening before the bar was destroyed. It now names no menu, so
  // the call gives -1 although New was an item of that popup.
  EXPECT_EQ(CheckMenuItem(seen.popupMenus[0], kNew, MF_CHECKED), static_cast<DWORD>(-1));
  driver.Key('G', false, true);
  // Still the one opening from the start: Alt+G no longer finds a bar to act on.
  EXPECT_EQ(seen.events.size(), 1u);
}

// --- strings, resources and accelerators -----------------------------------

struct StringCase {
  UINT id;
  // Room in characters, terminator included: with 4, "Options" is cut to "Opt" and the length
  // returned is 3. It must not exceed the test's buffer of 100.
  int size;
  std::u16string text;
  int length;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const StringCase& c, std::ostream* os) {
  *os << "string" << c.id << "-into-" << c.size;
}

class LoadStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(LoadStringTest, CopiesWhatFitsAndGivesItsLength) {
  const StringCase& c = GetParam();
  WCHAR buffer[100];
  // Filled with a visible character so that a terminator missing from its place shows up as
  // trailing # signs in the comparison.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(LoadStringW(nullptr, c.id, buffer, c.size), c.length);
  EXPECT_EQ(std::u16string(buffer), c.text);
}

INSTANTIATE_TEST_SUITE_P(Strings, LoadStringTest,
                         ::testing::Values(StringCase{1, 100, u"Tirvo", 5},
                                           StringCase{3, 100, u"OTA_TEST", 8},
                                           StringCase{40008, 100, u"Game", 4},
                                           StringCase{40011, 100, u"Options", 7},
                                           StringCase{40011, 4, u"Opt", 3},
                                           StringCase{1, 1, u"", 0}, StringCase{2, 100, u"", 0}));

TEST(ResourcesTest, FindsByNumberAndType) {
  // Number 102 exists both as RT_RCDATA and as RT_MENU but not as RT_DIALOG, so the lookups below
  // show that the type counts as well as the number.
  HRSRC bar = FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_RCDATA);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, bar), 32u);
  // The data's first word repeats the resource's own number, the one passed as nToolBarId when the
  // bar is made.
  EXPECT_EQ(static_cast<const WORD*>(LoadResource(nullptr, bar))[0], 102);
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_MENU), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(104), RT_DIALOG), nullptr);
  EXPECT_NE(LoadIconW(nullptr, MAKEINTRESOURCEW(101)), nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(102)), nullptr);
}

// A loop as the game's: the accelerator table first, then translate and
// dispatch.
std::vector<std::string> commands;
LRESULT CommandProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // Same form as the menu tests' command text but without the popup count; the high word is 1
    // for an accelerator.
    commands.push_back(std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
    return 0;
  }
  if (message == WM_CHAR) {
    commands.push_back("char " + std::to_string(wParam));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int AcceleratedProgram() {
  testing_support::MakeTestWindow(u"Accelerated", CommandProcedure, u"Tirvo");
  HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3));
  MSG message;
  // Runs until GetMessageW returns 0, which it does on WM_QUIT.
  while (GetMessageW(&message, nullptr, 0, 0)) {
    // A nonzero result means that the key has already been sent as WM_COMMAND. Translating it as
    // well would add a WM_CHAR for the same key press.
    if (!TranslateAcceleratorW(message.hwnd, table, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return 0;
}

TEST(AcceleratorTest, CtrlAAndCtrlQGiveTheirCommands) {
  // Cleared before the driver is built, since the program it starts writes to this vector.
  commands.clear();
  headless::Driver driver(AcceleratedProgram);
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(4)), nullptr);
  driver.Key('A', /*control=*/true);
  driver.Key('Q', /*control=*/true);
  driver.Key('B', /*control=*/true);
  driver.Type(u"aq");
  driver.Key('A', false, /*alt=*/true);
  // Ctrl+A gives 40003/1 and Ctrl+Q gives 1/1, while plain a and q arrive as characters 97 and
  // 113. Ctrl+B and Alt+A leave no entry, so the table matches the modifier as well as the letter.
  EXPECT_EQ(commands, (std::vector<std::string>{"40003/1", "1/1", "char 97", "char 113"}));
}

}  // namespace
