// Support for tests of the play and high-score screens.
#include "tests/support/screen_board.h"

#include <algorithm>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "platform/core/drawing/gdi.h"
#include "platform/core/system.h"
#include "platform/core/ui/message_loop.h"
#include "platform/include/window.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "shell/main_window.h"
#include "shell/shell_fields.h"
#include "tests/support/test_window.h"

namespace screen_support {

namespace {

// The game's own window procedure, but for its creation: SetUp does that work
// itself, with a picture of its own and without the menu bar and the input
// panel, so that the client area is the same in every test.
LRESULT BoardProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    return 0;
  }
  return MainWndProc(window, message, wParam, lParam);
}

}  // namespace

// The position can be read back from the colour: green is x + 20 (20 to 79) and blue is y + 40 (40
// to 88), so neither overflows its byte. (0, 0) gives 0x301428 and (59, 48) gives 0x304F58.
std::uint32_t PicturePixel(int x, int y) {
  return 0x300000u | (static_cast<std::uint32_t>(x + 20) << 8) | static_cast<std::uint32_t>(y + 40);
}

std::uint32_t StretchedPicturePixel(int x, int y, int width, int height) {
  // Takes the picture pixel under the centre of the target pixel, doubled to stay in integers. At
  // width 240, x = 3 gives 420 / 480 = 0, x = 4 gives 540 / 480 = 1 and x = 239 gives 59, so the
  // index stays inside the picture.
  const int sx = (2 * x + 1) * PICTURE_WIDTH / (2 * width);
  const int sy = (2 * y + 1) * PICTURE_HEIGHT / (2 * height);
  return PicturePixel(sx, sy);
}

// Each channel is judged by itself, ends included, so the three needn't be mixed in the same
// proportion. Between black and white every colour passes; the test says more the closer the two
// colours are.
bool IsMixOf(std::uint32_t pixel, std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int p = static_cast<int>((pixel >> shift) & 0xFF);
    const int low = static_cast<int>(std::min((a >> shift) & 0xFF, (b >> shift) & 0xFF));
    const int high = static_cast<int>(std::max((a >> shift) & 0xFF, (b >> shift) & 0xFF));
    if (p < low || p > high) return false;
  }
  return true;
}

void BoardScreen::SetUp() {
  driver.Call([this] {
    GameState = GameRecord{};
    // Comes after the record is cleared, or the clearing would wipe the values it puts there.
    SetProgramStartValues();
    // Idle, not Boot: a paint in Boot begins the game's start-up, which reads
    // the player's files. Both show the picture alone.
    GameState.phase = Idle;
    boldFont = nullptr;
    systemFont = nullptr;

    window = testing_support::MakeTestWindow(u"BoardScreenTest", BoardProcedure, u"Tirvo",
                                             static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // This is a global that outlives the fixture, so it is cleared even when the test wants no
    // picture.
    backgroundBitmap = nullptr;
    if (withPicture) {
      backgroundBitmap = platform::CreateBitmapObject(PICTURE_WIDTH, PICTURE_HEIGHT);
      platform::Surface& picture = platform::AsBitmap(backgroundBitmap)->surface;
      for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) picture.SetPixel(x, y, PicturePixel(x, y));
      }
    }
    // Needs the window, and has to come before UpdateWindow, since the game's own procedure does
    // that paint.
    SetUpPaintFields(window);
    const RECT onScreen = platform::ScreenRect(window);
    client = POINT{onScreen.left, onScreen.top};
    // The first paint: the picture alone.
    UpdateWindow(window);
  });
  H = LineHeight();
  W = CharWidth();
}

void BoardScreen::TearDown() {
  // The driver is a member and is destroyed only after TearDown, so the program thread is still
  // there to delete the font.
  driver.Call([] {
    DeleteBoldFont();
    backgroundBitmap = nullptr;
  });
}

void BoardScreen::StartWord(const char16_t* word) {
  driver.Call([this, word] {
    // A list of this one word, so that the game's own draw takes it.
    for (int i = 0; i < 5; ++i) GameState.wordText[i] = word[i];
    GameState.wordText[5] = u'\r';
    GameState.wordText[6] = u'\n';
    GameState.wordCount = 1;
    // Cleared on each call, so that an earlier StartWord in the same test leaves nothing here to
    // affect the draw.
    GameState.usedWords[1] = 0;
    StartNewGame(window);
    FullRepaint(window);
  });
  // Drops the lines the start itself recorded, so a test's next look at the trace begins with its
  // own actions.
  driver.TakeTrace();
}

