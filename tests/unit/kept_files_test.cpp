// Files the game keeps that it can't read, or that are not plain files: a
// tirvo.ini that can't be read is named on standard error and never written
// over; a linked one is written through its link; saves work without /proc;
// an options.conf the game can't read whole is left as it is; and the start's
// clearing passes over a save that another game has under way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "platform/core/backend.h"
#include "platform/headless/driver.h"
#include "platform/headless/fault_storage.h"
#include "platform/include/file.h"
#include "platform/include/registry.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::TempHome;

// The test backend's storage with two more things it pretends: a file that
// can't be opened for reading (tests run as root, whom no permission stops)
// and no /proc.
class RefusingStorage : public headless::FaultStorage {
 public:
  void RefuseReading(const std::string& path, int error) { refused_[path] = error; }
  void HideProc() { procHidden_ = true; }

 protected:
  int SystemOpen(const std::string& path, int flags, unsigned mode) override {
    const auto refused = refused_.find(path);
    if (refused != refused_.end() && (flags & O_ACCMODE) == O_RDONLY &&
        (flags & O_DIRECTORY) == 0) {
      return Refuse(refused->second);
    }
    if (procHidden_ && InProc(path)) {
      return Refuse(ENOENT);
    }
    return FaultStorage::SystemOpen(path, flags, mode);
  }
  int SystemLink(const std::string& from, const std::string& to) override {
    return procHidden_ && InProc(from) ? Refuse(ENOENT) : FaultStorage::SystemLink(from, to);
  }

 private:
  static int Refuse(int error) {
    errno = error;
    return -1;
  }
  static bool InProc(const std::string& path) { return path.rfind("/proc/", 0) == 0; }

  std::map<std::string, int> refused_;
  bool procHidden_ = false;
};

// A run of the platform whose storage is a RefusingStorage.
struct RefusingRun {
  explicit RefusingRun(const TempHome& home)
      : driver{headless::IdleProgram, {home.InstalledData()}} {
    platform::CurrentBackend().storage = &storage;
  }
  RefusingStorage storage;
  headless::Driver driver;
};

constexpr char16_t kSettings[] = u"\\Program Files\\Tirvo\\tirvo.ini";

bool CanRead(const char16_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  char buffer[64];
  DWORD count = 0;
  const bool read = ReadFile(file, buffer, sizeof buffer, &count, nullptr) != FALSE;
  CloseHandle(file);
  return read;
}

