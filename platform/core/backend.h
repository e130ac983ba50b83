// The contract between the platform core and a backend (a real window over
// SDL, or the headless test backend): the services a backend gives the core,
// split by service, each small; then what the core offers a backend to start
// the game with and to build its services from. A backend includes this and
// platform/include alone (scripts/check-layers holds it to that).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/include/resources.h"
#include "platform/include/shell.h"
#include "platform/include/types.h"

namespace platform {

// One piece of input from the desktop or from a test script.
struct InputEvent {
  enum class Type {
    Key,           // a key press: virtualKey, character (0 when it types none), modifiers
    PointerDown,   // the stylus touches the device screen at (x, y)
    PointerUp,     // the stylus leaves it at (x, y)
    CloseRequest,  // the desktop window was closed
    Raise,         // another start of the game asked this one to come to the front
    Expose,        // the desktop needs the picture again
    FocusLost,     // the desktop window lost the keyboard focus or was minimised
    FocusGained,   // the desktop window has the keyboard focus again
  };
  Type type = Type::Key;
  WORD virtualKey = 0;
  char16_t character = 0;
  bool control = false;
  bool alt = false;
  bool shift = false;
  int x = 0;
  int y = 0;
};

// Milliseconds since the machine started, from the monotonic boot clock (it
// goes on counting while the machine sleeps), wrapping after 49.7 days like
// the handheld's tick count. Not since the program started: the game seeds
// its random numbers with it, so every launch gets a seed of its own.
DWORD BootClockMilliseconds();

// The clock and the input: the core's message loop waits here.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // The tick count in milliseconds: a real clock gives BootClockMilliseconds().
  virtual DWORD Now() = 0;
  // Waits for input until the clock reaches the deadline (none: for ever).
  // Returns true with an event, false when the deadline came first.
  virtual bool WaitForInput(InputEvent& event, std::optional<DWORD> deadline) = 0;
  // Takes input that is already waiting, without waiting.
  virtual bool PollInput(InputEvent& event) = 0;
};

// Shows the device screen.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Present(const Surface& screen) = 0;
};

// Plays sound files.
class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the file at once, replacing whatever plays. A file that can't be
  // played is silently skipped.
  virtual void Play(const std::string& file) = 0;
};

// Starts other programs (the help page opener).
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts argv[0] with the arguments, never through a shell. False on failure.
  virtual bool Launch(const std::vector<std::string>& argv) = 0;
};

// The trace of effects: one line each, such as `sound "PATH"`.
class EffectLog {
 public:
  virtual ~EffectLog() = default;
  virtual void Record(const std::string& line) = 0;
};

// Other starts of the game on the same desktop: one game per player. The
// core asks here when FindWindowW finds no window of its own, and when
// SetForegroundWindow is given a window that is not its own.
class Instances {
 public:
  virtual ~Instances() = default;
  // The main window of a game that runs already, by its window class and
  // title; null when there is none (this game is then the one that runs).
  virtual HWND FindOther(const std::u16string& className, const std::u16string& title) = 0;
  // Asks the game behind a window from FindOther to come to the front.
  // False when the window is not one FindOther gave.
  virtual bool RaiseOther(HWND window) = 0;
};

struct Backend {
  EventSource* events = nullptr;
  Display* display = nullptr;
  Audio* audio = nullptr;
  Launcher* launcher = nullptr;
  EffectLog* effects = nullptr;    // may be null: nothing is traced
  Instances* instances = nullptr;  // may be null: every start plays on its own
};

// The backend in use; set by the backend's start-up before WinMain runs.
void InstallBackend(const Backend& backend);
Backend& CurrentBackend();

// What the core offers a backend.

// A UTF-16 string as UTF-8, and back; surrogate pairs are kept.
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

// Runs the game: WinMain with the program's instance handle and the command
// line (null: none). Returns WinMain's exit code.
int RunGame(LPWSTR commandLine);
// Installs the backend, runs the game with the arguments after the
// program's name as its command line (joined by spaces), and takes the
// backend away again when the game has ended.
int RunGameWith(const Backend& backend, int argc, char** argv);

// Reads the desktop's font configuration and opens the system font and its
// bold variant, so that the first drawing finds them ready. Safe to run on a
// thread of its own while the desktop window opens.
void PrepareFonts();
// Whether the system font can be drawn: fontconfig finds a face and
// FreeType opens it. Without one every text would come out blank.
bool SystemFontAvailable();

// The player's folder: $XDG_DATA_HOME/tirvo (default ~/.local/share/tirvo).
std::string UserDataFolder();
// The folder of what the desktop game remembers about itself (its window):
// $XDG_STATE_HOME/tirvo (default ~/.local/state/tirvo). Never the game's files.
std::string UserStateFolder();
// The folder of the player's own choices for the game (its options):
// $XDG_CONFIG_HOME/tirvo (default ~/.config/tirvo). Never the game's files.
std::string UserConfigFolder();
// Makes a folder and its missing parents, private to the player. False when
// it can't be made.
bool MakeUserFolder(const std::string& path);
// The installed data folder: <directory of the program>/../share/tirvo,
// unless SetDataFolder chose another (a test, or a backend whose files lie
// elsewhere, as the browser's); empty: the one beside the program.
std::string DataFolder();
void SetDataFolder(const std::string& folder);

// The input panel as the game has it, for a backend that shows a keyboard
// of its own in the panel's place: whether the panel would be up and typing
// (no box open over the window it serves), and the look the game gave each
// letter key (keys[0] is A).
struct InputPanelView {
  bool up = false;
  SIPKEYCOLOR keys[SIP_LETTER_KEYS] = {};
};
InputPanelView CurrentInputPanel();
// Whether the raised panel is drawn on the device screen (the default). Off,
// the panel still counts as up for the game and the menu bar's button, but
// the screen shows what lies beneath it.
void ShowInputPanelOnScreen(bool shown);
// Whether a menu of the menu bar is open now.
bool MenuOpen();

// Starts argv[0] (looked up in PATH unless it holds a '/') with the
// arguments, never through a shell. The program runs in a session of its own
// with its standard input from /dev/null, and it is not our child: it is
// started through a short-lived intermediate process that is reaped at once,
// so no finished program is ever left waiting to be reaped. False when the
// program can't be found or started. A desktop's Launcher.
bool StartDetached(const std::vector<std::string>& argv);

// A desktop's Instances: one game per player over a Unix socket in a private
// folder (os/instance_socket.cpp). FindOther answers only for the main
// window's class and title: the first start listens, a later one connects
// and RaiseOther asks the first to come to the front, which then calls
// onRaise on the listener's own thread. Destroying it stops listening and
// removes the socket.
std::unique_ptr<Instances> SocketInstances(std::u16string mainClass, std::u16string mainTitle,
                                           std::function<void()> onRaise);

// The program's own icon, as the desktop shows it beside the window: the
// first icon group among the program's resources; null when it has none.
const ICONGROUP* ProgramIcon();
// The palette index of the pixel at (x, y) of an icon image. Index 0 lets
// what lies beneath show through, and so does a pixel outside the image, a
// digit that is not hex or a row too short: an icon never reads past its rows.
int IconPaletteIndex(const ICONIMAGE& image, int x, int y);

// Records an effect in the trace, if there is one.
void RecordEffect(const std::string& line);
// A string as it stands in a trace line: in double quotes, with ", \ and
// line feeds escaped.
std::string QuoteForTrace(const std::u16string& text);
std::string QuoteForTrace(const std::string& text);

}  // namespace platform
