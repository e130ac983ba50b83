// The input panel: raised for a window, typing into it without taking the
// focus, lowered by dialogs that ask, toggled from the menu bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"
#include "platform/headless/driver.h"
#include "platform/include/dialogs.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_window.h"

namespace {

// Runs a small main window with a menu bar in the headless driver and checks the panel by tapping
// screen points and reading back what the window received. MainProcedure writes activations and
// characters into the shared record seen, which SetUp resets and then clears of start-up events,
// so a test sees just what it caused. Message boxes and LoweringDialog take the activation away,
// and MainProcedure's activation handling brings the panel back when they close.
struct Seen {
  HWND main = nullptr;
  HWND bar = nullptr;
  std::vector<std::string> events;
  // Has to outlast a single message: the panel's state is stored as the window loses activation
  // and used when it returns.
  SHACTIVATEINFO activateInfo{};
};
// Global because a window procedure is a plain function and can't capture the fixture.
Seen seen;

LRESULT MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      SHMENUBARINFO info{};
      info.hwndParent = window;
      info.nToolBarId = 102;
      SHCreateMenuBar(&info);
      // SHCreateMenuBar fills in hwndMB, so this is read after the call.
      seen.bar = info.hwndMB;
      SHSipPreference(window, SIP_UP);
      return 0;
    }
    case WM_ACTIVATE:
      // The low word holds the activation state; the high word tells whether the window is
      // minimised and would spoil the comparison.
      seen.events.push_back(LOWORD(wParam) == WA_INACTIVE ? "inactive" : "active");
      // Without this call the panel would not be remembered and raised again around a dialog.
      SHHandleWMActivate(window, wParam, lParam, &seen.activateInfo, 0);
      return 0;
    case WM_CHAR:
      seen.events.push_back("char " + std::to_string(wParam));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A full-screen dialog that lowers the panel, closed by Done.
INT_PTR LoweringDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // SHIDIF_SIPDOWN is the flag that asks for the panel to be lowered; the others give the Done
    // button and the full-screen size.
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog,
                       SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

const DLGITEMTEMPLATE kItems[] = {{0x50010001, 0, 8, 8, 40, 14, 1, u"BUTTON", u"Fine"}};
const DLGTEMPLATE kDialog = {0x80C00040, 0, 0, 0, 100, 60, u"Lowers", u"System", 8, kItems, 1};

class InputPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record outlives a test, so it is emptied before the window is made, as WM_CREATE already
    // writes to it.
    seen = Seen{};
    driver.Call([] {
      seen.main = testing_support::MakeTestWindow(u"Main", MainProcedure, u"Tirvo");
      // Shortened by the menu bar, as the game does.
      MoveWindow(seen.main, 0, 26, 240, 268, FALSE);
    });
    // Drops the activation from start-up but keeps main and bar, so that tests can compare the
    // whole list.
    seen.events.clear();
  }

  // The panel back on the screen, whatever a test left.
  void TearDown() override {
    driver.Call([] { platform::ShowInputPanelOnScreen(true); });
  }

  // Returns false when the key isn't on the screen, as with the panel lowered. Otherwise it taps
  // the key's centre, so the press goes through the ordinary search for the window at that point.
  bool TapKey(char16_t character) {
    const auto at = platform::InputPanelKeyCentre(character);
    if (!at) {
      return false;
    }
    driver.Tap(at->x, at->y);
    return true;
  }

  void TapKeyboardButton() {
    // The keyboard button sits at the right end of the menu bar.
    driver.Tap(230, 307);
  }

  headless::Driver driver{headless::IdleProgram};
};

TEST_F(InputPanelTest, RaisedPanelStandsAboveTheMenuBar) {
  ASSERT_TRUE(platform::InputPanelShown());
  HWND panel = platform::WindowAt(120, 250);
  ASSERT_NE(panel, seen.main);
  // Left, top, right, bottom. The panel's lower edge, 294, is the main window's too (26 + 268), so
  // it covers the window's last 80 rows.
  EXPECT_EQ(testing_support::WindowEdges(panel), (std::array<LONG, 4>{0, 214, 240, 294}));
  EXPECT_EQ(GetActiveWindow(), seen.main);
  EXPECT_TRUE(testing_support::SaveScreenshotIfAsked(driver, "input-panel.png"));
}

TEST_F(InputPanelTest, TapsTypeIntoTheMainWindowWithoutTakingTheFocus) {
  // Keys are looked up by capital letter but type small ones: T arrives as 116, which is t.
  for (char16_t key : std::u16string(u"TIRVO")) {
    ASSERT_TRUE(TapKey(key));
  }
  // 8 is backspace and 13 is return; both arrive as WM_CHAR like the letters.
  ASSERT_TRUE(TapKey(8));
  ASSERT_TRUE(TapKey(13));
  // The whole list is compared, so an "inactive" or "active" between two keys would fail it.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"char 116", "char 105", "char 114", "char 118",
                                                   "char 111", "char 8", "char 13"}))
      << "no activation changes either";
  EXPECT_EQ(GetActiveWindow(), seen.main);
  EXPECT_EQ(GetFocus(), seen.main);
  // The keyboard still types into the main window.
  driver.Type(u"a");
  EXPECT_EQ(seen.events.back(), "char 97");
}

