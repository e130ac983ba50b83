// The player's storage on a POSIX desktop: the folders, reading regular
// files, replacing a whole file safely, and clearing what a save cut short
// left behind.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/system.h"

namespace platform {

namespace {

// Characters of the six that end a temporary file's name.
constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
// The files that earlier builds of the game wrote through visible temporary
// files NAME.XXXXXX; their left-overs are still cleared.
constexpr char kEarlierTemporaryBases[][10] = {"tirvo.ini", "window"};

std::string FolderOf(const std::string& filePath) {
  const auto slash = filePath.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? std::string("/") : filePath.substr(0, slash);
}

bool IsTemporarySuffix(const std::string& suffix) {
  return suffix.size() == kSuffixLength &&
         suffix.find_first_not_of(kNameCharacters) == std::string::npos;
}

// Whether a name in a folder the game writes is a temporary file of a save:
// a hidden .NAME.XXXXXX (the game's files are never hidden, so these are all
// ours), or a left-over of an earlier build.
bool IsTemporaryName(const std::string& name) {
  if (name.size() > kSuffixLength + 2 && name[0] == '.' &&
      name[name.size() - kSuffixLength - 1] == '.') {
    return IsTemporarySuffix(name.substr(name.size() - kSuffixLength));
  }
  for (const char* base : kEarlierTemporaryBases) {
    const std::string earlier = std::string(base) + ".";
    if (name.size() == earlier.size() + kSuffixLength &&
        name.compare(0, earlier.size(), earlier) == 0 &&
        IsTemporarySuffix(name.substr(earlier.size()))) {
      return true;
    }
  }
  return false;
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
  const std::string name = finalPath.substr(finalPath.find_last_of('/') + 1);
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

// What this process holds of the player's folders, and the files it has
// told the player it can't read. Process-wide, as a hold is: flock holds
// for the open of the folder, and a second open in the same process would
// wait for the first.
struct HeldFolder {
  int descriptor;
  int holds;  // saves under way that hold it
};
struct ProcessFiles {
  std::mutex mutex;  // the desktop's sound thread reads through the storage too
  std::map<std::string, HeldFolder> held;
  std::set<std::string> toldUnreadable;
};

ProcessFiles& Process() {
  static ProcessFiles* state = new ProcessFiles();  // never destroyed
  return *state;
}

bool IsHeldHere(const std::string& folder) {
  ProcessFiles& process = Process();
  std::lock_guard<std::mutex> lock(process.mutex);
  return process.held.count(folder) != 0;
}

// Holds a folder (flock on the folder itself) against other games' saves;
// a folder this process holds already is held once more. False, with a line
// on standard error, when another game holds it for two seconds.
bool HoldFolder(const std::string& folder) {
  ProcessFiles& process = Process();
  std::lock_guard<std::mutex> lock(process.mutex);
  if (const auto found = process.held.find(folder); found != process.held.end()) {
    ++found->second.holds;
    return true;
  }
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  // Another game's save takes a few milliseconds; one that holds the folder
  // for seconds is stopped, and this save gives up rather than hang.
  constexpr int kTries = 200;
  constexpr timespec kPause{0, 10 * 1000 * 1000};
  int tries = 0;
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || ++tries == kTries) {
      const int error = errno;
      std::fprintf(stderr, "tirvo: %s is held by another start of the game (%s)\n", folder.c_str(),
                   std::strerror(error));
      close(descriptor);
      errno = error;
      return false;
    }
    nanosleep(&kPause, nullptr);
  }
  process.held[folder] = HeldFolder{descriptor, 1};
  return true;
}

void ReleaseFolder(const std::string& folder) {
  ProcessFiles& process = Process();
  std::lock_guard<std::mutex> lock(process.mutex);
  const auto found = process.held.find(folder);
  if (found == process.held.end() || --found->second.holds > 0) {
    return;
  }
  close(found->second.descriptor);  // which lets the hold go
  process.held.erase(found);
}

// Says once on standard error that the file can't be read, and why.
void TellUnreadable(const std::string& path, int error) {
  ProcessFiles& process = Process();
  std::lock_guard<std::mutex> lock(process.mutex);
  if (process.toldUnreadable.insert(path).second) {
    std::fprintf(stderr,
                 "tirvo: cannot read %s (%s); it is not written over while it can't be read\n",
                 path.c_str(), std::strerror(error));
  }
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

// $VARIABLE/tirvo, or HOME/fallback/tirvo when the variable is unset or not
// an absolute path (a relative one is not valid and is ignored).
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  const std::string base =
      (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + fallback;
  return base + "/tirvo";
}

}  // namespace

// What Storage builds on its own calls.

Storage::ReadResult Storage::ReadWhole(const std::string& path, std::size_t limit,
                                       std::string* bytes) {
  bytes->clear();
  const int file = OpenForReading(path);
  if (file < 0) {
    return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  }
  ReadResult result = ReadResult::Read;
  char buffer[4096];
  for (;;) {
    const long got = Read(file, buffer, sizeof buffer);
    if (got < 0) {
      result = ReadResult::Unreadable;
      break;
    }
    if (got == 0) {
      break;
    }
    bytes->append(buffer, static_cast<std::size_t>(got));
    if (bytes->size() > limit) {
      result = ReadResult::TooLarge;
      break;
    }
  }
  const int error = errno;
  CloseReading(file);
  errno = error;
  return result;
}

bool Storage::ReplaceWhole(const std::string& path, const std::string& bytes,
                           unsigned newFileMode) {
  const std::unique_ptr<Replacement> file = StartReplacing(path, newFileMode);
  if (!file) {
    return false;
  }
  const bool written = file->Write(bytes.data(), bytes.size());
  return file->Commit() && written;
}

// The POSIX storage.

class PosixStorage::PosixReplacement : public Storage::Replacement {
 public:
  // Holds the folder `heldFolder` (taken by StartReplacing) until it goes.
  PosixReplacement(PosixStorage& storage, std::string heldFolder, int descriptor,
                   std::string temporaryPath, std::string finalPath)
      : storage_(storage),
        heldFolder_(std::move(heldFolder)),
        descriptor_(descriptor),
        temporaryPath_(std::move(temporaryPath)),
        finalPath_(std::move(finalPath)) {}
  ~PosixReplacement() override {
    if (descriptor_ >= 0) {
      storage_.SystemClose(descriptor_);
    }
    if (!committed_ && !temporaryPath_.empty()) {
      storage_.SystemUnlink(temporaryPath_);
    }
    ReleaseFolder(heldFolder_);
  }
  PosixReplacement(const PosixReplacement&) = delete;
  PosixReplacement& operator=(const PosixReplacement&) = delete;

