// The device screen, composed from the navigation bar and the retained
// surfaces of the top-level windows.
#include <algorithm>
#include <array>

#include "platform/core/fonts.h"
#include "platform/core/gdi.h"
#include "platform/core/system.h"

namespace platform {

namespace {

constexpr std::uint32_t kDesktop = 0x000000;
constexpr std::uint32_t kPlainBar = 0x1F2933;
constexpr std::uint32_t kTitleInk = 0xFFFFFF;
constexpr int kTitleIndent = 6;

// The bar the platform draws when no one has set a drawing of their own: the
// active window's title in white on a dark bar.
void DrawPlainNavigationBar(Surface& screen) {
  // Kept from one composition to the next so that its clip list is not made
  // again each time; only the program thread composes.
  static DeviceContext bar;
  bar = DeviceContext{.kind = DeviceContext::Kind::Memory,
                      .window = nullptr,
                      .surface = &screen,
                      .originX = 0,
                      .originY = 0,
                      .clip = std::move(bar.clip),
                      .font = nullptr,
                      .brush = nullptr,
                      .pen = nullptr,
                      .bitmap = nullptr,
                      .textColor = ColorFromPixel(kTitleInk),
                      .backgroundColor = 0,
                      .backgroundMode = TRANSPARENT};
  bar.clip.assign(1, kNavigationBar);
  FillClipped(&bar, kNavigationBar, kPlainBar);

  HWND active = Sys().activeWindow != nullptr ? TopLevelOf(Sys().activeWindow) : nullptr;
  const WindowObject* window = Live(active);
  if (window == nullptr || window->title.empty()) return;
  FontFace* face = SelectedFace(bar);
  const int height = face != nullptr ? face->Height() : 0;
  const int top = (kNavigationBar.bottom - kNavigationBar.top - height) / 2;
  DrawTextLine(bar, kTitleIndent, top, 0, nullptr, window->title.data(),
               static_cast<int>(window->title.size()), nullptr);
}

void Place(Surface& screen, const Surface& picture, const RECT& at) {
  const int left = std::max(0, static_cast<int>(at.left));
  const int top = std::max(0, static_cast<int>(at.top));
  const int right = std::min({screen.width, static_cast<int>(at.right), at.left + picture.width});
  const int bottom =
      std::min({screen.height, static_cast<int>(at.bottom), at.top + picture.height});
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from =
        picture.pixels.data() + static_cast<std::size_t>(y - at.top) * picture.width;
    std::uint32_t* to = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    std::copy(from + (left - at.left), from + (right - at.left), to + left);
  }
}

}  // namespace

void ComposeScreen() {
  System& system = Sys();
  Surface& screen = system.screen;
  if (screen.width != kScreenWidth || screen.height != kScreenHeight) {
    screen.Resize(kScreenWidth, kScreenHeight, kDesktop);
  }
  // The desktop shows only on rows that no window covers from side to side:
  // the others are filled by the windows placed over them.
  std::array<bool, kScreenHeight> covered{};
  for (HWND handle : system.zOrder) {
    const WindowObject* window = Live(handle);
    if (window == nullptr || !window->visible || window->parent != nullptr) continue;
    const RECT& at = window->rect;
    if (at.left > 0 || std::min<int>(at.right, at.left + window->surface.width) < screen.width) {
      continue;
    }
    const int bottom = std::min({screen.height, static_cast<int>(at.bottom),
                                 at.top + window->surface.height});
    for (int y = std::max(0, static_cast<int>(at.top)); y < bottom; ++y) covered[y] = true;
  }
  for (int y = 0; y < screen.height; ++y) {
    if (covered[y]) continue;
    std::uint32_t* row = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    std::fill(row, row + screen.width, kDesktop);
  }
  if (system.drawNavigationBar) {
    system.drawNavigationBar(screen);
  } else {
    DrawPlainNavigationBar(screen);
  }
  for (HWND handle : system.zOrder) {
    const WindowObject* window = Live(handle);
    if (window == nullptr || !window->visible || window->parent != nullptr) continue;
    Place(screen, window->surface, window->rect);
  }
}

}  // namespace platform
