// Window surfaces and the composed device screen: clip regions of a paint
// pass, the navigation bar, windows in z-order, and PNG screenshots.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "platform/core/drawing/gdi.h"
#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"
#include "platform/headless/driver.h"
#include "platform/headless/png_writer.h"
#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"
#include "tests/support/temp_home.h"

namespace {

// Checks what ends up on the simulated 240 x 320 screen and in window surfaces. Tests create and
// paint windows inside driver.Call, then read pixels from driver.Screen or copy them out of a
// window's surface. This window procedure paints nothing and the class has no background brush, so
// the colours in client areas come from Fill or from a test's own drawing. The last test needs no
// driver: it writes a surface as PNG and reads it back with libpng.
LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    // The pair marks the window as painted although nothing is drawn; without it, WM_PAINT would
    // keep coming back.
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(LPCWSTR title, DWORD style, int x, int y, int width, int height) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PlainProcedure;
  windowClass.lpszClassName = u"DrawingScreenTest";
  // Runs for each window, also when the class is registered already; the result is not looked at,
  // and the window is created by class name either way.
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"DrawingScreenTest", title, style, x, y, width, height, nullptr,
                         nullptr, nullptr, nullptr);
}

// The pixels of the navigation bar, row by row.
std::vector<std::uint32_t> BarPixels(const platform::Surface& screen) {
  // The bar is the top 26 rows of a screen 240 wide, and so the first 6240 pixels.
  return std::vector<std::uint32_t>(screen.pixels.begin(), screen.pixels.begin() + 240 * 26);
}

// The rectangle is larger than the screen and relies on being clipped to the client area. A
// COLORREF keeps red in its low byte while surfaces hold 0xRRGGBB, so RGB(255, 0, 0) is read back
// as 0xFF0000.
void Fill(HWND window, COLORREF color) {
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, 1000, 1000};
  FillRect(dc, &all, brush);
  ReleaseDC(window, dc);
  DeleteObject(brush);
}

class DrawingScreenTest : public ::testing::Test {
 protected:
  // Built anew for each test, so a test makes its own windows.
  headless::Driver driver{headless::IdleProgram};
};

TEST_F(DrawingScreenTest, WindowsAreComposedInZOrderOverTheNavigationBar) {
  HWND bottom = nullptr;
  HWND top = nullptr;
  driver.Call([&] {
    bottom = MakeWindow(u"Bottom", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT);
    Fill(bottom, RGB(255, 0, 0));
    // Covers columns 20 to 69 and rows 100 to 139; the pixel checks below sit on its first and
    // last corner and one column past it.
    top = MakeWindow(u"Top", WS_VISIBLE | WS_POPUP, 20, 100, 50, 40);
    Fill(top, RGB(0, 0, 255));
  });
  platform::Surface screen = driver.Screen();
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(screen.height, 320);
  EXPECT_EQ(screen.Pixel(0, 26), 0xFF0000u) << "the main window starts below the bar";
  EXPECT_EQ(screen.Pixel(239, 293), 0xFF0000u);
  EXPECT_EQ(screen.Pixel(20, 100), 0x0000FFu) << "the later window lies on top";
  EXPECT_EQ(screen.Pixel(69, 139), 0x0000FFu);
  EXPECT_EQ(screen.Pixel(70, 139), 0xFF0000u);
  EXPECT_EQ(screen.Pixel(239, 319), 0xFF0000u)
      << "by default a window takes everything below the bar, down to the screen's foot";

  // The bar is dark, with the active window's title in white on it (and a
  // lighter edge along its foot).
  const std::uint32_t bar = screen.Pixel(239, 24);
  // Looks at blue, green and red in turn; each must be below half brightness for the bar to count
  // as dark.
  for (int shift = 0; shift <= 16; shift += 8) EXPECT_LT((bar >> shift) & 0xFF, 0x80u);
  int white = 0;
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 240; ++x) {
      const std::uint32_t p = screen.Pixel(x, y);
      white += p == 0xFFFFFF ? 1 : 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        // Title and edge may only lighten the bar, so no channel of any pixel in it may fall below
        // the plain bar colour.
        ASSERT_GE((p >> shift) & 0xFF, (bar >> shift) & 0xFF) << x << "," << y;
      }
    }
  }
  // The title's letters must contain some pure white pixels, not just blended edges.
  EXPECT_GT(white, 10);

  driver.Call([&] { ShowWindow(top, SW_HIDE); });
  EXPECT_EQ(driver.Screen().Pixel(20, 100), 0xFF0000u) << "a hidden window is not shown";
}

