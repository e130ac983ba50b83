// The game's folder on this desktop.
#include "platform/core/os/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/system.h"

namespace platform {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder and its missing parents, private to the player.
bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) {
    return !path.empty();
  }
  const auto slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
    return false;
  }
  return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(path));
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/";
}

// The rest of a path after a folder, the folder's name compared without
// regard to case (given in lower case); nothing when the path is elsewhere.
std::optional<std::u16string> AfterFolder(const std::u16string& path,
                                          const std::u16string& folder) {
  if (path.size() <= folder.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < folder.size(); ++i) {
    char16_t c = path[i];
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (c != folder[i]) {
      return std::nullopt;
    }
  }
  return path.substr(folder.size());
}

}  // namespace

std::optional<std::string> GameFileName(const std::u16string& gamePath) {
  const std::optional<std::u16string> rest = AfterFolder(gamePath, u"\\program files\\tirvo\\");
  if (!rest) {
    return std::nullopt;
  }
  std::string name;
  for (const char16_t c : *rest) {
    const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                         (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
    if (!allowed) {
      return std::nullopt;
    }
    name += static_cast<char>(c);
  }
  if (name.empty() || name[0] == '.') {
    return std::nullopt;  // no hidden files, no "." or ".."
  }
  return name;
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is not valid and is ignored.
  std::string base =
      (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.local/share";
  return base + "/tirvo";
}

std::string UserStateFolder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // As for the data folder, a relative XDG_STATE_HOME is ignored.
  std::string base =
      (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.local/state";
  return base + "/tirvo";
}

std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base =
      (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.config";
  return base + "/tirvo";
}

bool MakeUserFolder(const std::string& path) { return MakeFolders(path); }

std::string DataFolder() {
  if (const std::string& chosen = Sys().dataFolder; !chosen.empty()) {
    return chosen;
  }
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) {
    return "/usr/share/tirvo";
  }
  std::string program(buffer, static_cast<std::size_t>(length));
  const auto slash = program.find_last_of('/');
  const std::string binFolder = slash == std::string::npos ? "." : program.substr(0, slash);
  return binFolder + "/../share/tirvo";
}

void SetDataFolder(const std::string& folder) { Sys().dataFolder = folder; }

std::optional<std::string> ResolveReadPath(const std::u16string& gamePath) {
  // The copy installed with the game, never the player's own.
  if (const auto rest = AfterFolder(gamePath, u"\\program files\\tirvo\\installed\\")) {
    const auto name = GameFileName(u"\\Program Files\\Tirvo\\" + *rest);
    if (!name) {
      return std::nullopt;
    }
    return DataFolder() + "/" + *name;
  }
  const auto name = GameFileName(gamePath);
  if (!name) {
    return std::nullopt;
  }
  // The player's own file is the one used whenever it is there: one that is
  // no regular file (a FIFO, a folder) is then refused when it is opened, as
  // any unreadable file is, and never passed over for the installed copy
  // without a word.
  const std::string own = UserDataFolder() + "/" + *name;
  struct stat info {};
  if (stat(own.c_str(), &info) == 0) {
    return own;
  }
  return DataFolder() + "/" + *name;
}

std::optional<std::string> ResolveWritePath(const std::u16string& gamePath) {
  const auto name = GameFileName(gamePath);
  if (!name) {
    return std::nullopt;
  }
  const std::string folder = UserDataFolder();
  if (!MakeFolders(folder)) {
    return std::nullopt;
  }
  return folder + "/" + *name;
}

}  // namespace platform
