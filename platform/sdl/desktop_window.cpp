// The desktop window over SDL: the picture, the clock and the input.
#include "platform/sdl/desktop_window.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/include/window.h"
#include "platform/keys/key_meaning.h"
#include "platform/sdl/icon_images.h"
#include "platform/sdl/window_state.h"
#include "platform/sdl/x11_icon.h"

namespace sdl {

namespace {

// The box the core says changed, as SDL gives boxes.
SDL_Rect AreaOf(const RECT& changed) {
  return SDL_Rect{static_cast<int>(changed.left), static_cast<int>(changed.top),
                  static_cast<int>(changed.right - changed.left),
                  static_cast<int>(changed.bottom - changed.top)};
}

// Around the picture when the window is larger than it.
constexpr Uint8 kLetterboxGrey = 0x2A;

// Events the game has no use for; ignoring them keeps the loop asleep (a
// moving mouse would otherwise wake it for nothing).
constexpr Uint32 kIgnoredEvents[] = {
    SDL_MOUSEMOTION,      SDL_MOUSEWHEEL,         SDL_KEYUP,           SDL_TEXTINPUT,
    SDL_TEXTEDITING,      SDL_FINGERDOWN,         SDL_FINGERUP,        SDL_FINGERMOTION,
    SDL_MULTIGESTURE,     SDL_DOLLARGESTURE,      SDL_DROPFILE,        SDL_DROPTEXT,
    SDL_DROPBEGIN,        SDL_DROPCOMPLETE,       SDL_CLIPBOARDUPDATE, SDL_KEYMAPCHANGED,
    SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED,
};

// The keys with a name of their own, by SDL's key codes; every other key
// that types a character has that character as its code.
struct SdlNamedKey {
  SDL_Keycode code;
  keys::Named key;
};
constexpr SdlNamedKey kSdlNamedKeys[] = {
    {SDLK_BACKSPACE, keys::Named::Backspace},
    {SDLK_TAB, keys::Named::Tab},
    {SDLK_RETURN, keys::Named::Return},
    {SDLK_RETURN2, keys::Named::Return},
    {SDLK_KP_ENTER, keys::Named::KeypadEnter},
    {SDLK_ESCAPE, keys::Named::Escape},
    {SDLK_SPACE, keys::Named::Space},
    {SDLK_LEFT, keys::Named::Left},
    {SDLK_UP, keys::Named::Up},
    {SDLK_RIGHT, keys::Named::Right},
    {SDLK_DOWN, keys::Named::Down},
    {SDLK_F1, keys::Named::F1},
    {SDLK_KP_0, keys::Named::Keypad0},
    {SDLK_KP_1, keys::Named::Keypad1},
    {SDLK_KP_2, keys::Named::Keypad2},
    {SDLK_KP_3, keys::Named::Keypad3},
    {SDLK_KP_4, keys::Named::Keypad4},
    {SDLK_KP_5, keys::Named::Keypad5},
    {SDLK_KP_6, keys::Named::Keypad6},
    {SDLK_KP_7, keys::Named::Keypad7},
    {SDLK_KP_8, keys::Named::Keypad8},
    {SDLK_KP_9, keys::Named::Keypad9},
};

// The key press as the key meaning names it.
keys::KeyPress PressOf(const SDL_Keysym& keysym) {
  keys::KeyPress press;
  const auto found =
      std::find_if(std::begin(kSdlNamedKeys), std::end(kSdlNamedKeys),
                   [&](const SdlNamedKey& named) { return named.code == keysym.sym; });
  if (found != std::end(kSdlNamedKeys)) {
    press.named = found->key;
  } else if ((keysym.sym & SDLK_SCANCODE_MASK) == 0 && keysym.sym > 0) {
    press.character = static_cast<char32_t>(keysym.sym);
  }
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  press.capsLock = (keysym.mod & KMOD_CAPS) != 0;
  press.numLock = (keysym.mod & KMOD_NUM) != 0;
  press.control = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & KMOD_ALT) != 0;
  return press;
}

// The device pixels that land inside a window of the size: all of them
// unless the window is smaller than the device screen.
SDL_Rect VisibleDevicePixels(const ScreenLayout& layout, int width, int height) {
  const int scale = layout.scale;
  const int left = std::max(0, (-layout.left + scale - 1) / scale);
  const int top = std::max(0, (-layout.top + scale - 1) / scale);
  const int right = std::min(kDeviceWidth, (width - layout.left) / scale);
  const int bottom = std::min(kDeviceHeight, (height - layout.top) / scale);
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Nearest-neighbour by a whole factor: the device pixels of `area` into a
// picture of 32-bit pixels (width x height, pitch bytes a row) where the
// device screen's corner lands at (layout.left, layout.top), clipped to it.
void DrawScaled(const platform::Surface& screen, const SDL_Rect& area, const ScreenLayout& layout,
                Uint8* pixels, int pitch, int width, int height) {
  const int scale = layout.scale;
  const SDL_Rect visible = VisibleDevicePixels(layout, width, height);
  const int firstX = std::max(area.x, visible.x);
  const int endX = std::min(area.x + area.w, visible.x + visible.w);
  const int firstY = std::max(area.y, visible.y);
  const int endY = std::min(area.y + area.h, visible.y + visible.h);
  for (int y = firstY; y < endY; ++y) {
    const std::uint32_t* from = screen.pixels.data() + static_cast<std::size_t>(y) * kDeviceWidth;
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + (layout.top + y * scale) * pitch);
    for (int x = firstX; x < endX; ++x) {
      std::fill_n(row + layout.left + x * scale, scale, from[x]);
    }
    for (int copy = 1; copy < scale; ++copy) {
      auto* again = reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(row) + copy * pitch);
      std::copy(row + layout.left + firstX * scale, row + layout.left + endX * scale,
                again + layout.left + firstX * scale);
    }
  }
}

