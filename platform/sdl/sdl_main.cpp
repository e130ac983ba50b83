// Start-up of the desktop game: SDL, the window, sound, the opener for the
// help page and the single-instance check, then the game's own WinMain.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend.h"
#include "platform/sdl/command_line.h"
#include "platform/sdl/desktop_audio.h"
#include "platform/sdl/desktop_clipboard.h"
#include "platform/sdl/desktop_speech.h"
#include "platform/sdl/desktop_window.h"

namespace {

// The help page in the desktop's own viewer: its opener, started detached
// from the game with an argument vector, never through a shell.
class DesktopHelp : public platform::HelpViewer {
 public:
  bool OpenHelp(const std::string& page, const std::string& topic) override {
    return platform::StartDetached(platform::HelpOpenerArguments(page, topic));
  }
};

// The installed data folder without the "bin/.." detour, when it exists.
std::string ShownDataFolder() {
  const std::string folder = platform::DataFolder();
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr) {
    return folder;
  }
  std::string shown = real;
  std::free(real);
  return shown;
}

std::string Usage() {
  return sdl::UsageText(ShownDataFolder(), platform::UserDataFolder(), platform::UserStateFolder(),
                        platform::UserConfigFolder());
}

int CannotOpenWindow(const std::string& reason) {
  std::fprintf(stderr,
               "tirvo: cannot open a window: %s. Tirvo needs a graphical desktop (X11 or "
               "Wayland).\n",
               reason.c_str());
  return 1;
}

// Without a desktop SDL falls back to drivers that show nothing (offscreen,
// dummy); the game would then run unseen. A driver the player asked for by
// name is trusted.
bool OnADesktop() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && chosen[0] != '\0') {
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr &&
         (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// The font files of the last start, kept beside the window's state: the
// next start opens them directly, without reading the font configuration,
// while they are unchanged.
std::string RememberedFontsPath() { return platform::CurrentStorage().WindowFolder() + "/fonts"; }

// The remembered text as it was read (empty when there was none, or it was
// not taken).
std::string TakeRememberedFonts() {
  std::string text;
  if (platform::CurrentStorage().ReadWhole(RememberedFontsPath(), 64 * 1024, &text) !=
          platform::Storage::ReadResult::Read ||
      !platform::UseRememberedFonts(text)) {
    return {};
  }
  return text;
}

// Writes the fonts of this start when they are not those remembered. A
// failure costs the next start only the font configuration.
void RememberFonts(const std::string& remembered) {
  const std::string text = platform::FormatRememberedFonts();
  if (text == remembered) {
    return;
  }
  platform::Storage& storage = platform::CurrentStorage();
  if (!storage.MakeFolder(storage.WindowFolder()) ||
      !storage.ReplaceWhole(RememberedFontsPath(), text, 0600)) {
    std::fprintf(stderr, "tirvo: the font files are not remembered: %s\n", std::strerror(errno));
  }
}

int RunInDesktopWindow(int argc, char** argv) {
  sdl::DesktopWindow window;
  if (std::string error; !window.Open(&error)) {
    return CannotOpenWindow(error);
  }
  sdl::DesktopAudio audio;
  DesktopHelp help;
  sdl::DesktopClipboard clipboard;
  sdl::DesktopSpeech speech;
  // A raise request of a later start arrives as an SDL event, which the
  // window turns into input.
  const Uint32 raiseEvent = window.RaiseEventType();
  int code = 0;
  {
    const std::unique_ptr<platform::Instances> others =
        platform::SocketInstances([raiseEvent, &window] {
          SDL_Event event{};
          event.type = raiseEvent;
          SDL_PushEvent(&event);
          window.Wake();
        });
    platform::Backend backend{&window, &window,      &audio,  &help,
                              nullptr, others.get(), nullptr, &clipboard};
    backend.speech = &speech;
    code = platform::RunGameWith(backend, argc, argv);
    if (others->OtherDidNotAnswer()) {
      code = 1;  // a game runs already but could not be brought forward
    }
  }
  window.RememberState();
  return code;
}

// The game reads keys, not composed text (see DesktopWindow), so the
// desktop's compose table, thousands of sequences that the X library reads a
// character at a time when SDL opens the input method, is left unread while
// SDL starts. The player's own setting is put back afterwards, for the
// programs the game starts (the help page's opener).
class ComposeTableLeftUnread {
 public:
  ComposeTableLeftUnread() {
    if (const char* own = std::getenv(kVariable)) {
      own_ = own;
    }
    setenv(kVariable, "/dev/null", 1);
  }
  ~ComposeTableLeftUnread() { PutBack(); }
  ComposeTableLeftUnread(const ComposeTableLeftUnread&) = delete;
  ComposeTableLeftUnread& operator=(const ComposeTableLeftUnread&) = delete;

  void PutBack() {
    if (done_) {
      return;
    }
    done_ = true;
    if (own_) {
      setenv(kVariable, own_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }

 private:
  static constexpr const char* kVariable = "XCOMPOSEFILE";
  std::optional<std::string> own_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Options are answered before anything of the desktop is touched, so they
  // work without a display.
  const sdl::CommandLineChoice choice = sdl::ParseCommandLine(argc, argv);
  switch (choice.action) {
    case sdl::CommandLineAction::Help:
      std::fputs(Usage().c_str(), stdout);
      return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    case sdl::CommandLineAction::Version:
      std::printf("tirvo %s\n", TIRVO_VERSION);
      return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    case sdl::CommandLineAction::Refuse:
      std::fprintf(stderr, "tirvo: unknown option '%s'\n\n%s", choice.refused.c_str(),
                   Usage().c_str());
      return 2;
    case sdl::CommandLineAction::Play:
      break;
  }
  ComposeTableLeftUnread composeTable;
  // The font configuration is read while SDL connects to the desktop and
  // opens the window. Joined before the environment changes again.
  std::string rememberedFonts;
  std::jthread fonts([&rememberedFonts] {
    rememberedFonts = TakeRememberedFonts();
    platform::PrepareFonts();
  });
  SDL_SetMainReady();
  // A word game: the screen saver may run, and a compositor may stay on.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_APP_NAME, "Tirvo");
  // The close button is reported as the window's own event, and the game
  // asks as it does for Exit; SDL_QUIT is left to the signals that end it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Without any font every text would be blank: that is said before anything
  // else, and before any window opens.
  const auto noFont = [&fonts] {
    fonts.join();
    if (platform::SystemFontAvailable()) {
      return false;
    }
    std::fprintf(stderr,
                 "tirvo: no font to draw text with: fontconfig finds no face. Install the "
                 "Debian package fonts-dejavu-core (the DejaVu Sans font).\n");
    return true;
  };
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const int code = noFont() ? 1 : CannotOpenWindow(SDL_GetError());
    SDL_Quit();
    return code;
  }
  if (!OnADesktop()) {
    const int code = noFont() ? 1 : CannotOpenWindow("no X11 or Wayland display was found");
    SDL_Quit();
    return code;
  }
  if (noFont()) {
    SDL_Quit();
    return 1;
  }
  composeTable.PutBack();
  const int code = RunInDesktopWindow(argc, argv);
  RememberFonts(rememberedFonts);
  SDL_Quit();
  return code;
}
