// Dialogs from templates: controls placed in dialog units, radio groups,
// the Done button of the navigation bar, the keyboard, the trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/system.h"
#include "platform/core/test_backend.h"
#include "platform/core/ui/chrome.h"
#include "platform/core/ui/shell_services.h"
#include "platform/headless/driver.h"
#include "platform/include/dialogs.h"
#include "platform/include/drawing.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_window.h"

namespace {

// Control ids. The first radio group's are a run of numbers, as
// CheckRadioButton takes a group.
enum ControlId : int {
  kGo = 10,
  kStop,
  kFirst = 20,
  kSecond,
  kThird,
  kOther = 30,
};

// A dialog of our own: text, two push buttons (Go is the default), a radio
// group of three in a group box, and a lone radio button of a second group.
const DLGITEMTEMPLATE kItems[] = {
    {0x50020000, 0, 8, 6, 100, 8, -1, u"STATIC", u"Pick one"},
    {0x50020009, 0, 16, 30, 60, 10, kFirst, u"BUTTON", u"One"},
    {0x50000009, 0, 16, 44, 60, 10, kSecond, u"BUTTON", u"Two"},
    {0x50000009, 0, 16, 58, 60, 10, kThird, u"BUTTON", u"Three"},
    {0x50000007, 0, 8, 18, 90, 56, -1, u"BUTTON", u"Choices"},
    {0x50020009, 0, 16, 78, 60, 10, kOther, u"BUTTON", u"Other"},
    {0x50010001, 0, 8, 96, 40, 14, kGo, u"BUTTON", u"Go"},
    {0x50010000, 0, 56, 96, 40, 14, kStop, u"BUTTON", u"Stop"},
};
const DLGTEMPLATE kDialog = {
    0x80C00040,
    0,
    0,
    0,
    120,
    116,
    u"Test Dialog",
    u"System",
    8,
    kItems,
    sizeof kItems / sizeof kItems[0],
};

// What the dialog procedure saw, and how it behaves.
struct Record {
  HWND dialog = nullptr;
  LPARAM initParam = 0;
  std::vector<int> commands;  // the low words of WM_COMMAND, in order
  DWORD shellFlags = 0;       // given to SHInitDialog at WM_INITDIALOG
  bool endOnCommand = true;   // EndDialog with any command but the radio buttons'
  int tickCount = 0;
};
Record record;

INT_PTR TestProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      record.dialog = dialog;
      record.initParam = lParam;
      if (record.shellFlags != 0) {
        SHINITDLGINFO info{SHIDIM_FLAGS, dialog, record.shellFlags};
        SHInitDialog(&info);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      const int command = LOWORD(wParam);
      record.commands.push_back(command);
      if (record.endOnCommand && command != kFirst && command != kSecond && command != kThird &&
          command != kOther) {
        EndDialog(dialog, command);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

LRESULT OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    ++record.tickCount;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = Record{};
    driver.Call(
        [this] { owner = testing_support::MakeTestWindow(u"Owner", OwnerProcedure, u"Owner"); });
  }

  // Opens the dialog; returns once it waits for input.
  void Open(const DLGTEMPLATE* dialogTemplate = &kDialog, LPARAM initParam = 0) {
    driver.Call([this, dialogTemplate, initParam] {
      result = DialogBoxIndirectParamW(nullptr, dialogTemplate, owner, TestProcedure, initParam);
      closed = true;
    });
  }

  bool Checked(int id) { return IsDlgButtonChecked(record.dialog, id) == BST_CHECKED; }

  headless::Driver driver{headless::IdleProgram};
  HWND owner = nullptr;
  INT_PTR result = -100;
  bool closed = false;
};

TEST_F(DialogTest, PlacesControlsInDialogUnitsOfTheSystemFont) {
  Open(&kDialog, 77);
  ASSERT_NE(record.dialog, nullptr);
  EXPECT_EQ(record.initParam, 77);
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  DeleteDC(dc);
  const int baseX = metrics.tmAveCharWidth;
  const int baseY = metrics.tmHeight;
  ASSERT_GT(baseX, 0);

  RECT dialogRect;
  GetWindowRect(record.dialog, &dialogRect);
  EXPECT_EQ(dialogRect.right - dialogRect.left, 120 * baseX / 4);
  EXPECT_EQ(dialogRect.bottom - dialogRect.top, 116 * baseY / 8);
  for (const DLGITEMTEMPLATE& item : kItems) {
    if (item.id < 0) {
      continue;
    }
    RECT r;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(record.dialog, item.id), &r)) << item.id;
    EXPECT_EQ(r.left - dialogRect.left, item.x * baseX / 4) << item.id;
    EXPECT_EQ(r.top - dialogRect.top, item.y * baseY / 8) << item.id;
    EXPECT_EQ(r.right - r.left, item.cx * baseX / 4) << item.id;
    EXPECT_EQ(r.bottom - r.top, item.cy * baseY / 8) << item.id;
  }
  // Returning TRUE from WM_INITDIALOG puts the focus on the first tab stop.
  EXPECT_EQ(GetFocus(), GetDlgItem(record.dialog, kFirst));
  EXPECT_EQ(GetActiveWindow(), record.dialog);
}

