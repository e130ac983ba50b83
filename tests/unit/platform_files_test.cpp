// Files of the game's folder: where they are read from and written to,
// refused paths, and the safe replacement of a written file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/headless/driver.h"
#include "platform/include/file.h"
#include "platform/include/shell.h"
#include "platform/include/sound.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::ReadWholeFile;
using testing_support::TempHome;

// Drives the Windows-style file calls against a temporary home and checks the outcome on the real
// disk. ReadGameFile and WriteGameFile open, transfer and close in one go and hand back the
// results, so a test can tell a failing write from a failing close. FilesTest owns the home and a
// driver started on it; SaveFaultTest and ReplaceTest add parameters that change how the driver's
// storage behaves before a save. A save takes effect at CloseHandle, so that is the result the
// save tests look at.
std::string ReadGameFile(const char16_t* path, BOOL* ok = nullptr) {
  // The handle isn't checked: after a failed open, ReadFile gets INVALID_HANDLE_VALUE and returns
  // FALSE, which reaches the caller through ok.
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // One read of at most 256 bytes, so longer content would come back cut short. An empty file and
  // a failed read both give an empty string; ok tells them apart.
  char buffer[256];
  DWORD count = 0;
  const BOOL read = ReadFile(file, buffer, sizeof buffer, &count, nullptr);
  CloseHandle(file);
  if (ok != nullptr) {
    *ok = read;
  }
  return read ? std::string(buffer, count) : std::string();
}

// Returns what CloseHandle says, because the old file is replaced there, and reports WriteFile
// separately in wrote. When the commit fails, wrote is TRUE and the result FALSE.
BOOL WriteGameFile(const char16_t* path, const std::string& bytes, BOOL* wrote = nullptr) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD count = 0;
  const BOOL w = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
  if (wrote != nullptr) {
    *wrote = w;
  }
  return CloseHandle(file);
}

class FilesTest : public ::testing::Test {
 protected:
  // Must stay before driver: members are built in this order, and driver's initialiser calls
  // home.InstalledData(). Destruction runs the other way, so the home outlasts the driver.
  TempHome home;
  headless::Driver driver{headless::IdleProgram, {home.InstalledData()}};
};

TEST_F(FilesTest, ReadsThePlayersOwnFileBeforeTheInstalledOne) {
  home.WriteInstalledFile("words.txt", "installed");
  EXPECT_EQ(ReadGameFile(u"\\Program Files\\Tirvo\\words.txt"), "installed");
  home.WriteGameFile("words.txt", "own");
  // The same driver has just read the installed copy, so the choice between the two can't be
  // remembered from an earlier open.
  EXPECT_EQ(ReadGameFile(u"\\Program Files\\Tirvo\\words.txt"), "own");
}

