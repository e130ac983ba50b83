// The contract between the platform core and a backend (a real window over
// SDL, the browser page, or the headless test backend): the services a
// backend gives the core, split by service, each small; then what the core
// offers a backend to start the game with and to build its services from. A
// backend includes this and platform/include alone (scripts/check-layers
// holds it to that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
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

// The device screen, in pixels: everything that shows or places the picture
// takes its size from here.
constexpr int kDeviceWidth = 240;
constexpr int kDeviceHeight = 320;

// One piece of input from the desktop or from a test script.
struct InputEvent {
  enum class Type {
    Key,           // a key press: virtualKey, character (0 when it types none), modifiers
    PointerDown,   // the stylus touches the device screen at (x, y)
    PointerUp,     // the stylus leaves it at (x, y)
    CloseRequest,  // the desktop window was closed
    Terminate,     // the session ends the program (a signal): nothing is asked
    Raise,         // another start of the game asked this one to come to the front
    Expose,        // the desktop needs the picture again
    FocusLost,     // the desktop window lost the keyboard focus or was minimised
    FocusGained,   // the desktop window has the keyboard focus again
    Activate,      // the player's screen reader pressed the control `node` of
                   // the platform's windows (an AccessibleNode's id): as a tap
                   // on its middle
  };
  Type type = Type::Key;
  WORD virtualKey = 0;
  char16_t character = 0;
  bool control = false;
  bool alt = false;
  bool shift = false;
  bool repeat = false;  // a key press that the key's auto-repeat made, not the player
  int x = 0;
  int y = 0;
  std::uintptr_t node = 0;
};

// Milliseconds since the machine started, from the monotonic boot clock (it
// goes on counting while the machine sleeps), wrapping after 49.7 days like
// the handheld's tick count. Not since the program started: the game seeds
// its random numbers with it, so every launch gets a seed of its own.
DWORD BootClockMilliseconds();

// A date and a time of day where the player is.
struct LocalDateTime {
  int year = 0;
  int month = 0;    // 1 to 12
  int day = 0;      // 1 to 31
  int weekday = 0;  // 0 Sunday to 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The desktop's local time now.
LocalDateTime DesktopLocalTime();
// A broken-down time (localtime_r's or gmtime_r's) as the game's date and time.
LocalDateTime LocalDateTimeOf(const std::tm& when);

// The clock and the input: the core's message loop waits here.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // The tick count in milliseconds: a real clock gives BootClockMilliseconds().
  virtual DWORD Now() = 0;
  // The date and time of day: a real clock gives DesktopLocalTime().
  virtual LocalDateTime LocalTime() { return DesktopLocalTime(); }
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
  // The screen (kDeviceWidth x kDeviceHeight) as the core composed it, and
  // the box of device pixels that changed since the last call: pixels outside
  // it are as they were then. The first call's box is the whole screen.
  virtual void Present(const Surface& screen, const RECT& changed) = 0;
};

// The largest sound file played: far beyond any sound of the game (a few
// kilobytes) or any short effect a player would put in its place. A larger
// file is refused like a broken one, before any of it is read.
inline constexpr long long kLargestSoundFile = 4 * 1024 * 1024;

// Plays sound files.
class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the file at once, replacing whatever plays. A file that can't be
  // played is silently skipped.
  virtual void Play(const std::string& file) = 0;
};

// Shows the game's help page.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Shows the help page at a topic. `page` is the page's file as the core
  // found it (the player's own copy or the installed one; it exists), `topic`
  // an anchor in it of letters, digits, '_' and '-'. False when the page
  // could not be shown: the game tells the player.
  virtual bool OpenHelp(const std::string& page, const std::string& topic) = 0;
};

// The trace of effects: one line each, such as `sound "PATH"`.
class EffectLog {
 public:
  virtual ~EffectLog() = default;
  virtual void Record(const std::string& line) = 0;
};

