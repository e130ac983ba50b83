// Files of the game's folder, with safe replacement of written files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"
#include "platform/include/file.h"

struct platform::OpenFile {
  int descriptor = -1;  // -1 once closed
  bool writing = false;
  bool failed = false;        // a write failed: the file must not replace the old one
  std::u16string gamePath;    // as the game named it, for the trace
  std::string temporaryPath;  // where the writes go; empty for an unnamed file
  std::string finalPath;      // the file read, or what the temporary file replaces at close

  OpenFile(int descriptor, bool writing, std::u16string gamePath, std::string temporaryPath,
           std::string finalPath)
      : descriptor(descriptor),
        writing(writing),
        gamePath(std::move(gamePath)),
        temporaryPath(std::move(temporaryPath)),
        finalPath(std::move(finalPath)) {}
  // A file left open when the platform is made anew (between tests): what a
  // save wrote is thrown away and the old file stays.
  ~OpenFile() {
    if (descriptor < 0) {
      return;
    }
    close(descriptor);
    if (writing && !temporaryPath.empty()) {
      unlink(temporaryPath.c_str());
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

namespace {

using platform::OpenFile;
using platform::Sys;

// Characters of the six that end a temporary file's name.
constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
// The one file that earlier builds of the game wrote through visible
// temporary files NAME.XXXXXX; their left-overs are still cleared.
constexpr char kEarlierTemporaryBase[] = "tirvo.ini";

// Marks the end of one step (one system call) of a save.
void Step() {
  int& stepsBeforeKill = Sys().files.stepsBeforeKill;
  if (stepsBeforeKill > 0 && --stepsBeforeKill == 0) {
    raise(SIGKILL);
  }
}

std::string FolderOf(const std::string& filePath) {
  const auto slash = filePath.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : filePath.substr(0, slash);
}

bool IsTemporarySuffix(const std::string& suffix) {
  return suffix.size() == kSuffixLength &&
         suffix.find_first_not_of(kNameCharacters) == std::string::npos;
}

// Whether a name in the player's folder is a temporary file of a save: a
// hidden .NAME.XXXXXX (game files are never hidden, so these are all ours),
// or a left-over of an earlier build.
bool IsTemporaryName(const std::string& name) {
  if (name.size() > kSuffixLength + 2 && name[0] == '.' &&
      name[name.size() - kSuffixLength - 1] == '.') {
    return IsTemporarySuffix(name.substr(name.size() - kSuffixLength));
  }
  const std::string earlier = std::string(kEarlierTemporaryBase) + ".";
  return name.size() == earlier.size() + kSuffixLength &&
         name.compare(0, earlier.size(), earlier) == 0 &&
         IsTemporarySuffix(name.substr(earlier.size()));
}

// Clears, once after the start, the temporary files that saves killed before
// their commit left in the player's folders: only regular files of the player.
void SweepTemporaries() {
  if (Sys().files.sweptTemporaries) {
    return;
  }
  Sys().files.sweptTemporaries = true;
  for (const std::string& folder : {platform::UserDataFolder(), platform::UserConfigFolder()}) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
      continue;
    }
    const int folderDescriptor = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      struct stat info {};
      if (IsTemporaryName(name) &&
          fstatat(folderDescriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
        unlinkat(folderDescriptor, name.c_str(), 0);
      }
    }
    closedir(listing);
  }
}

std::string RandomSuffix() {
  // Process-wide rather than in Sys(): seeded once from the system, so that
  // no reset of the platform makes the same names again.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameCharacters - 2);
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    suffix += kNameCharacters[pick(generator)];
  }
  return suffix;
}

// Makes something at a new hidden name .NAME.XXXXXX beside the file it will
// replace: make(path) is tried with fresh names while the name is taken
// (false with errno EEXIST). Fills in the last name tried; whether one was made.
template <typename Make>
bool MakeAtHiddenName(const std::string& finalPath, std::string& temporaryPath, Make make) {
  const std::string folder = FolderOf(finalPath);
  const std::string name = finalPath.substr(folder.size() + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = folder + "/." + name + "." + RandomSuffix();
    if (make(temporaryPath)) {
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

// A new hidden temporary file beside the file it will replace, made with
// mode 0666 so that the umask applies. Fills in its name.
int CreateNamedTemporary(const std::string& finalPath, std::string& temporaryPath) {
  int descriptor = -1;
  MakeAtHiddenName(finalPath, temporaryPath, [&descriptor](const std::string& path) {
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return descriptor >= 0;
  });
  return descriptor;
}
OpenFile* Lookup(HANDLE handle) {
  const auto& open = Sys().files.open;
  const auto found = open.find(handle);
  return found != open.end() ? found->second.get() : nullptr;
}

HANDLE Keep(std::shared_ptr<OpenFile> file) {
  HANDLE handle = file.get();
  Sys().files.open.emplace(handle, std::move(file));
  return handle;
}

// The game history, read and written around every game's end: like the
// options file it stays out of the trace, so that a game's trace shows the
// design's files alone.
constexpr char16_t kUntracedName[] = u"\\history.txt";

void Trace(const char* kind, const std::u16string& gamePath, bool ok) {
  if (gamePath.empty()) {
    return;  // a file of the platform's own, not one the game opened
  }
  const std::u16string untraced = kUntracedName;
  if (gamePath.size() >= untraced.size() &&
      gamePath.compare(gamePath.size() - untraced.size(), untraced.size(), untraced) == 0) {
    return;
  }
  platform::RecordEffect(std::string("file ") + kind + " " + platform::QuoteForTrace(gamePath) +
                         (ok ? " ok" : " fail"));
}

HANDLE OpenForReading(const std::u16string& gamePath) {
  SweepTemporaries();
  const auto path = platform::ResolveReadPath(gamePath);
  const int descriptor = path ? platform::OpenRegularFile(*path) : -1;
  Trace("read", gamePath, descriptor >= 0);
  if (descriptor < 0) {
    return INVALID_HANDLE_VALUE;
  }
  return Keep(std::make_shared<OpenFile>(descriptor, false, gamePath, std::string(), *path));
}

// Starts the replacement of the file at path; gamePath names it in the
// trace (empty: not traced).
HANDLE StartReplacement(const std::string& path, const std::u16string& gamePath) {
  SweepTemporaries();
  // An unnamed file where the file system has them: a save cut short leaves
  // nothing behind. Elsewhere a hidden named one, cleared at the next start.
  std::string temporary;
  int descriptor = -1;
  if (Sys().files.fault != platform::FileFault::NoUnnamedFiles) {
    descriptor = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    Step();
  }
  if (descriptor < 0) {
    descriptor = CreateNamedTemporary(path, temporary);
    Step();
  }
  if (descriptor < 0) {
    Trace("write", gamePath, false);
    return INVALID_HANDLE_VALUE;
  }
  // A replaced file keeps its mode; a new one has 0666 less the umask.
  struct stat old {};
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(descriptor, old.st_mode & 07777);
    Step();
  }
  return Keep(std::make_shared<OpenFile>(descriptor, true, gamePath, temporary, path));
}

HANDLE OpenForReplacing(const std::u16string& gamePath) {
  const auto path = platform::ResolveWritePath(gamePath);
  if (!path) {
    Trace("write", gamePath, false);
    return INVALID_HANDLE_VALUE;
  }
  return StartReplacement(*path, gamePath);
}

void SyncFolder(const std::string& filePath) {
  const int folder = open(FolderOf(filePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Step();
  if (folder >= 0) {
    fsync(folder);
    Step();
    close(folder);
    Step();
  }
}

// Puts the written file in place of the old one: an unnamed file gets a
// hidden name first, since a link can't replace a file; then one rename.
bool Commit(OpenFile& file) {
  bool ok = !file.failed && Sys().files.fault != platform::FileFault::Commit;
  ok = (fsync(file.descriptor) == 0) && ok;
  Step();
  if (ok && file.temporaryPath.empty()) {
    const std::string fromDescriptor = "/proc/self/fd/" + std::to_string(file.descriptor);
    const bool linked = MakeAtHiddenName(file.finalPath, file.temporaryPath,
                                         [&fromDescriptor](const std::string& path) {
                                           return linkat(AT_FDCWD, fromDescriptor.c_str(), AT_FDCWD,
                                                         path.c_str(), AT_SYMLINK_FOLLOW) == 0;
                                         });
    Step();
    if (!linked) {
      file.temporaryPath.clear();
      ok = false;
    }
  }
  ok = (close(file.descriptor) == 0) && ok;
  file.descriptor = -1;
  Step();
  if (ok && rename(file.temporaryPath.c_str(), file.finalPath.c_str()) != 0) {
    ok = false;
  }
  Step();
  if (ok) {
    SyncFolder(file.finalPath);
  } else if (!file.temporaryPath.empty()) {
    unlink(file.temporaryPath.c_str());
  }
  return ok;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition,
                   DWORD, HANDLE) {
  const std::u16string gamePath = platform::ToU16(path);
  if (access == GENERIC_READ && disposition == OPEN_EXISTING) {
    return OpenForReading(gamePath);
  }
  if (access == GENERIC_WRITE && disposition == CREATE_ALWAYS) {
    return OpenForReplacing(gamePath);
  }
  // No other way of opening is used by the game.
  Trace((access & GENERIC_WRITE) != 0 ? "write" : "read", gamePath, false);
  return INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* countRead, void*) {
  if (countRead != nullptr) {
    *countRead = 0;
  }
  OpenFile* file = Lookup(handle);
  if (file == nullptr || file->writing || (buffer == nullptr && count > 0)) {
    return FALSE;
  }
  DWORD total = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (total < count) {
    const ssize_t got = read(file->descriptor, bytes + total, count - total);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return FALSE;
    }
    if (got == 0) {
      break;  // end of the file: success with what was there
    }
    total += static_cast<DWORD>(got);
  }
  if (countRead != nullptr) {
    *countRead = total;
  }
  return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* countWritten, void*) {
  if (countWritten != nullptr) {
    *countWritten = 0;
  }
  OpenFile* file = Lookup(handle);
  if (file == nullptr || !file->writing || (buffer == nullptr && count > 0)) {
    return FALSE;
  }
  if (Sys().files.fault == platform::FileFault::Write) {
    file->failed = true;
    return FALSE;
  }
  DWORD total = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (total < count) {
    const ssize_t put = write(file->descriptor, bytes + total, count - total);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      file->failed = true;
      return FALSE;
    }
    Step();
    total += static_cast<DWORD>(put);
  }
  if (countWritten != nullptr) {
    *countWritten = total;
  }
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  auto& open = Sys().files.open;
  const auto found = open.find(handle);
  if (found == open.end()) {
    return FALSE;
  }
  const std::shared_ptr<OpenFile> file = std::move(found->second);
  open.erase(found);
  bool ok = true;
  if (file->writing) {
    ok = Commit(*file);
    Trace("write", file->gamePath, ok);
  } else {
    close(file->descriptor);
    file->descriptor = -1;
  }
  return ok ? TRUE : FALSE;
}

DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD) {
  const OpenFile* file = Lookup(handle);
  if (file == nullptr) {
    return 0;
  }
  const std::u16string name = platform::FromUtf8(file->finalPath);
  if (path == nullptr || name.size() >= size) {
    return static_cast<DWORD>(name.size() + 1);
  }
  name.copy(path, name.size());
  path[name.size()] = 0;
  return static_cast<DWORD>(name.size());
}

void OutputDebugStringW(LPCWSTR text) {
  const std::string line = platform::ToUtf8(platform::ToU16(text));
  platform::RecordEffect("debug " + platform::QuoteForTrace(platform::ToU16(text)));
  std::fprintf(stderr, "%s%s", line.c_str(), !line.empty() && line.back() == '\n' ? "" : "\n");
  std::fflush(stderr);
}

namespace platform {

void SetFileFaultForTests(FileFault fault) { Sys().files.fault = fault; }

void KillAfterFileStepsForTests(int steps) { Sys().files.stepsBeforeKill = steps; }

int OpenRegularFile(const std::string& path) {
  // Non-blocking, so that a FIFO or a device can't hold the open; anything
  // but a regular file is refused. Reads then block as usual.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return -1;
  }
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
  HANDLE file = StartReplacement(path, u"");
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  const BOOL written =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, nullptr);
  return (CloseHandle(file) != FALSE) && (written != FALSE);
}

void CloseAllFiles() {
  // Each file closes as it goes; the next use of the files is a new start.
  Sys().files = FileState{};
}

}  // namespace platform
