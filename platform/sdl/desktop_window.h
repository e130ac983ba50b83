// The desktop window: shows the device screen, and turns the desktop's
// keyboard, mouse and window events into the platform's input.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/core/backend.h"
#include "platform/sdl/screen_layout.h"
#include "platform/sdl/x11_presenter.h"

namespace sdl {

class DesktopWindow : public platform::EventSource, public platform::Display {
 public:
  DesktopWindow() = default;
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window (hidden until the first picture).
  // False with SDL's reason in `error`.
  bool Open(std::string* error);
  // The event that another start of the game pushes to ask us to the front.
  Uint32 RaiseEventType() const { return raiseEvent_; }
  // Wakes the wait for input, from any thread, after an event was pushed.
  void Wake() const;
  // Keeps the scale and full screen for the next run. Only a window that
  // was shown has anything to keep.
  void RememberState();

  DWORD Now() override;
  bool WaitForInput(platform::InputEvent& event, std::optional<DWORD> deadline) override;
  bool PollInput(platform::InputEvent& event) override;
  void Present(const platform::Surface& screen, const RECT& changed) override;

 private:
  // The desktop event as platform input; false for what the game ignores.
  bool Translate(const SDL_Event& desktop, platform::InputEvent& event);
  bool TranslateKey(const SDL_KeyboardEvent& key, platform::InputEvent& event);
  bool TranslateButton(const SDL_MouseButtonEvent& button, platform::InputEvent& event);
  // Where the picture is, in window coordinates (what the mouse reports).
  ScreenLayout WindowLayout() const;
  // The wait of an X11 window: the X connection and the wake-up are watched
  // together, and SDL reads the desktop only when it has sent something.
  bool WaitOnX11(platform::InputEvent& event, std::optional<DWORD> deadline);
  // Presents through the game's own X11 picture, or SDL's window surface.
  void PresentOnX11(const platform::Surface& screen, const RECT& changed);
  void PresentOnSurface(const platform::Surface& screen, const RECT& changed);
  // Puts the game's own X11 picture again, whole (an expose, a resize).
  void PutAgain();
  // Draws the device pixels of `area` scaled into the window's surface.
  void Draw(SDL_Surface* target, const platform::Surface& screen, const ScreenLayout& layout,
            const SDL_Rect& area);
  void SetIcon();
  // Names the desktop window after the game's main window.
  void ShowTitle();
  // Notes a picture handed to the desktop, when asked to count them.
  void CountPresented(int pixels, bool whole) const;
  // Full screen on or off (F11, Alt+Enter): a desktop's own keys, never
  // handed to the game.
  void ToggleFullScreen();

  SDL_Window* window_ = nullptr;
  X11Presenter x11_;
  // The screen as last presented (the core's, which lives as long as the game).
  const platform::Surface* lastScreen_ = nullptr;
  int wakeFile_ = -1;  // an eventfd that Wake() writes to
  // The window's picture must be drawn whole: it is new, resized or exposed.
  bool redrawAll_ = true;
  Uint32 raiseEvent_ = 0;
  bool shown_ = false;
  bool pointerDown_ = false;  // a press on the picture waits for its release
  bool fullScreen_ = false;
  int windowedScale_ = 1;  // the scale to come back to from full screen
  std::string statePath_;
  std::u16string title_;
  bool countPresented_ = false;
};

}  // namespace sdl