constexpr std::uint32_t kLetterbox =
    (std::uint32_t{kLetterboxGrey} << 16) | (std::uint32_t{kLetterboxGrey} << 8) | kLetterboxGrey;

}  // namespace

DesktopWindow::~DesktopWindow() {
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  if (wakeFile_ >= 0) {
    close(wakeFile_);
  }
}

void DesktopWindow::Wake() const {
  if (wakeFile_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFile_, &one, sizeof one);
  }
}

bool DesktopWindow::Open(std::string* error) {
  statePath_ = WindowStatePath();
  // For desktop-check: each picture handed to the desktop is counted on
  // standard error, in device pixels.
  countPresented_ = std::getenv("TIRVO_COUNT_PRESENTED") != nullptr;
  const WindowState remembered = LoadWindowState(statePath_);
  // The picture is drawn into the window's own memory and handed to the
  // desktop as it is: no graphics driver is loaded for a few hundred
  // thousand pixels that change a few at a time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int scale = remembered.scale > 0 ? remembered.scale : 2;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // A remembered scale too large for this desktop comes down to the largest that fits.
    scale = remembered.scale > 0 ? std::min(remembered.scale, LargestScale(usable.w, usable.h))
                                 : DefaultScale(usable.w, usable.h);
  }
  windowedScale_ = scale;
  fullScreen_ = remembered.fullScreen;
  // Named after the game's main window once it has one (ShowTitle).
  window_ = SDL_CreateWindow(
      "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDeviceWidth * scale,
      kDeviceHeight * scale,
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  // On X11 the game puts its picture itself, a picture of the device
  // screen's size whatever the window's; elsewhere SDL's window surface,
  // as large as the window, takes it.
  if (x11_.Open(window_)) {
    wakeFile_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  }
  if (!x11_.IsOpen() && SDL_GetWindowSurface(window_) == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  // After the surface: should making it make the desktop window anew, the new
  // one would lose the size hints and the icon set on the old.
  SDL_SetWindowMinimumSize(window_, kDeviceWidth, kDeviceHeight);
  SetIcon();
  SDL_StopTextInput();
  for (Uint32 type : kIgnoredEvents) {
    SDL_EventState(type, SDL_IGNORE);
  }
  raiseEvent_ = SDL_RegisterEvents(1);
  return true;
}

void DesktopWindow::SetIcon() {
  // X11 window managers take every size and choose; elsewhere SDL hands on
  // one image.
  SurviveVanishedX11Windows(window_);
  const ICONGROUP* group = platform::ProgramIcon();
  if (group == nullptr || SetX11Icons(window_, *group)) {
    return;
  }
  constexpr int kSize = 32;
  std::vector<std::uint32_t> pixels = IconPixels(*group, kSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kSize, kSize, 32, kSize * static_cast<int>(sizeof(std::uint32_t)),
      SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) {
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void DesktopWindow::ToggleFullScreen() {
  if (!fullScreen_) {
    windowedScale_ = WindowLayout().scale;
  }
  const bool wanted = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "tirvo: cannot switch full screen %s: %s\n", wanted ? "on" : "off",
                 SDL_GetError());
    return;
  }
  fullScreen_ = wanted;
}

void DesktopWindow::RememberState() {
  if (!shown_ || window_ == nullptr) {
    return;
  }
  WindowState state;
  state.fullScreen = fullScreen_;
  state.scale = fullScreen_ ? windowedScale_ : WindowLayout().scale;
  state.scale = std::clamp(state.scale, 1, kLargestRememberedScale);
  if (std::string error; !SaveWindowState(statePath_, state, &error)) {
    std::fprintf(stderr, "tirvo: the window's size is not remembered: %s\n", error.c_str());
  }
}

DWORD DesktopWindow::Now() { return platform::BootClockMilliseconds(); }

// Takes what SDL has already read from the desktop, without asking the
// desktop again: the wait reads it (one read a wake-up, not one for every
// look the loop takes between two waits).
bool DesktopWindow::PollInput(platform::InputEvent& event) {
  SDL_Event desktop;
  while (SDL_PeepEvents(&desktop, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (Translate(desktop, event)) {
      return true;
    }
  }
  return false;
}

bool DesktopWindow::WaitForInput(platform::InputEvent& event, std::optional<DWORD> deadline) {
  if (x11_.IsOpen() && wakeFile_ >= 0) {
    return WaitOnX11(event, deadline);
  }
  for (;;) {
    SDL_Event desktop;
    int got = 0;
    if (deadline) {
      const auto left = static_cast<std::int32_t>(*deadline - Now());
      if (left <= 0) {
        SDL_PumpEvents();  // a late loop still reads the desktop
        return PollInput(event);
      }
      got = SDL_WaitEventTimeout(&desktop, left);
    } else {
      got = SDL_WaitEvent(&desktop);
      if (got == 0) {
        return false;  // SDL failed; let the loop look again rather than spin here
      }
    }
    if (got != 0 && Translate(desktop, event)) {
      return true;
    }
  }
}

// One wake-up for each thing that happens: the input the desktop sends, a
// push from another thread, a signal or the deadline. SDL reads the X
// connection only when the server has written to it, so a tick of the clock
// wakes the program once and asks SDL nothing.
bool DesktopWindow::WaitOnX11(platform::InputEvent& event, std::optional<DWORD> deadline) {
  for (;;) {
    if (PollInput(event)) {
      return true;
    }
    if (x11_.EventsWaiting()) {
      // Read with an answer the server gave: no wait would see them.
      SDL_PumpEvents();
      if (PollInput(event)) {
        return true;
      }
    }
    x11_.Flush();
    int timeout = -1;
    if (deadline) {
      timeout = std::max<std::int32_t>(0, static_cast<std::int32_t>(*deadline - Now()));
    }
    pollfd files[2] = {{x11_.ConnectionFile(), POLLIN, 0}, {wakeFile_, POLLIN, 0}};
    const int ready = poll(files, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) {
        SDL_PumpEvents();  // SDL makes a quit of an interrupt or a termination here
      }
      continue;
    }
    if (ready == 0) {
      if (deadline && static_cast<std::int32_t>(*deadline - Now()) <= 0) {
        return false;
      }
      continue;
    }
    if ((files[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wakeFile_, &count, sizeof count);
    }
    if (files[0].revents != 0) {
      SDL_PumpEvents();
    }
  }
}

bool DesktopWindow::Translate(const SDL_Event& desktop, platform::InputEvent& event) {
  using Type = platform::InputEvent::Type;
  event = platform::InputEvent{};
  if (desktop.type == raiseEvent_ && raiseEvent_ != 0) {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
      SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
    event.type = Type::Raise;
    return true;
  }
  switch (desktop.type) {
    case SDL_QUIT:
      // With the window's close button reported on its own, SDL_QUIT comes
      // from SIGTERM or SIGINT: the session or the terminal ends the game.
      event.type = Type::Terminate;
      return true;
    case SDL_KEYDOWN:
      return TranslateKey(desktop.key, event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateButton(desktop.button, event);
    case SDL_WINDOWEVENT:
      switch (desktop.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (x11_.IsOpen()) {
            // The game's own picture holds what was last presented: it is
            // put again, and the game composes nothing.
            PutAgain();
            return false;
          }
          redrawAll_ = true;
          event.type = Type::Expose;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          event.type = Type::FocusLost;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          event.type = Type::FocusGained;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          event.type = Type::CloseRequest;
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

bool DesktopWindow::TranslateKey(const SDL_KeyboardEvent& key, platform::InputEvent& event) {
  const SDL_Keycode sym = key.keysym.sym;
  const int mods = key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI);
  const bool altOnly = mods != 0 && (mods & ~KMOD_ALT) == 0;
  if ((sym == SDLK_F11 && mods == 0) || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && altOnly)) {
    if (key.repeat == 0) {
      ToggleFullScreen();
    }
    return false;
  }
  const keys::KeyPress press = PressOf(key.keysym);
  const keys::KeyMeaning meaning = keys::MeaningOfKey(press);
  if (meaning.virtualKey == 0 && meaning.character == 0) {
    return false;  // a key the game knows nothing of (Shift alone, F5, ...)
  }
  event.type = platform::InputEvent::Type::Key;
  event.virtualKey = meaning.virtualKey;
  event.character = meaning.character;
  event.control = press.control;
  event.alt = press.alt;
  event.shift = press.shift;
  event.repeat = key.repeat != 0;
  return true;
}

bool DesktopWindow::TranslateButton(const SDL_MouseButtonEvent& button,
                                    platform::InputEvent& event) {
  if (button.button != SDL_BUTTON_LEFT) {
    return false;
  }
  const ScreenLayout layout = WindowLayout();
  if (button.type == SDL_MOUSEBUTTONDOWN) {
    const auto point = DevicePointAt(layout, button.x, button.y);
    if (!point) {
      return false;  // beside the picture
    }
    pointerDown_ = true;
    event.type = platform::InputEvent::Type::PointerDown;
    event.x = point->x;
    event.y = point->y;
    return true;
  }
  if (!pointerDown_) {
    return false;
  }
  // The stylus leaves where the pointer is, kept on the screen's edge when
  // the button is let go beside the picture.
  pointerDown_ = false;
  const DevicePoint point = NearestDevicePoint(layout, button.x, button.y);
  event.type = platform::InputEvent::Type::PointerUp;
  event.x = point.x;
  event.y = point.y;
  return true;
}

ScreenLayout DesktopWindow::WindowLayout() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return LayoutFor(width, height);
}

void DesktopWindow::Present(const platform::Surface& screen, const RECT& changed) {
  if (screen.width != kDeviceWidth || screen.height != kDeviceHeight) {
    return;
  }
  ShowTitle();
  if (x11_.IsOpen()) {
    PresentOnX11(screen, changed);
  } else {
    PresentOnSurface(screen, changed);
  }
}

void DesktopWindow::PresentOnX11(const platform::Surface& screen, const RECT& changed) {
  lastScreen_ = &screen;
  const ScreenLayout layout = WindowLayout();
  const X11Presenter::Picture picture = x11_.PictureAt(layout.scale);
  if (picture.pixels == nullptr) {
    return;
  }
  const ScreenLayout inPicture{layout.scale, 0, 0};
  if (picture.made || !shown_) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    x11_.PaintMargins(layout.left, layout.top, width, height, kLetterbox);
    DrawScaled(screen, SDL_Rect{0, 0, kDeviceWidth, kDeviceHeight}, inPicture, picture.pixels,
               picture.pitch, picture.width, picture.height);
    if (!shown_) {
      // Shown with its first picture, so that it never appears empty.
      SDL_ShowWindow(window_);
      shown_ = true;
    }
    x11_.Put(0, 0, picture.width, picture.height, layout.left, layout.top);
    CountPresented(kDeviceWidth * kDeviceHeight, true);
    return;
  }
  // Only the box the core says changed is drawn and handed to the desktop.
  const SDL_Rect area = AreaOf(changed);
  if (area.w <= 0 || area.h <= 0) {
    return;
  }
  DrawScaled(screen, area, inPicture, picture.pixels, picture.pitch, picture.width, picture.height);
  x11_.Put(area.x * layout.scale, area.y * layout.scale, area.w * layout.scale,
           area.h * layout.scale, layout.left, layout.top);
  CountPresented(area.w * area.h, false);
}

void DesktopWindow::PutAgain() {
  if (lastScreen_ == nullptr) {
    return;  // the first present draws the whole picture
  }
  const ScreenLayout layout = WindowLayout();
  const X11Presenter::Picture picture = x11_.PictureAt(layout.scale);
  if (picture.pixels == nullptr) {
    return;
  }
  if (picture.made) {
    // A new scale: drawn anew from the screen as last presented.
    DrawScaled(*lastScreen_, SDL_Rect{0, 0, kDeviceWidth, kDeviceHeight},
               ScreenLayout{layout.scale, 0, 0}, picture.pixels, picture.pitch, picture.width,
               picture.height);
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  x11_.PaintMargins(layout.left, layout.top, width, height, kLetterbox);
  x11_.Put(0, 0, picture.width, picture.height, layout.left, layout.top);
  CountPresented(kDeviceWidth * kDeviceHeight, true);
}

void DesktopWindow::PresentOnSurface(const platform::Surface& screen, const RECT& changed) {
  if (!shown_) {
    // Shown with its first picture, so that it never appears empty.
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  // Asked for each time: a resize makes the window a new one.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) {
    return;
  }
  const ScreenLayout layout = LayoutFor(target->w, target->h);
  if (redrawAll_) {
    redrawAll_ = false;
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, kLetterboxGrey, kLetterboxGrey, kLetterboxGrey));
    Draw(target, screen, layout, SDL_Rect{0, 0, kDeviceWidth, kDeviceHeight});
    SDL_UpdateWindowSurface(window_);
    CountPresented(kDeviceWidth * kDeviceHeight, true);
    return;
  }
  // Only the box the core says changed is drawn and handed to the desktop.
  const SDL_Rect area = AreaOf(changed);
  if (area.w <= 0 || area.h <= 0) {
    return;
  }
  Draw(target, screen, layout, area);
  SDL_Rect scaled{layout.left + area.x * layout.scale, layout.top + area.y * layout.scale,
                  area.w * layout.scale, area.h * layout.scale};
  const SDL_Rect whole{0, 0, target->w, target->h};
  if (SDL_IntersectRect(&scaled, &whole, &scaled) == SDL_TRUE) {
    SDL_UpdateWindowSurfaceRects(window_, &scaled, 1);
  }
  CountPresented(area.w * area.h, false);
}

void DesktopWindow::CountPresented(int pixels, bool whole) const {
  if (countPresented_) {
    std::fprintf(stderr, "tirvo: presented %d device pixels%s\n", pixels,
                 whole ? " (the whole window drawn)" : "");
  }
}

void DesktopWindow::ShowTitle() {
  const std::u16string title = platform::MainWindowTitle();
  if (title.empty() || title == title_) {
    return;
  }
  title_ = title;
  SDL_SetWindowTitle(window_, platform::ToUtf8(title).c_str());
}

void DesktopWindow::Draw(SDL_Surface* target, const platform::Surface& screen,
                         const ScreenLayout& layout, const SDL_Rect& area) {
  const int scale = layout.scale;
  const Uint32 format = target->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    // A desktop of another depth: SDL converts while it scales.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(screen.pixels.data()), kDeviceWidth, kDeviceHeight, 32,
        kDeviceWidth * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
    if (source != nullptr) {
      SDL_Rect from = area;
      SDL_Rect to{layout.left + area.x * scale, layout.top + area.y * scale, area.w * scale,
                  area.h * scale};
      SDL_BlitScaled(source, &from, target, &to);
      SDL_FreeSurface(source);
    }
    return;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    return;
  }
  DrawScaled(screen, area, layout, static_cast<Uint8*>(target->pixels), target->pitch, target->w,
             target->h);
  if (SDL_MUSTLOCK(target)) {
    SDL_UnlockSurface(target);
  }
}

}  // namespace sdl
