// The message loop, timers and message boxes, driven in lockstep.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/headless/driver.h"
#include "platform/include/dialogs.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "tests/support/test_window.h"

namespace {

// What a test window saw, in order.
std::vector<std::string> seen;

// Handled messages other than WM_DESTROY leave one line in seen, in the order they are dispatched.
// Ticks also carry the clock, so a test can check when one came and not just that it came.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      seen.push_back("tick " + std::to_string(wParam) + " at " + std::to_string(GetTickCount()));
      return 0;
    case WM_CHAR:
      seen.push_back("char " + std::to_string(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint clears the window's mark for repainting; without it WM_PAINT would be asked for
      // again and again.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      seen.push_back("paint");
      return 0;
    }
    case WM_USER:
      seen.push_back("user " + std::to_string(wParam));
      // A value the default procedure would not give, so a test can tell that SendMessageW hands
      // back this procedure's result.
      return 42;
    case WM_CLOSE:
      seen.push_back("close");
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Ends the message loop; the 3 comes out again as the program's exit code.
      PostQuitMessage(3);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND MakeWindow() {
  return testing_support::MakeTestWindow(u"TestWindow", RecordingProcedure, u"Test");
}

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is shared by the whole file, so entries of an earlier test must go before the
    // window is made.
    seen.clear();
    driver.Call([this] { window = MakeWindow(); });
    seen.clear();  // the first paint
  }
  // A new driver for each test starts its clock at 0, which is why the tests can state times such
  // as 3599 outright.
  headless::Driver driver{headless::IdleProgram};
  HWND window = nullptr;
};

TEST_F(MessagesTest, TicksArriveEveryPeriodAndOnlyWhenTheClockMoves) {
  driver.Call([this] { SetTimer(window, 100, 1000, nullptr); });
  EXPECT_TRUE(seen.empty());
  // One millisecond short of the first period. The next advance ends at 999 + 2600 = 3599, past
  // the ticks at 1000, 2000 and 3000 but short of 4000.
  driver.Advance(999);
  EXPECT_TRUE(seen.empty());
  driver.Advance(2600);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"tick 100 at 1000", "tick 100 at 2000", "tick 100 at 3000"}));
  EXPECT_EQ(driver.Now(), 3599u);
}

// A machine that was busy or asleep past several periods: the ticks missed
// come as one, at once, and the next is a full period after it, not on the
// old beat. Times are from when the 1000 ms timer is set; 0: no tick.
TEST_F(MessagesTest, TicksMissedWhileTheClockJumpedComeAsOne) {
  struct Case {
    DWORD jump;
    DWORD lateTick;
    DWORD nextTick;  // within the second after the jump
  };
  const Case cases[] = {
      {3500, 3500, 4500},
      {1000, 1000, 2000},
      {999, 0, 1000},
      {10000, 10000, 11000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("jump " + std::to_string(c.jump));
    // The rows share one driver and its clock runs on: the first row ends at 3500 + 1000 = 4500,
    // where the second starts. Expected times are therefore offsets from start.
    const DWORD start = driver.Now();
    auto tick = [start](DWORD at) { return "tick 100 at " + std::to_string(start + at); };
    driver.Call([this] { SetTimer(window, 100, 1000, nullptr); });
    seen.clear();
    driver.Jump(c.jump);
    EXPECT_EQ(driver.Now(), start + c.jump);
    EXPECT_EQ(seen, c.lateTick != 0 ? std::vector<std::string>{tick(c.lateTick)}
                                    : std::vector<std::string>{});
    seen.clear();
    // Exactly one period, its last millisecond included. After the jump to 3500 it ends at 4500
    // and finds the tick there; had the old beat been kept, the tick would read 4000. After the
    // jump to 999 it ends at 1999, past the tick at 1000.
    driver.Advance(1000);
    EXPECT_EQ(seen, std::vector<std::string>{tick(c.nextTick)});
    driver.Call([this] { KillTimer(window, 100); });
  }
}

// Jumps that fall short of a tick move the clock and deliver nothing; the
// beat stays where it was.
TEST_F(MessagesTest, AJumpThatPassesNoTickOnlyMovesTheClock) {
  driver.Call([this] { SetTimer(window, 100, 1000, nullptr); });
  // Two jumps add up to 800, still short of 1000, so the first tick must come 200 ms into the
  // advance below.
  driver.Jump(400);
  driver.Jump(400);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(driver.Now(), 800u);
  driver.Advance(2200);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"tick 100 at 1000", "tick 100 at 2000", "tick 100 at 3000"}));
}

TEST_F(MessagesTest, RestartBeginsAFullPeriodAndKillIsImmediate) {
  driver.Call([this] { SetTimer(window, 100, 1000, nullptr); });
  driver.Advance(700);
  // The same window and id replace the running timer instead of adding one. The tick due at 1000
  // is dropped, and the new period ends at 700 + 1000 = 1700.
  driver.Call([this] { SetTimer(window, 100, 1000, nullptr); });
  driver.Advance(999);
  EXPECT_TRUE(seen.empty()) << "a restart at 700 must not tick before 1700";
  driver.Advance(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"tick 100 at 1700"}));
  driver.Call([this] { KillTimer(window, 100); });
  driver.Advance(5000);
  EXPECT_EQ(seen.size(), 1u);
  // Trace lines start with the clock time. The kill at 1700 is still the last line after 5000 ms
  // more, so nothing was traced since.
  const auto trace = driver.Trace();
  EXPECT_EQ(trace.back(), "1700 timer kill 100");
}

