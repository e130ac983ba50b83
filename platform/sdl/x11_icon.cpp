// The window icon at every size, through Xlib.
#include "platform/sdl/x11_icon.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/sdl/icon_images.h"

namespace sdl {

namespace {

// Gives a window its X11 icon property and installs an Xlib error handler that swallows errors
// about windows already gone. Both entry points first ask SDL for the native handles and leave
// when the window isn't on X11. The handler that was replaced is kept in this one variable, and
// errors of other kinds are passed on to it.
XErrorHandler previousErrorHandler = nullptr;

int PassOverVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    return 0;
  }
  return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

}  // namespace

void SurviveVanishedX11Windows(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  XErrorHandler previous = XSetErrorHandler(PassOverVanishedWindows);
  // A second call gets our own handler back as the previous one; keeping it would make the handler
  // call itself without end.
  if (previous != PassOverVanishedWindows) {
    previousErrorHandler = previous;
  }
}

bool SetX11Icons(SDL_Window* window, const ICONGROUP& group) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  // Width, height, then the pixels, for each size; Xlib takes 32-bit
  // property items as longs.
  std::vector<unsigned long> data;
  for (int size : kIconSizes) {
    data.push_back(static_cast<unsigned long>(size));
    data.push_back(static_cast<unsigned long>(size));
    for (std::uint32_t pixel : IconPixels(group, size)) {
      data.push_back(pixel);
    }
  }
  Display* display = info.info.x11.display;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  // The length counts 32-bit items, not bytes, though each item sits in a long.
  XChangeProperty(display, info.info.x11.window, icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
  XFlush(display);
  return true;
}

}  // namespace sdl
