// The window icon at every size, for X11 window managers, which pick the
// size they need from the list. Kept apart so that Xlib's names stay here.
#pragma once

#include <SDL.h>

#include "platform/include/resources.h"

namespace sdl {

// Sets _NET_WM_ICON of an X11 window to the icon at every size of
// kIconSizes. False (nothing done) when the window is not an X11 window.
bool SetX11Icons(SDL_Window* window, const ICONGROUP& group);

}  // namespace sdl
