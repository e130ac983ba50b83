// The desktop window over SDL: the picture, the clock and the input.
#include "platform/sdl/desktop_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/core/surface.h"
#include "platform/include/window.h"
#include "platform/sdl/icon_images.h"
#include "platform/sdl/key_meaning.h"
#include "platform/sdl/window_state.h"
#include "platform/sdl/x11_icon.h"

namespace sdl {

namespace {

// Around the picture when the window is larger than it.
constexpr Uint8 kLetterboxGrey = 0x2A;

// Events the game has no use for; ignoring them keeps the loop asleep (a
// moving mouse would otherwise wake it for nothing).
constexpr Uint32 kIgnoredEvents[] = {
    SDL_MOUSEMOTION,     SDL_MOUSEWHEEL,    SDL_KEYUP,         SDL_TEXTINPUT,
    SDL_TEXTEDITING,     SDL_FINGERDOWN,    SDL_FINGERUP,      SDL_FINGERMOTION,
    SDL_MULTIGESTURE,    SDL_DOLLARGESTURE, SDL_DROPFILE,      SDL_DROPTEXT,
    SDL_DROPBEGIN,       SDL_DROPCOMPLETE,  SDL_CLIPBOARDUPDATE, SDL_KEYMAPCHANGED,
    SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED,
};

// The key codes key_meaning.h names without SDL are SDL's own.
static_assert(keys::kBackspace == SDLK_BACKSPACE && keys::kTab == SDLK_TAB &&
              keys::kReturn == SDLK_RETURN && keys::kEscape == SDLK_ESCAPE &&
              keys::kSpace == SDLK_SPACE);
static_assert(keys::kF1 == SDLK_F1 && keys::kF11 == SDLK_F11 && keys::kRight == SDLK_RIGHT &&
              keys::kLeft == SDLK_LEFT && keys::kDown == SDLK_DOWN && keys::kUp == SDLK_UP);
static_assert(keys::kKeypadEnter == SDLK_KP_ENTER && keys::kKeypad1 == SDLK_KP_1 &&
              keys::kKeypad0 == SDLK_KP_0 && keys::kReturn2 == SDLK_RETURN2);
static_assert('a' == SDLK_a && 'z' == SDLK_z && '0' == SDLK_0 && '\'' == SDLK_QUOTE &&
              '`' == SDLK_BACKQUOTE);

}  // namespace

DesktopWindow::~DesktopWindow() {
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
}

bool DesktopWindow::Open(std::string* error) {
  statePath_ = WindowStatePath();
  const WindowState remembered = LoadWindowState(statePath_);
  int scale = remembered.scale > 0 ? remembered.scale : 2;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // A remembered scale too large for this desktop comes down to the largest that fits.
    scale = remembered.scale > 0 ? std::min(remembered.scale, LargestScale(usable.w, usable.h))
                                 : DefaultScale(usable.w, usable.h);
  }
  windowedScale_ = scale;
  fullScreen_ = remembered.fullScreen;
  window_ = SDL_CreateWindow("Tirvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kDeviceWidth * scale, kDeviceHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                                 (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  // After the renderer: making it may make the desktop window anew, and the
  // new one would lose the size hints and the icon set on the old.
  SDL_SetWindowMinimumSize(window_, kDeviceWidth, kDeviceHeight);
  SetIcon();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               kDeviceWidth, kDeviceHeight);
  if (texture_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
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

bool DesktopWindow::PollInput(platform::InputEvent& event) {
  SDL_Event desktop;
  while (SDL_PollEvent(&desktop) != 0) {
    if (Translate(desktop, event)) {
      return true;
    }
  }
  return false;
}

bool DesktopWindow::WaitForInput(platform::InputEvent& event, std::optional<DWORD> deadline) {
  for (;;) {
    SDL_Event desktop;
    int got = 0;
    if (deadline) {
      const auto left = static_cast<std::int32_t>(*deadline - Now());
      if (left <= 0) {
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
      event.type = Type::CloseRequest;
      return true;
    case SDL_KEYDOWN:
      return TranslateKey(desktop.key, event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateButton(desktop.button, event);
    case SDL_RENDER_DEVICE_RESET:
      // The texture went with the device; the next picture makes a new one.
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   kDeviceWidth, kDeviceHeight);
      event.type = Type::Expose;
      return true;
    case SDL_RENDER_TARGETS_RESET:
      event.type = Type::Expose;
      return true;
    case SDL_WINDOWEVENT:
      switch (desktop.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          event.type = Type::Expose;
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
  if ((sym == SDLK_F11 && mods == 0) ||
      ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && altOnly)) {
    if (key.repeat == 0) {
      ToggleFullScreen();
    }
    return false;
  }
  const KeyMeaning meaning = MeaningOfKey(DesktopKey{
      sym, (key.keysym.mod & KMOD_SHIFT) != 0, (key.keysym.mod & KMOD_CAPS) != 0,
      (key.keysym.mod & KMOD_NUM) != 0, (key.keysym.mod & KMOD_CTRL) != 0,
      (key.keysym.mod & KMOD_ALT) != 0});
  if (meaning.virtualKey == 0 && meaning.character == 0) {
    return false;  // a key the game knows nothing of (Shift alone, F5, ...)
  }
  event.type = platform::InputEvent::Type::Key;
  event.virtualKey = meaning.virtualKey;
  event.character = meaning.character;
  event.control = (key.keysym.mod & KMOD_CTRL) != 0;
  event.alt = (key.keysym.mod & KMOD_ALT) != 0;
  event.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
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

void DesktopWindow::Present(const platform::Surface& screen) {
  if (texture_ != nullptr && screen.width == kDeviceWidth && screen.height == kDeviceHeight) {
    SDL_UpdateTexture(texture_, nullptr, screen.pixels.data(),
                      kDeviceWidth * static_cast<int>(sizeof(std::uint32_t)));
  }
  if (!shown_) {
    // Shown with its first picture, so that it never appears empty.
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  Render();
}

void DesktopWindow::Render() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const ScreenLayout layout = LayoutFor(width, height);
  SDL_SetRenderDrawColor(renderer_, kLetterboxGrey, kLetterboxGrey, kLetterboxGrey, 0xFF);
  SDL_RenderClear(renderer_);
  const SDL_Rect picture{layout.left, layout.top, kDeviceWidth * layout.scale,
                         kDeviceHeight * layout.scale};
  if (texture_ != nullptr) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace sdl