TEST_F(MessagesTest, PostedMessagesComeBeforePaintsAndPaintsBeforeTicks) {
  // The three are asked for in the reverse of the order expected, so the order seen cannot simply
  // be that of the calls.
  driver.Call([this] {
    SetTimer(window, 7, 10, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    PostMessageW(window, WM_USER, 1, 0);
  });
  driver.Advance(10);
  // Stops the test before the indexing below could run past the end; further entries are allowed.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "user 1");
  EXPECT_EQ(seen[1], "paint");
  EXPECT_EQ(seen[2], "tick 7 at 10");
}

TEST_F(MessagesTest, SendMessageRunsTheProcedureBeforeItReturns) {
  LRESULT result = 0;
  // Both entries are made within one call, so their order shows that the procedure ran inside
  // SendMessageW and not from the queue later.
  driver.Call([&] {
    result = SendMessageW(window, WM_USER, 5, 0);
    seen.push_back("after send");
  });
  EXPECT_EQ(result, 42);
  EXPECT_EQ(seen, (std::vector<std::string>{"user 5", "after send"}));
}

TEST_F(MessagesTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsMarked) {
  driver.Call([this] {
    // The first paint has already cleared the mark, so this call must add no entry.
    UpdateWindow(window);
    seen.push_back("nothing marked");
    RECT r{10, 10, 20, 20};
    InvalidateRect(window, &r, FALSE);
    UpdateWindow(window);
    seen.push_back("after update");
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"nothing marked", "paint", "after update"}));
}

TEST_F(MessagesTest, TypedCharactersArriveAsCharMessages) {
  driver.Type(u"a1");
  driver.Key(VK_BACK);
  driver.Key(VK_RETURN);
  // Control+A must add no entry: the expected list ends with the 13 of Enter.
  driver.Key('A', /*control=*/true);
  EXPECT_EQ(seen, (std::vector<std::string>{"char 97", "char 49", "char 8", "char 13"}));
}

TEST_F(MessagesTest, ClosingTheDesktopWindowClosesTheMainWindow) {
  // The request arrives as WM_CLOSE, whose handler destroys the window; WM_DESTROY then posts the
  // quit that carries exit code 3.
  driver.RequestClose();
  EXPECT_TRUE(driver.Finished());
  EXPECT_EQ(driver.ExitCode(), 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"close"}));
}

struct BoxCase {
  const char* name;
  UINT style;
  WORD key;  // 0: press a button by its label instead
  // Read only when key is 0; the rows with a key leave it null.
  const char16_t* label;
  int expected;
  // The pressed button as the trace names it, even when a key chose it.
  const char* answer;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxTest : public MessagesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswersByKeyOrButton) {
  const BoxCase& c = GetParam();
  int result = -1;
  // MessageBoxW does not return until the box is answered, yet Call comes back while it waits. The
  // assignment to result happens later, during Key or Press, so -1 means the box is open.
  driver.Call([&] { result = MessageBoxW(window, u"Sure?", u" Abort", c.style); });
  EXPECT_EQ(result, -1) << "the box must still be open";
  if (c.key != 0) {
    driver.Key(c.key);
  } else {
    ASSERT_TRUE(driver.Press(c.label));
  }
  EXPECT_EQ(result, c.expected);
  const auto trace = driver.Trace();
  ASSERT_GE(trace.size(), 2u);
  char style[16];
  snprintf(style, sizeof style, "0x%x", c.style);
  // The box's line comes just before its answer, both at time 0 because the clock never moves
  // here. The style is in hex without padding: MB_YESNO reads 0x4.
  EXPECT_EQ(trace[trace.size() - 2], std::string("0 box \" Abort\" \"Sure?\" ") + style);
  EXPECT_EQ(trace.back(), std::string("0 answer ") + c.answer);
}