TEST_F(DialogTest, SelectKeepsOneRadioButtonOfAGroupChecked) {
  Open();
  ASSERT_TRUE(driver.Select(u"Two"));
  EXPECT_FALSE(Checked(kFirst));
  EXPECT_TRUE(Checked(kSecond));
  EXPECT_FALSE(Checked(kThird));
  ASSERT_TRUE(driver.Select(u"Other"));
  EXPECT_TRUE(Checked(kSecond)) << "another group leaves this one alone";
  EXPECT_TRUE(Checked(kOther));
  ASSERT_TRUE(driver.Select(u"Three"));
  EXPECT_FALSE(Checked(kSecond));
  EXPECT_TRUE(Checked(kThird));
  EXPECT_TRUE(Checked(kOther));
  // Each click told the procedure, which did not end the dialog for them.
  EXPECT_EQ(record.commands, (std::vector<int>{kSecond, kOther, kThird}));
  EXPECT_FALSE(closed);
}

TEST_F(DialogTest, CheckRadioButtonSetsOneAndClearsTheRestOfTheRange) {
  Open();
  driver.Call([] {
    SendDlgItemMessageW(record.dialog, kOther, BM_SETCHECK, BST_CHECKED, 0);
    CheckRadioButton(record.dialog, kFirst, kThird, kSecond);
  });
  EXPECT_EQ(SendDlgItemMessageW(record.dialog, kSecond, BM_GETCHECK, 0, 0),
            static_cast<LRESULT>(BST_CHECKED));
  EXPECT_FALSE(Checked(kFirst));
  EXPECT_TRUE(Checked(kOther)) << "outside the range";
  driver.Call([] { CheckRadioButton(record.dialog, kFirst, kThird, kThird); });
  EXPECT_FALSE(Checked(kSecond));
  EXPECT_TRUE(Checked(kThird));
  driver.Call([] { CheckRadioButton(record.dialog, kFirst, kThird, 0); });
  EXPECT_FALSE(Checked(kFirst) || Checked(kSecond) || Checked(kThird)) << "none selected";
}

TEST_F(DialogTest, EndDialogGivesItsResultAndTracesOpenAndEnd) {
  Open();
  EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while the dialog runs";
  ASSERT_TRUE(driver.Press(u"Stop"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, kStop);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(record.dialog));
  EXPECT_EQ(GetActiveWindow(), owner);
  // A template that is not one of the game's resources has number -1.
  EXPECT_EQ(driver.Trace(), (std::vector<std::string>{"0 dialog -1", "0 enddialog -1 11"}));
}

TEST_F(DialogTest, AGameDialogIsTracedByItsResourceNumber) {
  record.endOnCommand = true;
  const auto* settings = static_cast<const DLGTEMPLATE*>(
      LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCEW(106), RT_DIALOG)));
  ASSERT_NE(settings, nullptr);
  Open(settings);
  ASSERT_TRUE(driver.Press(u"Cancel"));
  EXPECT_EQ(driver.Trace(), (std::vector<std::string>{"0 dialog 106", "0 enddialog 106 1006"}));
}

TEST_F(DialogTest, TicksGoOnAndTheOwnerGetsNoKeysWhileTheDialogRuns) {
  driver.Call([this] { SetTimer(owner, 1, 100, nullptr); });
  Open();
  driver.Advance(300);
  EXPECT_EQ(record.tickCount, 3);
  driver.Key(VK_ESCAPE);
  EXPECT_EQ(result, IDCANCEL);
}

// Pixels of the focus colour along the foot of a control.
int FocusMarkPixels(const platform::Surface& screen, HWND control) {
  const RECT r = platform::ScreenRect(control);
  int count = 0;
  for (int x = r.left; x < r.right; ++x) {
    count += screen.Pixel(x, r.bottom - 1) == platform::PixelFromColor(platform::chrome::kFocus);
  }
  return count;
}