// Other starts of the game on the same desktop: one game per player. The
// core asks here when FindWindowW finds no window of its own, and when
// SetForegroundWindow is given a window that is not its own. The game names
// its main window from its own resources; the service answers for whatever
// name it asks by.
class Instances {
 public:
  virtual ~Instances() = default;
  // The main window of a game that runs already, by its window class and
  // title; null when there is none (this game is then the one that runs).
  virtual HWND FindOther(const std::u16string& className, const std::u16string& title) = 0;
  // Asks the game behind a window from FindOther to come to the front.
  // False when the window is not one FindOther gave.
  virtual bool RaiseOther(HWND window) = 0;
  // Whether the game that FindOther found did not answer in time (this
  // start has then told the player, and ends with a failure).
  virtual bool OtherDidNotAnswer() const { return false; }
};

// Where the game's files and the player's lie, and the only way to them:
// every file the game or a backend reads or writes goes through here.
// Reading takes only regular files, never blocking on the open; a file is
// replaced whole (written beside it, synced, renamed over it), so that the
// old file stays whole unless every step succeeded; and what a save cut
// short left behind is cleared once at the start, in every folder written.
class Storage {
 public:
  // A file being replaced: written in pieces, then put in place by Commit.
  // Destroyed without a commit, it is thrown away and the old file stays.
  class Replacement {
   public:
    virtual ~Replacement() = default;
    // False when the bytes could not all be written; the commit then fails.
    virtual bool Write(const void* bytes, std::size_t count) = 0;
    // Puts the file in place of the old one. False, with the old file kept,
    // when any step fails.
    virtual bool Commit() = 0;
  };

  virtual ~Storage() = default;

  // The player's game files: $XDG_DATA_HOME/tirvo on a desktop.
  virtual std::string GameFolder() = 0;
  // The player's own choices for the game (its options): $XDG_CONFIG_HOME/tirvo.
  virtual std::string OptionsFolder() = 0;
  // What the desktop game remembers about itself (its window): $XDG_STATE_HOME/tirvo.
  virtual std::string WindowFolder() = 0;
  // The game's installed data, read only.
  virtual std::string InstalledFolder() = 0;
  // Makes a folder and its missing parents, private to the player. False
  // when it can't be made.
  virtual bool MakeFolder(const std::string& path) = 0;

  // Whether a regular file is at path (through a symbolic link).
  virtual bool IsRegularFile(const std::string& path) = 0;
  // The size of the regular file at path (through a symbolic link); -1 for
  // anything else.
  virtual long long RegularFileSize(const std::string& path) = 0;
  // Whether anything at all is at path: a file, a folder, a FIFO...
  virtual bool Exists(const std::string& path) = 0;
  // Opens a regular file for reading without ever blocking on the open: a
  // file number, or -1 (errno says why) for anything else.
  virtual int OpenForReading(const std::string& path) = 0;
  // Reads up to count bytes: how many, 0 at the end, -1 on an error.
  virtual long Read(int file, void* buffer, std::size_t count) = 0;
  virtual void CloseReading(int file) = 0;

  // Starts replacing the file at path, in a folder that exists. A replaced
  // file keeps its mode; a new one is made with newFileMode less the umask.
  // Null (errno says why) when no temporary file can be made.
  virtual std::unique_ptr<Replacement> StartReplacing(const std::string& path,
                                                      unsigned newFileMode) = 0;

  // Clears what saves cut short left in every folder the game writes.
  virtual void ClearLeftovers() = 0;

  // Built on the calls above.
  enum class ReadResult { Read, Missing, Unreadable, TooLarge };
  // The whole of a regular file of at most limit bytes. Unreadable also
  // for anything not a regular file; errno then says why.
  ReadResult ReadWhole(const std::string& path, std::size_t limit, std::string* bytes);
  // Replaces the file at path with the bytes; false (errno says why) with
  // the old file kept.
  bool ReplaceWhole(const std::string& path, const std::string& bytes, unsigned newFileMode = 0666);
};

