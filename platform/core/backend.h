// The contract between the platform core and a backend (a real window over
// SDL, or the headless test backend). Split by service, each small.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/include/types.h"

struct ICONGROUP;

namespace platform {

struct Surface;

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

// The program's own icon, as the desktop shows it beside the window: the
// first icon group among the program's resources; null when it has none.
const ICONGROUP* ProgramIcon();

// Records an effect in the trace, if there is one.
void RecordEffect(const std::string& line);
// A string as it stands in a trace line: in double quotes, with ", \ and
// line feeds escaped.
std::string QuoteForTrace(const std::u16string& text);
std::string QuoteForTrace(const std::string& text);

}  // namespace platform
