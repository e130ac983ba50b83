// One game per player on the desktop: while it lives, FindWindowW also sees
// the main window of a game already running, and SetForegroundWindow on it
// asks that game to come to the front.
#pragma once

#include <SDL.h>

namespace sdl {

class SingleInstance {
 public:
  // Sets the core's hooks; a raise request arrives as an SDL event of
  // `raiseEvent`, which the window turns into input.
  explicit SingleInstance(Uint32 raiseEvent);
  // Stops listening, removes the socket and clears the hooks.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
};

}  // namespace sdl