// The storage of a POSIX desktop: the folders of the XDG base directories,
// unnamed temporary files where the file system has them (else hidden ones,
// .NAME.XXXXXX), and a sweep of hidden temporary files at the start. Each
// system call goes through one of the protected calls below, so that a
// storage built on this one can watch or refuse each step.
class PosixStorage : public Storage {
 public:
  // installedFolder empty: share/tirvo beside the program's folder
  // (/usr/bin/tirvo: /usr/share/tirvo).
  explicit PosixStorage(std::string installedFolder = "");
  std::string GameFolder() override;
  std::string OptionsFolder() override;
  std::string WindowFolder() override;
  std::string InstalledFolder() override;
  bool MakeFolder(const std::string& path) override;
  bool IsRegularFile(const std::string& path) override;
  long long RegularFileSize(const std::string& path) override;
  bool Exists(const std::string& path) override;
  int OpenForReading(const std::string& path) override;
  long Read(int file, void* buffer, std::size_t count) override;
  void CloseReading(int file) override;
  std::unique_ptr<Replacement> StartReplacing(const std::string& path,
                                              unsigned newFileMode) override;
  void ClearLeftovers() override;

 protected:
  // One system call each, as open(2), read(2), write(2), fsync(2), fchmod(2),
  // linkat(2) with AT_SYMLINK_FOLLOW, rename(2), close(2) and unlink(2):
  // the result, with errno set on failure.
  virtual int SystemOpen(const std::string& path, int flags, unsigned mode);
  virtual long SystemRead(int file, void* buffer, std::size_t count);
  virtual long SystemWrite(int file, const void* bytes, std::size_t count);
  virtual int SystemSync(int file);
  virtual int SystemChangeMode(int file, unsigned mode);
  virtual int SystemLink(const std::string& from, const std::string& to);
  virtual int SystemRename(const std::string& from, const std::string& to);
  virtual int SystemClose(int file);
  virtual int SystemUnlink(const std::string& path);

 private:
  class PosixReplacement;
  std::string installedFolder_;
};

// The desktop's clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Puts the text on the clipboard for every program to read; false when the
  // desktop refused it.
  virtual bool SetText(const std::u16string& text) = 0;
};

// The platform's own windows as a player who listens meets them (the
// game's main window is the game's to describe): boxes and dialogs with
// their controls, the menu bar, and its popup while one is open.
struct AccessibleNode {
  enum class Role { Dialog, Button, CheckBox, RadioButton, StaticText, MenuBar, Menu, MenuItem };
  Role role = Role::StaticText;
  std::u16string name;    // the label or text, without & marks or the caption's blanks
  int parent = -1;        // the index of the node it belongs to; -1 for a window
  bool checked = false;   // a check box checked, a radio button or menu item chosen
  bool enabled = true;    // false: it takes no input now (a box stands over it)
  bool focused = false;   // it has the keyboard focus (in a menu: the highlighted item)
  int position = 0;       // its place, from 1, among a radio group or a menu's items
  int groupSize = 0;      // how many are in that group; 0 outside a group
  std::uintptr_t id = 0;  // the same for the same control while its window is open
  RECT place{};           // where it stands, in device pixels
};

// What a player who listens is told: the game's announcements and the
// platform's description of its own windows, each as a short text to say.
enum class Urgency {
  Polite,  // after what is being said now
  Urgent,  // at once, cutting off what is being said
};
enum class SpeechSource {
  Game,     // the game's own announcement (AnnounceW)
  Echo,     // the echo of a key the player pressed (AnnounceW's ANNOUNCE_ECHO)
  Windows,  // the platform describing its windows: a box or dialog that
            // opened, the control with the focus, a menu and its item
};
class Speech {
 public:
  virtual ~Speech() = default;
  // Says a text, or queues it; never waits for it to be said.
  virtual void Announce(const std::u16string& text, Urgency urgency, SpeechSource source) = 0;
  // Whether anyone listens now: when nobody does, the core spares the work
  // of describing its windows.
  virtual bool Listening() { return true; }
  // The player's own choice to hear the game (SetSpeechWanted).
  virtual void SetWanted(bool) {}
  // The platform's windows as they stand (DescribeWindows), before each wait
  // for input while anyone listens: for a backend that shows them to the
  // player's screen reader as controls of its own, which press them back
  // with InputEvent::Type::Activate.
  virtual void ShowWindows(const std::vector<AccessibleNode>&) {}
};

