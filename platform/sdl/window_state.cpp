// The desktop window's remembered state, as a file of two lines.
#include "platform/sdl/window_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/backend.h"

namespace sdl {

namespace {

// A state file is a few bytes; anything much longer is not ours.
constexpr std::size_t kLargestFile = 4096;

}  // namespace

std::string FormatWindowState(const WindowState& state) {
  // No scale remembered is no line: "scale=0" would read back as damage.
  return (state.scale > 0 ? "scale=" + std::to_string(state.scale) + "\n" : std::string()) +
         "fullscreen=" + (state.fullScreen ? "1" : "0") + "\n";
}

std::optional<WindowState> ParseWindowState(const std::string& text) {
  // The game writes its lines with LF alone: a CR is damage, as is any line
  // that is not `name=value`.
  if (text.size() > kLargestFile || text.find('\r') != std::string::npos) {
    return std::nullopt;
  }
  const platform::NameValueText read = platform::ParseNameValues(text);
  if (read.damaged) {
    return std::nullopt;
  }
  WindowState state;
  bool haveScale = false;
  bool haveFullScreen = false;
  for (const platform::NameValueLine& line : read.lines) {
    if (!line.value) {
      continue;  // blank
    }
    const DWORD value = *line.value;
    if (line.name == "scale") {
      if (haveScale || value < 1 || value > kLargestRememberedScale) {
        return std::nullopt;
      }
      state.scale = static_cast<int>(value);
      haveScale = true;
    } else if (line.name == "fullscreen") {
      if (haveFullScreen || value > 1) {
        return std::nullopt;
      }
      state.fullScreen = value == 1;
      haveFullScreen = true;
    }
  }
  return state;
}

std::string WindowStatePath() { return platform::CurrentStorage().WindowFolder() + "/window"; }

WindowState LoadWindowState(const std::string& path) {
  std::string text;
  using Result = platform::Storage::ReadResult;
  const Result result = platform::CurrentStorage().ReadWhole(path, kLargestFile, &text);
  if (result == Result::Missing) {
    return WindowState{};
  }
  if (result == Result::Unreadable) {
    std::fprintf(stderr, "tirvo: cannot read %s (%s); the window opens as new\n", path.c_str(),
                 std::strerror(errno));
    return WindowState{};
  }
  const auto state = result == Result::Read ? ParseWindowState(text) : std::nullopt;
  if (!state) {
    std::fprintf(stderr, "tirvo: %s is damaged and is passed over; the window opens as new\n",
                 path.c_str());
    return WindowState{};
  }
  return *state;
}

bool SaveWindowState(const std::string& path, const WindowState& state, std::string* error) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  platform::Storage& storage = platform::CurrentStorage();
  if (!storage.MakeFolder(folder)) {
    *error = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  // Private to the player: a new file is made with mode 0600.
  if (!storage.ReplaceWhole(path, FormatWindowState(state), 0600)) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace sdl