// Changes the record only; nothing shows until a paint such as RepaintAll. Both letters and marks
// need at least five entries, and row is used as the array index as it stands.
void BoardScreen::PutRow(int row, const char16_t* letters, const std::vector<int>& marks) {
  driver.Call([=] {
    for (int i = 0; i < 5; ++i) {
      GameState.letters[row][i] = letters[i];
      GameState.marks[row][i] = static_cast<CellMark>(marks[static_cast<std::size_t>(i)]);
    }
  });
}

void BoardScreen::RepaintAll() {
  driver.Call([this] {
    // No erase is asked for, so pixels the paint fails to cover keep their old colour and show up
    // in a shot.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
  });
}

platform::Surface BoardScreen::Shot() { return driver.Screen(); }

platform::Surface BoardScreen::ShotHere() {
  platform::ComposeScreen();
  return platform::Sys().screen;
}

// With client at (10, 20), a call for (3, 4) reads (13, 24) of the shot. Shots must therefore be
// taken while the window is at the place SetUp found it.
std::uint32_t BoardScreen::At(const platform::Surface& shot, int x, int y) const {
  return shot.Pixel(client.x + x, client.y + y);
}

int BoardScreen::BoldWidth(const std::u16string& text) { return BoldBox(text, 0, 0).right; }

int BoardScreen::BoldHeight() { return BoldBox(u"X", 0, 0).bottom; }

// Measures with a bold font made here from the system font, not with the game's boldFont, so the
// expected size doesn't depend on the font under test. A text of 40 by 16 at (10, 5) gives the box
// (10, 5, 50, 21).
RECT BoardScreen::BoldBox(const std::u16string& text, int x, int y) {
  SIZE size{};
  driver.Call([&] {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW description{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof description, &description);
    description.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&description);
    const HGDIOBJ previous = SelectObject(dc, bold);
    GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, nullptr,
                          &size);
    // The earlier font goes back first, because a font shouldn't be deleted while a device context
    // still has it selected.
    SelectObject(dc, previous);
    DeleteObject(bold);
    DeleteDC(dc);
  });
  return RECT{x, y, x + size.cx, y + size.cy};
}

std::vector<POINT> BoardScreen::Differences(const platform::Surface& before,
                                            const platform::Surface& after) {
  // Filled row by row from the top, so the first entry is the leftmost difference in the topmost
  // row that changed.
  std::vector<POINT> differences;
  for (int y = 0; y < clientHeight; ++y) {
    for (int x = 0; x < clientWidth; ++x) {
      if (At(before, x, y) != At(after, x, y)) differences.push_back(POINT{x, y});
    }
  }
  return differences;
}

void BoardScreen::ExpectTextBox(const platform::Surface& shot, const RECT& box,
                                std::uint32_t background, std::uint32_t ink) {
  int inked = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint32_t p = At(shot, x, y);
      // The first bad pixel ends this function, so a misplaced box reports one failure rather than
      // one a pixel. The calling test still goes on.
      ASSERT_TRUE(IsMixOf(p, background, ink))
          << "pixel " << x << "," << y << " is " << std::hex << p << ", not a mix of " << background
          << " and " << ink;
      // Only pure ink counts: a box of bare background would pass the mix test above.
      inked += p == ink ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 0) << "no solid ink in the box at " << box.left << "," << box.top;
  // The top row of a box is leading above the capitals: the box's own colour.
  EXPECT_EQ(At(shot, box.left, box.top), background);
  EXPECT_EQ(At(shot, box.right - 1, box.top), background);
  // The box ends where it should: the pixels around it are something else.
  const int middleY = (box.top + box.bottom) / 2;
  const int middleX = (box.left + box.right) / 2;
  // A side lying on the client area's edge has no neighbour inside it to compare. The other sides
  // are sampled at one point, the middle.
  if (box.left > 0) {
    EXPECT_NE(At(shot, box.left - 1, middleY), background) << "left of the box";
  }
  if (box.right < clientWidth) {
    EXPECT_NE(At(shot, box.right, middleY), background) << "right of it";
  }
  if (box.top > 0) {
    EXPECT_NE(At(shot, middleX, box.top - 1), background) << "above it";
  }
  EXPECT_NE(At(shot, middleX, box.bottom), background) << "below it";
}

// The right and bottom edges are outside the area: left 2 and right 5 cover x = 2, 3 and 4. Only
// exact matches count, so blended pixels at the edges of letters are left out.
int BoardScreen::Count(const platform::Surface& shot, const RECT& area, std::uint32_t pixel) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += At(shot, x, y) == pixel ? 1 : 0;
  }
  return count;
}

}  // namespace screen_support