  bool Write(const void* bytes, std::size_t count) override {
    const auto* at = static_cast<const char*>(bytes);
    std::size_t total = 0;
    while (total < count && descriptor_ >= 0) {
      const long put = storage_.SystemWrite(descriptor_, at + total, count - total);
      if (put < 0 && errno == EINTR) {
        continue;
      }
      if (put <= 0) {
        failed_ = true;
        return false;
      }
      total += static_cast<std::size_t>(put);
    }
    return descriptor_ >= 0;
  }

  // An unnamed file gets a hidden name first, since a link can't replace a
  // file; then one rename puts it in place, and the folder is synced.
  bool Commit() override {
    if (descriptor_ < 0) {
      return false;
    }
    bool ok = !failed_;
    ok = storage_.SystemSync(descriptor_) == 0 && ok;
    if (ok && temporaryPath_.empty()) {
      const std::string fromDescriptor = "/proc/self/fd/" + std::to_string(descriptor_);
      if (!MakeAtHiddenName(finalPath_, temporaryPath_, [this, &fromDescriptor](const auto& path) {
            return storage_.SystemLink(fromDescriptor, path) == 0;
          })) {
        temporaryPath_.clear();
        ok = false;
      }
    }
    ok = storage_.SystemClose(descriptor_) == 0 && ok;
    descriptor_ = -1;
    if (ok && storage_.SystemRename(temporaryPath_, finalPath_) != 0) {
      ok = false;
    }
    if (!ok) {
      const int error = errno;
      if (!temporaryPath_.empty()) {
        storage_.SystemUnlink(temporaryPath_);
      }
      temporaryPath_.clear();
      errno = error;
      return false;
    }
    committed_ = true;
    const int folder = storage_.SystemOpen(FolderOf(finalPath_), O_RDONLY | O_DIRECTORY, 0);
    if (folder >= 0) {
      storage_.SystemSync(folder);
      storage_.SystemClose(folder);
    }
    return true;
  }