TEST_F(DrawingScreenTest, OneNavigationBarBeforeAndAfterTheShellServicesRun) {
  // The bar a window gets does not depend on whether a shell service (here
  // the input panel) has been asked for anything yet.
  HWND window = nullptr;
  driver.Call([&] {
    window =
        MakeWindow(u"Bar", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  });
  const std::vector<std::uint32_t> before = BarPixels(driver.Screen());
  // Asking for the input panel to go down brings in the shell service without putting a panel on
  // the screen.
  driver.Call([&] { SHSipPreference(window, SIP_DOWN); });
  EXPECT_EQ(BarPixels(driver.Screen()), before);
}

TEST_F(DrawingScreenTest, GameBarFollowsTheTitleAndTheDesktopShowsWhereNoWindowIs) {
  // The bar is kept between compositions: it must still change with the title.
  HWND window = nullptr;
  driver.Call([&] {
    window =
        MakeWindow(u"One", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    Fill(window, RGB(255, 0, 0));
  });
  const std::vector<std::uint32_t> one = BarPixels(driver.Screen());
  driver.Call([&] { SetWindowTextW(window, u"Two"); });
  const std::vector<std::uint32_t> two = BarPixels(driver.Screen());
  EXPECT_NE(two, one);
  driver.Call([&] { SetWindowTextW(window, u"One"); });
  // Going back to the first title must give exactly the first pixels, with no trace of the title
  // in between.
  EXPECT_EQ(BarPixels(driver.Screen()), one);

  // Rows a window covered from side to side show the desktop once it goes.
  EXPECT_EQ(driver.Screen().Pixel(120, 200), 0xFF0000u);
  driver.Call([&] { ShowWindow(window, SW_HIDE); });
  EXPECT_EQ(driver.Screen().Pixel(120, 200), 0x000000u);
}

TEST_F(DrawingScreenTest, PaintRegionOfOverlappingRectanglesDrawsEachPixelOnce) {
  // Transparent text blends over what lies beneath: a pixel drawn twice
  // would come out darker than one drawn once.
  std::vector<std::uint32_t> once;
  std::vector<std::uint32_t> overlapping;
  driver.Call([&] {
    HWND window =
        MakeWindow(u"Text", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    auto draw = [&](const std::vector<RECT>& region) {
      // Clears the text of the previous round, so both rounds blend onto the same white.
      Fill(window, RGB(255, 255, 255));
      HDC dc = platform::CreateWindowContext(window, DeviceContext::Kind::Paint, &region);
      SetBkMode(dc, TRANSPARENT);
      ExtTextOutW(dc, 10, 10, 0, nullptr, u"Overlap", 7, nullptr);
      platform::DestroyContext(dc);
      // Returns a copy of the pixels, so the second round cannot change the first result.
      return platform::Live(window)->surface.pixels;
    };
    once = draw({RECT{0, 0, 100, 40}});
    // Together the three rectangles cover exactly the single one above, 0 to 100 by 0 to 40.
    // Columns 30 to 59 lie in all three between rows 5 and 29, where text drawn once per rectangle
    // would blend three times.
    overlapping = draw({RECT{0, 0, 60, 40}, RECT{30, 0, 100, 40}, RECT{20, 5, 80, 30}});
  });
  EXPECT_EQ(once, overlapping);
}

TEST_F(DrawingScreenTest, WindowSurfaceCoversTheClientAreaOnly) {
  // The results are carried out of the lambda because a fatal check inside it would end only the
  // lambda, not the test.
  std::vector<std::uint32_t> pixels;
  int width = 0;
  driver.Call([&] {
    HWND window = MakeWindow(u"Small", WS_VISIBLE | WS_POPUP, 10, 50, 30, 20);
    HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Reaches past the 30 x 20 client area on each side, so the outline falls outside and the fill
    // alone must cover the surface.
    Rectangle(dc, -5, -5, 100, 100);
    ReleaseDC(window, dc);
    pixels = platform::Live(window)->surface.pixels;
    width = platform::Live(window)->surface.width;
    // ReleaseDC has to end the context that GetDC made, leaving none alive.
    EXPECT_EQ(platform::LiveContextCount(), 0);
  });
  ASSERT_EQ(width, 30);
  EXPECT_EQ(pixels.size(), 600u);
  for (std::uint32_t p : pixels) ASSERT_EQ(p, 0x000000u);
}

TEST(PngWriterTest, WritesTheSurfaceAsRgb) {
  platform::Surface surface(3, 2, 0);
  surface.SetPixel(0, 0, 0xFF0000);
  surface.SetPixel(1, 0, 0x00FF00);
  // Three different channel values show the byte order: 0x0102FE has to be read back as 1, 2, 254.
  surface.SetPixel(2, 1, 0x0102FE);
  const testing_support::TempHome home;  // a folder of this test's own, removed after it
  const std::string path = home.DataHome() + "/written.png";
  ASSERT_TRUE(headless::WritePng(surface, path));

  png_image image{};
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  // The format has to be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: 3 x 2
  // pixels of 3 bytes are 18 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // Rows run from the top without padding, and the pixels never set keep the surface's initial
  // black.
  EXPECT_EQ(rgb, (std::vector<png_byte>{255, 0, 0, 0, 255, 0, 0, 0, 0,  //
                                        0, 0, 0, 0, 0, 0, 1, 2, 254}));
  // A file that cannot be created is reported by the return value.
  EXPECT_FALSE(headless::WritePng(surface, "/nonexistent-folder/x.png"));
}

}  // namespace