TEST_F(DialogTest, ClickingARadioButtonMovesTheFocusMarkToIt) {
  Open();
  HWND one = GetDlgItem(record.dialog, kFirst);
  HWND three = GetDlgItem(record.dialog, kThird);
  EXPECT_GT(FocusMarkPixels(driver.Screen(), one), 0) << "the focus starts on One";
  ASSERT_TRUE(driver.Select(u"Three"));
  EXPECT_EQ(GetFocus(), three);
  const platform::Surface screen = driver.Screen();
  EXPECT_EQ(FocusMarkPixels(screen, one), 0);
  EXPECT_GT(FocusMarkPixels(screen, three), 0);
  // The keys go on from the button clicked: Down wraps round to One.
  record.endOnCommand = false;
  driver.Key(VK_DOWN);
  EXPECT_TRUE(Checked(kFirst));
  EXPECT_EQ(GetFocus(), one);
}

// The round mark of a radio button is a closed ring: from its middle, no
// path through pixels that are not the frame's reaches outside it.
TEST_F(DialogTest, RadioButtonCirclesAreClosedRings) {
  Open();
  const platform::Surface screen = driver.Screen();
  const std::uint32_t frame = platform::PixelFromColor(platform::chrome::kFrame);
  for (int id : {kFirst, kSecond, kThird, kOther}) {
    SCOPED_TRACE(testing::Message() << "radio button " << id);
    const RECT r = platform::ScreenRect(GetDlgItem(record.dialog, id));
    const int diameter = std::min<int>(r.bottom - r.top, 11);
    const int top = r.top + (r.bottom - r.top - diameter) / 2;
    // Flood from the middle, side by side only, through pixels not of the frame.
    std::vector<std::pair<int, int>> todo{{r.left + diameter / 2, top + diameter / 2}};
    std::vector<bool> seen(static_cast<std::size_t>(screen.width * screen.height), false);
    bool escaped = false;
    int ring = 0;
    while (!todo.empty() && !escaped) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      if (x < r.left || x >= r.left + diameter || y < top || y >= top + diameter) {
        escaped = true;
        break;
      }
      const auto at = static_cast<std::size_t>(y * screen.width + x);
      if (seen[at]) continue;
      seen[at] = true;
      if (screen.Pixel(x, y) == frame) {
        ++ring;
        continue;
      }
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    EXPECT_FALSE(escaped) << "a gap in the ring";
    EXPECT_GE(ring, 2 * diameter) << "the ring is drawn";
  }
}

// A key of a case with Shift held down.
constexpr WORD kShift = 0x100;

struct KeyCase {
  const char* name;
  std::vector<WORD> keys;
  std::vector<int> commands;  // what reached the procedure
  int checked;                // the radio button of the first group then checked, 0: none
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeysMoveTheFocusAndPressButtons) {
  const KeyCase& c = GetParam();
  record.endOnCommand = false;
  Open();
  for (WORD key : c.keys) {
    driver.Key(key & 0xFF, false, false, (key & kShift) != 0);
  }
  EXPECT_EQ(record.commands, c.commands);
  for (int id : {kFirst, kSecond, kThird}) {
    EXPECT_EQ(Checked(id), id == c.checked) << id;
  }
}

