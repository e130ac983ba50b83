// The device screen, composed from the navigation bar and the retained
// surfaces of the top-level windows.
#include <algorithm>
#include <array>

#include "platform/core/system.h"
#include "platform/core/ui/shell_services.h"

namespace platform {

namespace {

constexpr std::uint32_t kDesktop = 0x000000;
// Copies the part of picture that lies within the screen, the window's rectangle and the picture's
// own size, overwriting what was there.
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
    // A window at left -10 starts on screen column 0 with its own column 10.
    std::copy(from + (left - at.left), from + (right - at.left), to + left);
  }
}

}  // namespace

void ComposeScreen() {
  System& system = Sys();
  Surface& screen = system.screen;
  // The buffer is kept between calls, so pixels of the last composition remain until something
  // overwrites them.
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
    // The surface's width counts too: a surface narrower than its window leaves columns unfilled,
    // so its rows must not be marked.
    if (at.left > 0 || std::min<int>(at.right, at.left + window->surface.width) < screen.width) {
      continue;
    }
    // The same vertical limits as in Place, so a row is marked only if the window will fill it.
    const int bottom =
        std::min({screen.height, static_cast<int>(at.bottom), at.top + window->surface.height});
    for (int y = std::max(0, static_cast<int>(at.top)); y < bottom; ++y) covered[y] = true;
  }
  for (int y = 0; y < screen.height; ++y) {
    // Clearing the rest removes what a moved or closed window left behind.
    if (covered[y]) continue;
    std::uint32_t* row = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    std::fill(row, row + screen.width, kDesktop);
  }
  // Drawn after the desktop and before the windows, so a window that overlaps the bar covers it.
  DrawNavigationBar(screen);
  // Later windows overwrite earlier ones, so the last in zOrder ends up in front.
  for (HWND handle : system.zOrder) {
    const WindowObject* window = Live(handle);
    if (window == nullptr || !window->visible || window->parent != nullptr) continue;
    Place(screen, window->surface, window->rect);
  }
}

}  // namespace platform
