// The window icon at every size, for X11 window managers, which pick the
// size they need from the list. Kept apart so that Xlib's names stay here.
#pragma once

#include <SDL.h>

#include "platform/include/resources.h"

namespace sdl {

// Sets _NET_WM_ICON of an X11 window to the icon at every size of
// kIconSizes. False (nothing done) when the window is not an X11 window.
bool SetX11Icons(SDL_Window* window, const ICONGROUP& group);

// Lets the game live through an X error about a window that no longer
// exists (a window manager that quits destroys the frames around our
// window while events about them are still on their way): Xlib's own
// handler would end the program. Any other error goes to the handler that
// was there before. Nothing happens when the window is not an X11 window.
void SurviveVanishedX11Windows(SDL_Window* window);

}  // namespace sdl