TEST_F(FilesTest, ReadingAtTheEndSucceedsWithNothingAndAFailedOpenFailsEveryRead) {
  home.WriteGameFile("four", "abcd");
  HANDLE file = CreateFileW(u"\\Program Files\\Tirvo\\four", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  char buffer[4];
  // Starts at a value no read here can give, so the counts below must have been stored by
  // ReadFile.
  DWORD count = 99;
  EXPECT_TRUE(ReadFile(file, buffer, 4, &count, nullptr));
  EXPECT_EQ(count, 4u);
  // The four bytes are used up, so the end of the file is TRUE with a count of 0. Code that reads
  // until FALSE would loop forever here.
  EXPECT_TRUE(ReadFile(file, buffer, 4, &count, nullptr));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(CloseHandle(file));

  HANDLE missing = CreateFileW(u"\\Program Files\\Tirvo\\missing", GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(missing, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReadFile(missing, buffer, 4, &count, nullptr));
  EXPECT_FALSE(WriteFile(missing, buffer, 4, &count, nullptr));
}

TEST_F(FilesTest, RefusesEveryPathOutsideTheGamesFolder) {
  // Gives the bare name ok.txt below something to find if relative paths were wrongly looked up in
  // the game's folder.
  home.WriteGameFile("ok.txt", "x");
  const char16_t* refused[] = {
      u"\\Program Files\\Tirvo\\..\\secret",
      u"\\Program Files\\Tirvo\\sub\\ok.txt",
      u"\\Program Files\\Tirvo\\",
      u"\\Program Files\\Other\\ok.txt",
      u"/etc/passwd",
      u"\\Program Files\\Tirvo\\a/b",
      u"\\Program Files\\Tirvo\\.hidden",
      u"ok.txt",
  };
  for (const char16_t* path : refused) {
    // Starts TRUE so that a pass proves ReadGameFile stored a failure.
    BOOL ok = TRUE;
    ReadGameFile(path, &ok);
    // Prints the length, since the path is UTF-16. The lengths in the list all differ, so the
    // number names the path: 6 is ok.txt, 11 is /etc/passwd.
    EXPECT_FALSE(ok) << std::u16string(path).size();
    EXPECT_FALSE(WriteGameFile(path, "x"));
  }
  // A refused write must not make folders on the way: sub was named in the list and still doesn't
  // exist.
  EXPECT_FALSE(std::filesystem::exists(home.GameFolder() + "/sub"));
}

TEST_F(FilesTest, AWrittenFileReplacesTheOldOneWholeAtClose) {
  // Longer than the new content, so writing in place without truncating would leave 37 old bytes
  // after "new" and fail the last comparison.
  home.WriteGameFile("tirvo.ini", std::string(40, 'o'));
  HANDLE file = CreateFileW(u"\\Program Files\\Tirvo\\tirvo.ini", GENERIC_WRITE, FILE_SHARE_WRITE,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD count = 0;
  // ASSERT rather than EXPECT: the check before the close means nothing unless the write was
  // taken.
  ASSERT_TRUE(WriteFile(file, "new", 3, &count, nullptr));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/tirvo.ini", &bytes));
  EXPECT_EQ(bytes, std::string(40, 'o')) << "nothing changes before the close";
  EXPECT_TRUE(CloseHandle(file));
  ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/tirvo.ini", &bytes));
  EXPECT_EQ(bytes, "new");
  // Nothing is left beside it.
  int entries = 0;
  // The iterator also yields names that start with a dot, so a hidden temporary file would be
  // counted.
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(home.GameFolder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(driver.Trace().back(), "0 file write \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" ok");
}

TEST_F(FilesTest, CreatesThePlayersFolderWhenMissing) {
  // Proves the fixture doesn't make the folder, so the save below has to.
  EXPECT_FALSE(std::filesystem::exists(home.GameFolder()));
  EXPECT_TRUE(WriteGameFile(u"\\Program Files\\Tirvo\\tirvo.ini", "abc"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/tirvo.ini", &bytes));
  EXPECT_EQ(bytes, "abc");
}

struct FaultCase {
  const char* name;
  headless::FaultStorage::Fault fault;
  bool targetIsFolder;  // a non-empty folder stands where the file goes
  // True when WriteFile itself reports the fault; false when the bytes are taken and CloseHandle
  // alone reports it.
  bool writeFails;
};

// Its name in the test list and in failures, not the row's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SaveFaultTest : public FilesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFaultTest, AFailedSaveLeavesThePreviousFileAsItWas) {
  const FaultCase& c = GetParam();
  if (c.targetIsFolder) {
    // The inner folder makes the target non-empty, and finding it again afterwards shows that the
    // failed save removed nothing.
    std::filesystem::create_directories(home.GameFolder() + "/tirvo.ini/inside");
  } else {
    home.WriteGameFile("tirvo.ini", "previous content");
  }
  // Set once the old content is in place, just before the save under test.
  driver.Storage().SetFault(c.fault);
  BOOL wrote = TRUE;
  EXPECT_FALSE(WriteGameFile(u"\\Program Files\\Tirvo\\tirvo.ini", "replacement", &wrote));
  // Pins down which call fails. In the CommitFails row WriteFile succeeds, so a caller that checks
  // that result alone would take the save for done.
  EXPECT_EQ(wrote == FALSE, c.writeFails);
  if (!c.targetIsFolder) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/tirvo.ini", &bytes));
    EXPECT_EQ(bytes, "previous content");
  } else {
    EXPECT_TRUE(std::filesystem::is_directory(home.GameFolder() + "/tirvo.ini/inside"));
  }
  // A default-built iterator marks the end, so the distance is the number of entries: tirvo.ini
  // alone, be it file or folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.GameFolder()),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left behind";
  EXPECT_EQ(driver.Trace().back(), "0 file write \"\\\\Program Files\\\\Tirvo\\\\tirvo.ini\" fail");
}

// The last row sets no storage fault: the folder in the target's place is what makes the commit
// fail. The two flags are targetIsFolder, then writeFails.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFaultTest,
    ::testing::Values(FaultCase{"WriteFails", headless::FaultStorage::Fault::Write, false, true},
                      FaultCase{"CommitFails", headless::FaultStorage::Fault::Commit, false, false},
                      FaultCase{"TargetCannotBeReplaced", headless::FaultStorage::Fault::None, true,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, AFolderThatCannotBeMadeFailsTheOpen) {
  // A plain file stands where the player's folder should be.
  testing_support::WriteWholeFile(home.GameFolder(), "not a folder");
  BOOL wrote = TRUE;
  EXPECT_FALSE(WriteGameFile(u"\\Program Files\\Tirvo\\tirvo.ini", "x", &wrote));
  // The open failed, so the write fails as well as the close; compare the commit faults above,
  // where wrote stays TRUE.
  EXPECT_FALSE(wrote);
}

// The names in the player's folder.
std::set<std::string> FolderNames(const std::string& folder) {
  // A set, because the order of a directory listing is unspecified and the tests compare whole
  // folders.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // Drops the file type and keeps the permission bits with setuid, setgid and sticky. If stat
  // fails, info is still zeroed and the result is 0.
  return info.st_mode & 07777;
}

// Both ways of writing a new file: unnamed until its commit, and named
// where the file system can't make unnamed files.
class ReplaceTest : public FilesTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Runs after the fixture's members are built, so driver is ready to take the fault.
  void SetUp() override {
    if (GetParam()) {
      driver.Storage().SetFault(headless::FaultStorage::Fault::NoUnnamedFiles);
    }
  }
};

TEST_P(ReplaceTest, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  struct Case {
    mode_t oldMode;  // 0: no old file
    mode_t umask;
    mode_t expected;
  };
  // An old file's mode wins over the umask: 0640 under 077 stays 0640, where the umask would cut
  // it to 0600. A new file gets 0666 without the umask's bits, so 022 gives 0644 and 077 gives
  // 0600.
  const Case cases[] = {
      {0600, 022, 0600}, {0640, 077, 0640}, {0666, 077, 0666},
      {0, 022, 0644},    {0, 077, 0600},    {0, 0, 0666},
  };
  const std::string path = home.GameFolder() + "/tirvo.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << "old " << c.oldMode << " umask " << c.umask);
    // Clears the previous row's result, which would otherwise count as an old file in the rows
    // that need none. Removing a missing file is no error.
    std::filesystem::remove(path);
    if (c.oldMode != 0) {
      home.WriteGameFile("tirvo.ini", "old");
      // chmod sets the mode exactly, whatever umask the test run started with.
      chmod(path.c_str(), c.oldMode);
    }
    const mode_t previous = umask(c.umask);
    const BOOL saved = WriteGameFile(u"\\Program Files\\Tirvo\\tirvo.ini", "new");
    // The umask belongs to the whole process, so it is put back before ASSERT_TRUE can leave the
    // test.
    umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ModeOf(path), c.expected);
    EXPECT_EQ(FolderNames(home.GameFolder()), std::set<std::string>{"tirvo.ini"});
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplaceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

TEST_F(FilesTest, ANewStartClearsTemporaryFilesOfInterruptedSavesAndNothingElse) {
  // The shape to clear is a saved file's name, a dot and six letters or digits, mostly with a dot
  // in front.
  const char* leftOvers[] = {".tirvo.ini.Ab3xYz", ".tirvo.ini.000000", "tirvo.ini.q8RtZ1",
                             ".tirvowords.txt.aBcDeF"};
  // Near misses: toolong has seven letters, bak three, Ab-xYz a hyphen, and tirvo.gif isn't a file
  // these tests save. The backup name ends in six letters too, but has no dot in front.
  const char* kept[] = {
      "tirvo.ini",        "tirvowords.txt.backup", "tirvo.ini.bak", ".tirvo.ini.toolong",
      "tirvo.gif.Ab3xYz", ".tirvo.ini.Ab-xYz",     "notes"};
  for (const char* name : leftOvers) {
    home.WriteGameFile(name, "partial");
  }
  for (const char* name : kept) {
    home.WriteGameFile(name, "keep");
  }
  // Its name fits the shape, as Folder has six letters; it must stay because it is a directory.
  std::filesystem::create_directory(home.GameFolder() + "/.tirvo.ini.Folder");
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert(".tirvo.ini.Folder");

  // A second driver on the same home plays the next start of the game; the fixture's own driver
  // had started before the left-overs existed.
  headless::Driver restarted{headless::IdleProgram, {home.InstalledData()}};
  BOOL ok = FALSE;
  EXPECT_EQ(ReadGameFile(u"\\Program Files\\Tirvo\\tirvo.ini", &ok), "keep");
  EXPECT_EQ(FolderNames(home.GameFolder()), expected);
}

// Nothing that isn't a regular file is ever opened in a way that could
// block: a FIFO with no writer named like each game file is refused at once.
TEST_F(FilesTest, AFifoOrOtherNonRegularFileIsRefusedWithoutBlocking) {
  std::filesystem::create_directories(home.GameFolder());
  std::filesystem::create_directories(home.InstalledData());
  // Both folders get the FIFOs, so a refusal in the player's folder can't be hidden by a good
  // installed file.
  for (const std::string& folder : {home.GameFolder(), home.InstalledData()}) {
    for (const char* name : {"tirvo.ini", "tirvowords.txt", "tirvo.gif", "ding.wav"}) {
      // Opening a FIFO for reading normally waits for a writer. None comes here, so a blocking
      // open would hang the test rather than fail it.
      ASSERT_EQ(mkfifo((folder + "/" + name).c_str(), 0600), 0);
    }
  }
  std::filesystem::create_directory(home.InstalledData() + "/folder.txt");
  for (const char16_t* path :
       {u"\\Program Files\\Tirvo\\tirvo.ini", u"\\Program Files\\Tirvo\\tirvowords.txt",
        u"\\Program Files\\Tirvo\\folder.txt"}) {
    BOOL ok = TRUE;
    ReadGameFile(path, &ok);
    EXPECT_FALSE(ok);
  }
  // Images and sounds are loaded through calls of their own, so they are checked apart from
  // CreateFileW.
  EXPECT_EQ(SHLoadImageFile(u"\\Program Files\\Tirvo\\tirvo.gif"), nullptr);
  EXPECT_FALSE(PlaySoundW(u"\\Program Files\\Tirvo\\ding.wav", nullptr, SND_ASYNC));
  // A save replaces the FIFO with a regular file.
  EXPECT_TRUE(WriteGameFile(u"\\Program Files\\Tirvo\\tirvo.ini", "new"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(home.GameFolder() + "/tirvo.ini", &bytes));
  EXPECT_EQ(bytes, "new");
}

// The installed data is found beside the program's folder (here the tests'
// own build folder), and named as a player can read it in a message.
TEST(InstalledFolder, IsTheShareFolderBesideTheProgramsWithoutDotDot) {
  const std::string folder = platform::PosixStorage().InstalledFolder();
  EXPECT_EQ(folder.find(".."), std::string::npos) << folder;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // Two parents up drop the program's name and its folder: /b/bin/game gives /b, then
  // /b/share/tirvo.
  EXPECT_EQ(folder,
            std::filesystem::path(program).parent_path().parent_path().string() + "/share/tirvo");
}

}  // namespace
