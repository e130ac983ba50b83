// One game per player on the desktop: installed in the backend, it lets
// FindWindowW also see the main window of a game already running, and
// SetForegroundWindow on it ask that game to come to the front.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/backend.h"

namespace sdl {

class SingleInstance : public platform::Instances {
 public:
  // A raise request arrives as an SDL event of `raiseEvent`, which the
  // window turns into input.
  explicit SingleInstance(Uint32 raiseEvent);
  // Stops listening and removes the socket.
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  HWND FindOther(const std::u16string& className, const std::u16string& title) override;
  bool RaiseOther(HWND window) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sdl
