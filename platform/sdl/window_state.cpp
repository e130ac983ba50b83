// The desktop window's remembered state, as a file of two lines.
#include "platform/sdl/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/backend.h"

namespace sdl {

namespace {

// A state file is a few bytes; anything much longer is not ours.
constexpr std::size_t kLargestFile = 4096;

// A whole number from 0 to 999 written plainly, or -1.
int SmallNumber(const std::string& text) {
  if (text.empty() || text.size() > 3) {
    return -1;
  }
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return -1;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::string FormatWindowState(const WindowState& state) {
  // No scale remembered is no line: "scale=0" would read back as damage.
  return (state.scale > 0 ? "scale=" + std::to_string(state.scale) + "\n" : std::string()) +
         "fullscreen=" + (state.fullScreen ? "1" : "0") + "\n";
}

std::optional<WindowState> ParseWindowState(const std::string& text) {
  if (text.size() > kLargestFile) {
    return std::nullopt;
  }
  WindowState state;
  bool haveScale = false;
  bool haveFullScreen = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) {
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos || equals == 0) {
      return std::nullopt;
    }
    const std::string key = line.substr(0, equals);
    const int value = SmallNumber(line.substr(equals + 1));
    if (key == "scale") {
      if (haveScale || value < 1 || value > kLargestRememberedScale) {
        return std::nullopt;
      }
      state.scale = value;
      haveScale = true;
    } else if (key == "fullscreen") {
      if (haveFullScreen || value < 0 || value > 1) {
        return std::nullopt;
      }
      state.fullScreen = value == 1;
      haveFullScreen = true;
    }
  }
  return state;
}

std::string WindowStatePath() { return platform::UserStateFolder() + "/window"; }

WindowState LoadWindowState(const std::string& path) {
  // Not blocking: a pipe in the file's place must not hold the game up.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) {
      std::fprintf(stderr, "tirvo: cannot read %s (%s); the window opens as new\n", path.c_str(),
                   Reason().c_str());
    }
    return WindowState{};
  }
  std::string text;
  char buffer[512];
  struct stat info {};
  bool failed = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
  while (!failed) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) {
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kLargestFile) {
      break;  // damaged: the parse refuses it
    }
  }
  close(fd);
  const auto state = failed ? std::nullopt : ParseWindowState(text);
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
  if (!platform::MakeUserFolder(folder)) {
    *error = "cannot make " + folder + ": " + Reason();
    return false;
  }
  std::vector<char> temporary(path.begin(), path.end());
  for (char c : std::string(".XXXXXX")) {
    temporary.push_back(c);
  }
  temporary.push_back('\0');
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot write in " + folder + ": " + Reason();
    return false;
  }
  const std::string text = FormatWindowState(state);
  std::size_t written = 0;
  bool ok = true;
  while (written < text.size()) {
    const ssize_t put = write(fd, text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(put);
  }
  ok = ok && fchmod(fd, 0600) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.data(), path.c_str()) == 0) {
    return true;
  }
  *error = "cannot write " + path + ": " + Reason();
  unlink(temporary.data());
  return false;
}

}  // namespace sdl
