// The lockstep driver of the headless backend: it runs a program (the real
// game, or a test's own) on a program thread and steps it one input or one
// clock advance at a time, waiting until the program is idle again (blocked
// for input in its message loop or in a nested box loop) before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/backend.h"
#include "platform/headless/fault_storage.h"
#include "platform/include/types.h"

namespace headless {

struct DriverOptions {
  // Data folder the game's files fall back to when the player's folder lacks
  // them. Empty: the build tree's share/tirvo.
  std::string dataFolder;
  // The tick count at the start. 0 unless a test launches the program at a
  // time of its choice, as a real machine does some time after it started.
  DWORD clockStart = 0;
  // Whether the desktop's opener starts (the help page); false: as a desktop
  // without one, or whose opener can't be started.
  bool openerStarts = true;
  // Whether what the game and the platform say to a player who listens goes
  // into the trace (`say "TEXT"`, `say urgent "TEXT"`). Off, so that a test
  // that does not ask keeps the trace it always had.
  bool traceSpeech = false;
};

// The date and time of day when a program starts on the driver, unless
// SetLocalTime sets another.
inline constexpr platform::LocalDateTime kWallClockStart{2026, 12, 17, 4, 10, 0, 0};

// The furthest the clock goes: far beyond any game, and short of overflow.
constexpr std::uint64_t kLongestAdvance = std::uint64_t{1} << 62;

class Driver {
 public:
  // Resets the platform, sets the clock to its start and starts the program; returns
  // once it is idle or has finished.
  explicit Driver(std::function<int()> program, DriverOptions options = {});
  // Abandons a program that is still running.
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Runs f on the program thread, as a message handler would run; returns when
  // the program is idle again (possibly inside a box that f opened).
  void Call(std::function<void()> f);
  // Moves the clock on, delivering every tick that falls due, in order. The
  // clock stops at kLongestAdvance; 0 does nothing.
  void Advance(std::uint64_t ms);
  // Moves the clock on at once, as when the machine was busy or asleep: the
  // program next reads the new time, so ticks missed meanwhile come late.
  void Jump(DWORD ms);
  // Sets the local date and time the program reads from now on (the
  // player's clock changed, or a test's day); it moves on with the clock.
  void SetLocalTime(const platform::LocalDateTime& when);
  // Types each character as a key press.
  void Type(const std::u16string& text);
  // Presses one key, with modifiers.
  void Key(WORD virtualKey, bool control = false, bool alt = false, bool shift = false);
  // Holds the key of a character down: one press, then the presses of its
  // auto-repeat (each with the repeat flag), all at the same moment.
  void Hold(char16_t character, int repeats);
  // A stylus tap (down and up) at a device-screen pixel.
  void Tap(int x, int y);
  // Presses the button so labelled in the open box or dialog ("ok": the Done
  // button of the navigation bar). False when there is no such button.
  bool Press(const std::u16string& label);
  // Chooses an item of a menu bar popup as taps would: the popup's button,
  // then the item (labels without their & marks). False when either is missing.
  bool ChooseMenuItem(const std::u16string& popup, const std::u16string& item);
  // Clicks the radio button so labelled in the open dialog.
  bool Select(const std::u16string& label);
  // The platform's windows as a screen reader is shown them, and a press of
  // one of their controls by its id, as the screen reader makes it.
  std::vector<platform::AccessibleNode> Windows();
  void Activate(std::uintptr_t node);
  // Asks the desktop window to close.
  void RequestClose();
  // The session ends the game (SIGTERM on the desktop).
  void Terminate();
  // The desktop window loses the keyboard focus (the player goes to another
  // window), and has it again.
  void Leave();
  void Return();

  bool Finished() const;
  int ExitCode() const;
  // The program's clock, a 32-bit tick count that wraps.
  DWORD Now() const;
  // Milliseconds since the start, in full.
  std::uint64_t Elapsed() const;
  // Trace lines "MS KIND FIELDS" since the start (or the last TakeTrace).
  std::vector<std::string> Trace() const;
  std::vector<std::string> TakeTrace();
  // What the program last put on the clipboard.
  std::u16string ClipboardText() const;
  // The composed device screen, 240 x 320.
  platform::Surface Screen();
  bool SaveScreenshot(const std::string& path);
  // The player's storage of this run, for the faults a test asks it for.
  FaultStorage& Storage();
  // The screen as the display shows it, drawn from the changed boxes the core
  // presented; and how many pixels those boxes held in all.
  platform::Surface Presented() const;
  std::uint64_t PixelsPresented() const;
  // Whether the help page opens when the game asks for it (it does, unless
  // a test says otherwise).
  void SetHelpShown(bool shown);

 private:
  // One piece of input, or a call to run on the program thread.
  using Item = std::variant<platform::InputEvent, std::function<void()>>;
  struct Shared;
  std::shared_ptr<Shared> shared_;
  // Queues items for the program and waits until it is idle again.
  void Feed(std::vector<Item> items);
  void WaitUntilIdle();
};

// A program that runs an empty message loop until quit; for tests that work
// through Call().
int IdleProgram();

}  // namespace headless