// The focus starts on radio button One. Tab visits each radio group once,
// then the push buttons.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(
        KeyCase{"EnterPressesTheDefaultButton", {VK_RETURN}, {kGo}, 0},
        KeyCase{"EscapeGivesCancel", {VK_ESCAPE}, {IDCANCEL}, 0},
        KeyCase{"SpaceSelectsTheFocusedRadioButton", {VK_SPACE}, {kFirst}, kFirst},
        KeyCase{
            "DownMovesTheSelectionWithinTheGroup", {VK_DOWN, VK_DOWN}, {kSecond, kThird}, kThird},
        KeyCase{"UpWrapsAroundTheGroup", {VK_UP}, {kThird}, kThird},
        KeyCase{"TabThenSpacePressesTheNextGroup", {VK_TAB, VK_SPACE}, {kOther}, 0},
        KeyCase{
            "EnterOnAFocusedPushButtonPressesIt", {VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, {kStop}, 0},
        KeyCase{"ShiftTabGoesBackToTheLastStop", {kShift | VK_TAB, VK_RETURN}, {kStop}, 0},
        KeyCase{"TabWrapsToTheFirstStop",
                {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_SPACE},
                {kFirst},
                kFirst}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, FullScreenDialogWithDoneButton) {
  record.shellFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  Open();
  EXPECT_EQ(testing_support::WindowEdges(record.dialog), (std::array<LONG, 4>{0, 26, 240, 294}));
  // The Done button stands in the navigation bar: its white frame is there.
  const auto centre = platform::DoneButtonCentre();
  ASSERT_TRUE(centre.has_value());
  EXPECT_LT(centre->y, 26);
  const platform::Surface screen = driver.Screen();
  int white = 0;
  for (int x = centre->x - 20; x < centre->x + 20; ++x) {
    white += screen.Pixel(x, centre->y) == 0xFFFFFF ? 1 : 0;
  }
  EXPECT_GE(white, 2);
  EXPECT_TRUE(testing_support::SaveScreenshotIfAsked(driver, "dialog-full-screen.png"));

  ASSERT_TRUE(driver.Press(u"ok"));
  EXPECT_EQ(record.commands, (std::vector<int>{IDOK}));
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(platform::DoneButtonCentre().has_value()) << "the owner asked for none";
}

TEST_F(DialogTest, NoDoneButtonUnlessTheDialogAsks) {
  record.shellFlags = SHIDIF_SIZEDLGFULLSCREEN;
  Open();
  EXPECT_FALSE(driver.Press(u"ok"));
  driver.Tap(216, 13);  // where Done would be
  EXPECT_TRUE(record.commands.empty());
  EXPECT_FALSE(closed);
}

TEST_F(DialogTest, GameDialogsFillTheScreenAndCloseWithDone) {
  // Also leaves screenshots to look at while working on the look (under
  // $TIRVO_SCREENSHOT_DIR, when the run names one).
  for (WORD number : {WORD{103}, WORD{106}}) {
    record = Record{};
    record.shellFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    closed = false;
    const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(
        LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCEW(number), RT_DIALOG)));
    Open(dialogTemplate);
    if (number == 106) {
      driver.Call([] { CheckRadioButton(record.dialog, 1010, 1013, 1011); });
    }
    EXPECT_TRUE(testing_support::SaveScreenshotIfAsked(
        driver, "dialog-" + std::to_string(number) + ".png"));
    ASSERT_TRUE(driver.Press(u"ok"));
    EXPECT_TRUE(closed);
  }
}

// A box that closes as soon as it opens, as a player dismissing box after box.
INT_PTR EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The memory the process holds now, in bytes.
long ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm != nullptr) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

TEST_F(DialogTest, FortyThousandBoxesInARowKeepTheMemoryFlat) {
  constexpr int kRounds = 4;
  constexpr int kBoxesARound = 10000;
  std::vector<long> resident;
  std::string figures;  // resident KB and milliseconds of each round, for the record
  std::size_t live = 0;
  std::size_t kept = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    driver.Call([&] {
      for (int i = 0; i < kBoxesARound; ++i) {
        ASSERT_EQ(DialogBoxIndirectParamW(nullptr, &kDialog, owner, EndAtOnce, 0), IDOK);
      }
      const platform::System& sys = platform::Sys();
      live = std::max(live, sys.windows.size());
      kept = std::max(kept, sys.destroyedWindows.size());
    });
    driver.TakeTrace();  // the test's own record of the boxes, not the game's memory
    resident.push_back(ResidentBytes());
    figures += std::to_string(resident.back() / 1024) + " KB " +
               std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count()) +
               " ms; ";
  }
  RecordProperty("rounds", figures);
  // Each box is a dialog and its eight controls: after each, only the owner
  // (and a platform window or two, such as the input panel) is live, and
  // of the 360,000 windows destroyed no more than the last few are kept.
  EXPECT_LE(live, 4u);
  EXPECT_EQ(kept, platform::kKeptDestroyedWindows);
  // Freed memory is reused: once the allocator has settled (after the
  // second round) the process grows by less than one box in a hundred would
  // take if kept (about 1.3 KB each).
  // AddressSanitizer holds freed memory back on purpose: there the count
  // above says it.
  if (!kUnderAddressSanitizer) {
    EXPECT_LT(resident.back() - resident[1], 3 * kBoxesARound / 100 * 1300 + (1 << 20))
        << "resident after each round: " << resident[0] << " " << resident[1] << " " << resident[2]
        << " " << resident[3];
  }
}

}  // namespace
