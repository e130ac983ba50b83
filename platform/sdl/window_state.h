// What the desktop window remembers between runs: its scale and whether it
// was full screen. Kept in a small text file of its own in the player's state
// folder, apart from the game's settings file. No SDL here.
#pragma once

#include <optional>
#include <string>

namespace sdl {

struct WindowState {
  int scale = 0;  // the windowed scale; 0: none remembered
  bool fullScreen = false;
};

// The largest scale remembered; a larger one is taken as damage.
constexpr int kLargestRememberedScale = 16;

// The file's text: "scale=N" and "fullscreen=0|1", one a line, in the
// `name = value` form of the player's options (platform::ParseNameValues).
std::string FormatWindowState(const WindowState& state);
// The state in a file's text, or nothing when the text is damaged: a line
// that is not "key=value", a CR, a known key with a bad value, or a known
// key twice. Lines of keys it doesn't know are passed over.
std::optional<WindowState> ParseWindowState(const std::string& text);

// The file in the storage's window folder: $XDG_STATE_HOME/tirvo/window on a desktop.
std::string WindowStatePath();
// The remembered state: the defaults when there is no file; the defaults and
// a line on standard error when it can't be read or is damaged.
WindowState LoadWindowState(const std::string& path);
// Replaces the file whole through the player's storage (a new file private
// to the player), so the file is always whole. False, with the reason in
// `error`, when any step fails; the old file then stays as it was.
bool SaveWindowState(const std::string& path, const WindowState& state, std::string* error);

}  // namespace sdl