TEST_F(InputPanelTest, StaysBelowBoxesAndTypesNothingWhileOneIsOpen) {
  int answer = 0;
  // Call comes back with the box still open; answer is filled in once Return closes it below.
  driver.Call([&] { answer = MessageBoxW(seen.main, u"Hold on", u" Tirvo", MB_OK); });
  const auto& z = platform::Sys().zOrder;
  HWND panel = platform::WindowAt(120, 290);
  HWND box = GetActiveWindow();
  // Gives a window's place in zOrder, where a higher index is nearer the front. A window not in
  // the list would get the list's size.
  const auto at = [&](HWND w) { return std::find(z.begin(), z.end(), w) - z.begin(); };
  EXPECT_LT(at(seen.main), at(panel));
  EXPECT_LT(at(panel), at(box));
  // The key is still found and tapped; what must be missing is its effect, "char 113" for q.
  ASSERT_TRUE(TapKey(u'Q'));
  driver.Key(VK_RETURN);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "char 113"), 0);
}

TEST_F(InputPanelTest, ADialogThatAsksLowersItUntilItCloses) {
  INT_PTR result = 0;
  // Like the message box, the dialog is still open when Call returns, and result is set when it
  // ends.
  driver.Call(
      [&] { result = DialogBoxIndirectParamW(nullptr, &kDialog, seen.main, LoweringDialog, 0); });
  EXPECT_FALSE(platform::InputPanelShown());
  EXPECT_FALSE(platform::InputPanelKeyCentre(u'Q').has_value());
  // Stored by SHHandleWMActivate in MainProcedure before the dialog lowered the panel; this is
  // what raises it again below.
  EXPECT_TRUE(seen.activateInfo.fSipUp) << "remembered as the main window left";
  ASSERT_TRUE(driver.Press(u"ok"));
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(platform::InputPanelShown());
  EXPECT_EQ(GetActiveWindow(), seen.main);
  ASSERT_TRUE(TapKey(u'Z'));
  EXPECT_EQ(seen.events.back(), "char 122");
}

TEST_F(InputPanelTest, TheMenuBarKeyboardButtonTogglesIt) {
  TapKeyboardButton();
  EXPECT_FALSE(platform::InputPanelShown());
  // With the panel gone, the point belongs to the main window, which reaches from 26 to 294.
  EXPECT_EQ(platform::WindowAt(120, 250), seen.main);
  TapKeyboardButton();
  EXPECT_TRUE(platform::InputPanelShown());
  EXPECT_EQ(GetActiveWindow(), seen.main);
  EXPECT_TRUE(seen.events.empty()) << "no activation changes, no keys";
}

TEST_F(InputPanelTest, LoweredByTheWindowItServes) {
  driver.Call([] { SHSipPreference(seen.main, SIP_DOWN); });
  EXPECT_FALSE(platform::InputPanelShown());
  driver.Call([] { SHSipPreference(seen.main, SIP_UP); });
  EXPECT_TRUE(platform::InputPanelShown());
}

// A backend with a keyboard of its own takes the panel off the screen: the
// game and the menu bar still have it up, the screen shows the window
// beneath, and the backend reads whether it is up and the keys' looks.
TEST_F(InputPanelTest, OffTheScreenItStaysUpForTheGame) {
  driver.Call([] { platform::ShowInputPanelOnScreen(false); });
  EXPECT_TRUE(platform::InputPanelShown());
  EXPECT_TRUE(platform::CurrentInputPanel().up);
  // Up and visible are separate states: InputPanelShown stays true while the point goes to the
  // window beneath.
  EXPECT_EQ(platform::WindowAt(120, 250), seen.main);
  EXPECT_FALSE(platform::InputPanelKeyCentre(u'Q').has_value()) << "no key on the screen to tap";

  // Zeroed, so the keys not set below have no look of their own; keys[0] checks that.
  SIPKEYCOLOR looks[SIP_LETTER_KEYS] = {};
  looks[2] = SIPKEYCOLOR{TRUE, RGB(0, 160, 0), RGB(255, 255, 255), RGB(0, 80, 0), 2};
  driver.Call([&] { SipSetKeyColors(looks); });
  // Read after SipSetKeyColors, and read afresh for the later checks, since view keeps the state
  // of this moment.
  const platform::InputPanelView view = platform::CurrentInputPanel();
  EXPECT_TRUE(view.keys[2].custom);
  EXPECT_EQ(view.keys[2].face, RGB(0, 160, 0));
  EXPECT_EQ(view.keys[2].frameWidth, 2);
  EXPECT_FALSE(view.keys[0].custom);

  TapKeyboardButton();
  EXPECT_FALSE(platform::CurrentInputPanel().up) << "the menu bar's button still lowers it";
  TapKeyboardButton();
  EXPECT_TRUE(platform::CurrentInputPanel().up);

  // Under a box the panel types nothing, so the backend's keyboard goes.
  int answer = 0;
  driver.Call([&] { answer = MessageBoxW(seen.main, u"Hold on", u" Tirvo", MB_OK); });
  // The panel is lowered for the backend while the box is open and comes back without a call from
  // the test.
  EXPECT_FALSE(platform::CurrentInputPanel().up);
  driver.Key(VK_RETURN);
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(platform::CurrentInputPanel().up);

  driver.Call([] { platform::ShowInputPanelOnScreen(true); });
  EXPECT_NE(platform::WindowAt(120, 250), seen.main) << "back on the screen";
  // Typing works again after the panel returns to the screen, so being off it lost neither the
  // keys nor the target window.
  ASSERT_TRUE(TapKey(u'Z'));
  EXPECT_EQ(seen.events.back(), "char 122");
}

}  // namespace