bool Save(const char16_t* path, const std::string& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD count = 0;
  const BOOL written =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
  return (CloseHandle(file) != FALSE) && (written != FALSE);
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

struct SettingsCase {
  const char* name;
  // What stands at tirvo.ini, and the faults of the storage.
  void (*prepare)(const TempHome& home, RefusingStorage& storage);
  bool readable;     // the game reads it, and a save replaces it
  const char* told;  // what standard error says of it (empty: nothing)
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

const std::string kOld = "old settings";

std::string SettingsPath(const TempHome& home) { return home.GameFolder() + "/tirvo.ini"; }

const SettingsCase kSettingsCases[] = {
    // Another user's file (left by a run under sudo), or one the player may
    // not read: tests run as root, whom no permission stops, so the storage
    // refuses as the system would.
    {"OwnedByAnotherUser",
     [](const TempHome& home, RefusingStorage& storage) {
       storage.RefuseReading(SettingsPath(home), EACCES);
     },
     false, "Permission denied"},
    {"ReadFails",
     [](const TempHome& home, RefusingStorage& storage) {
       storage.RefuseReading(SettingsPath(home), EIO);
     },
     false, "Input/output error"},
    // Mode 000: unreadable to the player; root reads it, and the save then
    // leaves it readable and writable by its owner.
    {"Mode000",
     [](const TempHome& home, RefusingStorage& storage) {
       chmod(SettingsPath(home).c_str(), 0);
       if (geteuid() != 0) {
         storage.RefuseReading(SettingsPath(home), EACCES);  // as the system does
       }
     },
     true, ""},
    // Linked elsewhere (a player's own dotfiles): read and written through the link.
    {"Symlinked",
     [](const TempHome& home, RefusingStorage&) {
       std::filesystem::create_directories(home.DataHome() + "/dotfiles");
       std::filesystem::rename(SettingsPath(home), home.DataHome() + "/dotfiles/tirvo.ini");
       std::filesystem::create_symlink("../dotfiles/tirvo.ini", SettingsPath(home));
     },
     true, ""},
    // No /proc (a container or a chroot without it): the save names its
    // temporary file.
    {"ProcHidden", [](const TempHome&, RefusingStorage& storage) { storage.HideProc(); }, true, ""},
};

class UnreadableSettingsTest : public ::testing::TestWithParam<SettingsCase> {
 protected:
  TempHome home;
  RefusingRun run{home};
};

TEST_P(UnreadableSettingsTest, IsToldOnceAndNeverWrittenOverWhileItCantBeRead) {
  const SettingsCase& c = GetParam();
  home.WriteGameFile("tirvo.ini", kOld);
  chmod(SettingsPath(home).c_str(), 0640);
  c.prepare(home, run.storage);
  const bool linked = std::filesystem::is_symlink(SettingsPath(home));

  testing::internal::CaptureStderr();
  EXPECT_EQ(CanRead(kSettings), c.readable);
  EXPECT_EQ(CanRead(kSettings), c.readable);
  EXPECT_EQ(Save(kSettings, "new settings"), c.readable);
  const std::string told = testing::internal::GetCapturedStderr();

  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(SettingsPath(home), &bytes));
  EXPECT_EQ(bytes, c.readable ? "new settings" : kOld);
  if (c.told[0] != 0) {
    const std::string line = "tirvo: cannot read " + SettingsPath(home) + " (" + c.told + ")";
    const auto first = told.find(line);
    EXPECT_NE(first, std::string::npos) << told;
    EXPECT_EQ(told.find(line, first + 1), std::string::npos) << "told more than once: " << told;
  } else {
    EXPECT_EQ(told, "");
  }
  EXPECT_EQ(std::filesystem::is_symlink(SettingsPath(home)), linked) << "the link was broken";
  if (c.readable) {
    EXPECT_EQ(ModeOf(SettingsPath(home)) & 0600, 0600u) << "the owner can read and write it";
  }
  EXPECT_EQ(NamesIn(home.GameFolder()), std::set<std::string>{"tirvo.ini"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An options file the game can't read whole: a NUL byte, or more than it
// reads. Nothing is written over it, byte for byte, and standard error says why.
TEST(UnreadableOptions, AreLeftAsTheyAreAndTheSaveSaysWhy) {
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"NulByte", std::string("colour-keyboard = 1\n\0binary\n# the player's own note\n", 48),
       "a NUL byte"},
      {"OverLong", "# a long note\n" + std::string(70 * 1024, 'x') + "\ncolour-keyboard = 1\n",
       "over 64 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    headless::Driver driver{headless::IdleProgram, {home.InstalledData()}};
    std::filesystem::create_directories(home.ConfigFolder());
    const std::string path = home.ConfigFolder() + "/options.conf";
    testing_support::WriteWholeFile(path, c.bytes);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tirvo\\Options", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD on = 1;
    testing::internal::CaptureStderr();
    EXPECT_NE(RegSetValueExW(key, u"high-contrast-marks", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&on), sizeof on),
              ERROR_SUCCESS);
    const std::string told = testing::internal::GetCapturedStderr();
    RegCloseKey(key);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    EXPECT_TRUE(bytes == c.bytes) << "the file changed";
    EXPECT_NE(told.find(path), std::string::npos) << told;
    EXPECT_NE(told.find(c.reason), std::string::npos) << told;
  }
}

// A save under way in another game holds the player's folder: a start
// meanwhile leaves its temporary file alone, and the next start clears it
// once no save holds the folder.
TEST(StartClearing, PassesOverTheTemporaryFileOfAnotherGamesSave) {
  TempHome home;
  home.WriteGameFile(".tirvo.ini.Ab3xYz", "another game's save");
  const int folder = open(home.GameFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  {
    headless::Driver started{headless::IdleProgram, {home.InstalledData()}};
    CanRead(kSettings);
    EXPECT_EQ(NamesIn(home.GameFolder()), std::set<std::string>{".tirvo.ini.Ab3xYz"});
  }
  close(folder);
  headless::Driver started{headless::IdleProgram, {home.InstalledData()}};
  CanRead(kSettings);
  EXPECT_EQ(NamesIn(home.GameFolder()), std::set<std::string>{});
}

}  // namespace
