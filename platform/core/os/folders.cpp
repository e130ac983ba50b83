// Where the game's paths lead in the player's storage.
#include "platform/core/os/folders.h"

namespace platform {

namespace {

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
  if (CurrentStorage().Exists(own)) {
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
  if (!MakeUserFolder(folder)) {
    return std::nullopt;
  }
  return folder + "/" + *name;
}

}  // namespace platform