 private:
  PosixStorage& storage_;
  std::string heldFolder_;
  int descriptor_;
  std::string temporaryPath_;  // empty while the file is unnamed
  std::string finalPath_;
  bool failed_ = false;
  bool committed_ = false;
};

PosixStorage::PosixStorage(std::string installedFolder)
    : installedFolder_(std::move(installedFolder)) {}

std::string PosixStorage::GameFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string PosixStorage::OptionsFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::string PosixStorage::WindowFolder() { return XdgFolder("XDG_STATE_HOME", "/.local/state"); }

std::string PosixStorage::InstalledFolder() {
  if (!installedFolder_.empty()) {
    return installedFolder_;
  }
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) {
    return "/usr/share/tirvo";
  }
  // Beside the program's folder, named without "..", as the player may read
  // it in a message: /usr/bin/tirvo reads /usr/share/tirvo.
  const std::string prefix =
      FolderOf(FolderOf(std::string(buffer, static_cast<std::size_t>(length))));
  return (prefix == "/" ? std::string() : prefix) + "/share/tirvo";
}

bool PosixStorage::MakeFolder(const std::string& path) {
  if (path.empty() || IsDirectory(path)) {
    return !path.empty();
  }
  const auto slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolder(path.substr(0, slash))) {
    return false;
  }
  return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(path));
}

bool PosixStorage::IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

long long PosixStorage::RegularFileSize(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return -1;
  }
  return static_cast<long long>(info.st_size);
}

bool PosixStorage::Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

int PosixStorage::OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO or a device can't hold the open; anything
  // but a regular file is refused. Reads then block as usual.
  const int descriptor = SystemOpen(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (descriptor < 0) {
    const int error = errno;
    if (IsRegularFile(path)) {
      TellUnreadable(path, error);
    }
    errno = error;
    return -1;
  }
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    SystemClose(descriptor);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return descriptor;
}

long PosixStorage::Read(int file, void* buffer, std::size_t count) {
  for (;;) {
    const long got = SystemRead(file, buffer, count);
    if (got >= 0 || errno != EINTR) {
      return got;
    }
  }
}

void PosixStorage::CloseReading(int file) { SystemClose(file); }