// Enter takes the default button, which is Yes for MB_YESNO and No for 0x124. Escape gives No in a
// Yes/No box and OK in a box with only OK. The letters Y and N answer directly, whichever button
// is the default.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
    ::testing::Values(BoxCase{"OkByEnter", MB_OK, VK_RETURN, nullptr, IDOK, "OK"},
                      BoxCase{"OkByEscape", MB_OK, VK_ESCAPE, nullptr, IDOK, "OK"},
                      BoxCase{"OkByTap", MB_OK, 0, u"OK", IDOK, "OK"},
                      BoxCase{"YesNoEnterIsYes", MB_YESNO, VK_RETURN, nullptr, IDYES, "Yes"},
                      BoxCase{"DefaultNoEnterIsNo", 0x124, VK_RETURN, nullptr, IDNO, "No"},
                      BoxCase{"EscapeIsNo", MB_YESNO, VK_ESCAPE, nullptr, IDNO, "No"},
                      BoxCase{"YKeyIsYes", 0x124, 'Y', nullptr, IDYES, "Yes"},
                      BoxCase{"NKeyIsNo", MB_YESNO, 'N', nullptr, IDNO, "No"},
                      BoxCase{"YesByTap", 0x124, 0, u"Yes", IDYES, "Yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, TabThenEnterPressesTheNextButton) {
  int result = -1;
  driver.Call([&] { result = MessageBoxW(window, u"Go?", u" Tirvo", MB_YESNO); });
  // Focus starts on Yes and Tab moves it to No; Enter then presses the focused button, not the one
  // that was the default.
  driver.Key(VK_TAB);
  driver.Key(VK_RETURN);
  EXPECT_EQ(result, IDNO);
}

// A box moves its focus with the dialog keyboard: Tab and Shift+Tab, the
// arrows, Space and Enter on the focused button.
struct BoxKeysCase {
  const char* name;
  UINT style;
  // The last key must be the one that closes the box, as the test expects it open before each key.
  std::vector<std::pair<WORD, bool>> keys;  // key, with Shift
  int expected;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const BoxKeysCase& c, std::ostream* os) { *os << c.name; }

class BoxKeysTest : public MessagesTest, public ::testing::WithParamInterface<BoxKeysCase> {};

TEST_P(BoxKeysTest, MoveTheFocusLikeADialog) {
  const BoxKeysCase& c = GetParam();
  int result = -1;
  driver.Call([&] { result = MessageBoxW(window, u"Go?", u" Tirvo", c.style); });
  for (const auto& [key, shift] : c.keys) {
    EXPECT_EQ(result, -1) << "the box closed early";
    // Shift is the last argument; the second is Control, which stays off here.
    driver.Key(key, false, false, shift);
  }
  EXPECT_EQ(result, c.expected);
  // The box disables its owner while open, so both the enabling and the activation must be undone
  // by the time it closes.
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(GetActiveWindow(), window) << "activation goes back to the owner";
}

// With two buttons, a step either way from Yes lands on No, and two Tabs come back to Yes. In the
// last row Y must leave the box open, which the check before Enter confirms.
INSTANTIATE_TEST_SUITE_P(
    Keys, BoxKeysTest,
    ::testing::Values(
        BoxKeysCase{"RightThenEnter", MB_YESNO, {{VK_RIGHT, false}, {VK_RETURN, false}}, IDNO},
        BoxKeysCase{"DownThenSpace", MB_YESNO, {{VK_DOWN, false}, {VK_SPACE, false}}, IDNO},
        BoxKeysCase{"TabWrapsAround",
                    MB_YESNO,
                    {{VK_TAB, false}, {VK_TAB, false}, {VK_RETURN, false}},
                    IDYES},
        BoxKeysCase{"ShiftTabGoesBack", MB_YESNO, {{VK_TAB, true}, {VK_RETURN, false}}, IDNO},
        BoxKeysCase{"LeftFromTheDefaultNo", 0x124, {{VK_LEFT, false}, {VK_SPACE, false}}, IDYES},
        BoxKeysCase{"UpWrapsAround", MB_YESNO, {{VK_UP, false}, {VK_RETURN, false}}, IDNO},
        BoxKeysCase{"OneButtonKeepsTheFocus", MB_OK, {{VK_TAB, false}, {VK_SPACE, false}}, IDOK},
        BoxKeysCase{"YDoesNothingInAnOkBox", MB_OK, {{'Y', false}, {VK_RETURN, false}}, IDOK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, WhileABoxIsOpenTicksGoOnAndKeysReachOnlyTheBox) {
  int result = -1;
  // The lambda stays inside MessageBoxW until Enter is pressed, so "box closed" can only follow
  // the ticks handled while the box waits.
  driver.Call([&] {
    SetTimer(window, 100, 1000, nullptr);
    result = MessageBoxW(window, u"Paused", u" Tirvo", MB_OK);
    seen.push_back("box closed");
  });
  EXPECT_FALSE(IsWindowEnabled(window)) << "the owner is disabled while its box is open";
  // Had this reached the window, "char 120" would stand first in the list checked below.
  driver.Type(u"x");
  driver.Advance(2000);
  driver.Key(VK_RETURN);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(seen, (std::vector<std::string>{"tick 100 at 1000", "tick 100 at 2000", "box closed"}));
  // Keys reach the window again once the box is gone.
  driver.Type(u"y");
  EXPECT_EQ(seen.back(), "char 121");
}

TEST(DriverTest, AbandonsAProgramLeftInsideABox) {
  // Lives outside the driver's scope so that it can still be read after the driver is destroyed.
  bool returned = false;
  {
    headless::Driver driver([&] {
      MessageBoxW(nullptr, u"Never answered", u" Tirvo", MB_OK);
      returned = true;
      return 0;
    });
    // The program is still waiting in its box here; leaving the scope destroys the driver with the
    // box unanswered.
    EXPECT_FALSE(driver.Finished());
  }
  EXPECT_FALSE(returned) << "the program is stopped where it waits, not let run on";
}

}  // namespace