// The windows open now, a window before its parts, bottom window first.
std::vector<AccessibleNode> DescribeWindows();
// A node as a screen reader says it: "Novice, radio button, 1 of 4, selected".
std::u16string SpokenDescription(const AccessibleNode& node);

struct Backend {
  EventSource* events = nullptr;
  Display* display = nullptr;
  Audio* audio = nullptr;
  HelpViewer* help = nullptr;      // may be null: help is never shown
  EffectLog* effects = nullptr;    // may be null: nothing is traced
  Instances* instances = nullptr;  // may be null: every start plays on its own
  Storage* storage = nullptr;      // may be null: the POSIX storage of the desktop
  Clipboard* clipboard = nullptr;  // may be null: copying fails
  Speech* speech = nullptr;        // may be null: nothing is said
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
// The font files found so far, each with its size and modification time and
// the question it answers, as a text to keep for the next start.
std::string FormatRememberedFonts();
// Takes a text that FormatRememberedFonts made at an earlier start, before
// the first font is asked for: a question it answers with a file that has
// neither changed nor gone is answered without fontconfig, whose
// configuration is then never read. False, with nothing taken, for a text
// that is not such a one.
bool UseRememberedFonts(const std::string& text);

// The storage in use: the backend's, or else the POSIX storage. The first
// use after the start clears the left-overs of saves cut short.
Storage& CurrentStorage();

// The folders of the storage in use (see Storage).
std::string UserDataFolder();
std::string UserStateFolder();
std::string UserConfigFolder();
bool MakeUserFolder(const std::string& path);
// The installed data folder: the storage's, unless SetDataFolder chose
// another (a test); empty: the storage's.
std::string DataFolder();
void SetDataFolder(const std::string& folder);

// A file of `name = value` lines, as the player's options and the window's
// state are kept: one value a line, with blank lines and # comments. A
// value is plain decimal digits up to the largest DWORD.
struct NameValueLine {
  std::string text;            // the line without its line end (LF or CR LF)
  std::string name;            // a value's name; empty for a comment or a bad line
  std::optional<DWORD> value;  // the value of a value line
  bool readable = true;        // false: neither comment, blank nor `name = value`
};
struct NameValueText {
  std::vector<NameValueLine> lines;
  bool damaged = false;  // a bad line, or a NUL byte: no values are read from it
};
NameValueText ParseNameValues(const std::string& bytes);
// Whether a name may name a value: letters, digits, '_', '-' and '.'.
bool IsValueName(const std::string& name);
// The title of the game's main window (the first top-level window it
// made), for the desktop window that shows it; empty before there is one.
std::u16string MainWindowTitle();

// The opener's argument vector that shows a help page at a topic (see
// HelpViewer): the desktop's opener, xdg-open, given the page's file URL.
std::vector<std::string> HelpOpenerArguments(const std::string& page, const std::string& topic);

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
// program can't be found or started. The desktop's help viewer starts the
// opener with it.
bool StartDetached(const std::vector<std::string>& argv);

// A desktop's Instances: one game per player over a Unix socket in a private
// folder (os/instance_socket.cpp). The first FindOther claims the game's
// place whatever window it asks for: the first start listens, a later one
// connects and RaiseOther asks the first to come to the front, which then
// calls onRaise on the listener's own thread. Destroying it stops listening
// and removes the socket.
std::unique_ptr<Instances> SocketInstances(std::function<void()> onRaise);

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