std::unique_ptr<Storage::Replacement> PosixStorage::StartReplacing(const std::string& path,
                                                                   unsigned newFileMode) {
  // A link is written through: the file it leads to is replaced, and the
  // link stays. A link that leads nowhere is not followed.
  std::string target = path;
  if (struct stat link{}; lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      const int error = errno;
      std::fprintf(stderr, "tirvo: %s is a link to nothing (%s); it is not replaced\n",
                   path.c_str(), std::strerror(error));
      errno = error;
      return nullptr;
    }
    target = resolved;
    std::free(resolved);
  }
  // The player's folder is held against other games' saves until the new
  // file is in place: a game that saves reads the file again meanwhile.
  const std::string folder = FolderOf(path);
  if (!HoldFolder(folder)) {
    return nullptr;
  }
  const auto refuse = [&folder](int error) -> std::unique_ptr<Replacement> {
    ReleaseFolder(folder);
    errno = error;
    return nullptr;
  };
  // A file that is there but can't be read is not written over: what it
  // holds would be lost for good.
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing) {
    const int probe = SystemOpen(target, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (probe < 0) {
      const int error = errno;
      TellUnreadable(target, error);
      return refuse(error);
    }
    SystemClose(probe);
  }
  // An unnamed file where the file system has them and /proc can name it at
  // the commit: a save cut short leaves nothing behind. Elsewhere a hidden
  // named one, cleared at the next start.
  std::string temporary;
  int descriptor = -1;
  if (const int proc = SystemOpen("/proc/self/fd", O_RDONLY | O_DIRECTORY, 0); proc >= 0) {
    SystemClose(proc);
    descriptor = SystemOpen(FolderOf(target), O_TMPFILE | O_WRONLY, newFileMode);
  }
  if (descriptor < 0) {
    MakeAtHiddenName(target, temporary, [this, &descriptor, newFileMode](const std::string& name) {
      descriptor = SystemOpen(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, newFileMode);
      return descriptor >= 0;
    });
  }
  if (descriptor < 0) {
    return refuse(errno);
  }
  auto replacement =
      std::make_unique<PosixReplacement>(*this, folder, descriptor, temporary, target);
  // A replaced file keeps its mode, and its owner can always read and write
  // it; a new one has its mode less the umask.
  if (replacing) {
    SystemChangeMode(descriptor, (old.st_mode & 07777) | S_IRUSR | S_IWUSR);
  }
  return replacement;
}

void PosixStorage::ClearLeftovers() {
  // Only regular files of the player's own are removed, and only in a folder
  // that no save holds: a save under way, in this game or another, keeps its
  // temporary file.
  for (const std::string& folder : {GameFolder(), OptionsFolder(), WindowFolder()}) {
    if (IsHeldHere(folder)) {
      continue;
    }
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
      continue;
    }
    const int folderDescriptor = dirfd(listing);
    if (flock(folderDescriptor, LOCK_EX | LOCK_NB) != 0) {
      closedir(listing);
      continue;
    }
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

int PosixStorage::SystemOpen(const std::string& path, int flags, unsigned mode) {
  return open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
}

long PosixStorage::SystemRead(int file, void* buffer, std::size_t count) {
  return read(file, buffer, count);
}

long PosixStorage::SystemWrite(int file, const void* bytes, std::size_t count) {
  return write(file, bytes, count);
}

int PosixStorage::SystemSync(int file) { return fsync(file); }

int PosixStorage::SystemChangeMode(int file, unsigned mode) {
  return fchmod(file, static_cast<mode_t>(mode));
}

int PosixStorage::SystemLink(const std::string& from, const std::string& to) {
  return linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

int PosixStorage::SystemRename(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str());
}

int PosixStorage::SystemClose(int file) { return close(file); }

int PosixStorage::SystemUnlink(const std::string& path) { return unlink(path.c_str()); }

// The storage in use.

Storage& CurrentStorage() {
  // Process-wide: the storage of a desktop whose backend gives none.
  static PosixStorage* desktop = new PosixStorage();
  Storage* storage = CurrentBackend().storage;
  if (storage == nullptr) {
    storage = desktop;
  }
  if (!Sys().files.sweptTemporaries) {
    Sys().files.sweptTemporaries = true;
    storage->ClearLeftovers();
  }
  return *storage;
}

std::string UserDataFolder() { return CurrentStorage().GameFolder(); }

std::string UserStateFolder() { return CurrentStorage().WindowFolder(); }

std::string UserConfigFolder() { return CurrentStorage().OptionsFolder(); }

bool MakeUserFolder(const std::string& path) { return CurrentStorage().MakeFolder(path); }

std::string DataFolder() {
  if (const std::string& chosen = Sys().dataFolder; !chosen.empty()) {
    return chosen;
  }
  return CurrentStorage().InstalledFolder();
}

void SetDataFolder(const std::string& folder) { Sys().dataFolder = folder; }

}  // namespace platform
