// Other programs: the help viewer request becomes the help service showing
// the shipped help page, which the desktop opens with its opener; nothing else is started; and a
// started program is detached from the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/headless/driver.h"
#include "platform/include/shell.h"
#include "tests/support/temp_home.h"

namespace {

using testing_support::TempHome;
using testing_support::WriteWholeFile;

// Keeps the desktop opener's argument vector for each page it was asked to
// show, and says yes or no as told.
struct RecordingHelp : platform::HelpViewer {
  std::vector<std::vector<std::string>> started;
  bool accepts = true;
  bool OpenHelp(const std::string& page, const std::string& topic) override {
    started.push_back(platform::HelpOpenerArguments(page, topic));
    return accepts;
  }
};

BOOL StartProcess(const char16_t* program, const char16_t* arguments) {
  std::u16string commandLine = arguments != nullptr ? arguments : u"";
  return CreateProcessW(program, arguments != nullptr ? commandLine.data() : nullptr, nullptr,
                        nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

class HelpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home.WriteInstalledFile("Tirvo.htm", "<html></html>");
    platform::CurrentBackend().help = &launcher;
  }

  TempHome home;
  headless::Driver driver{headless::IdleProgram, {home.InstalledData()}};
  RecordingHelp launcher;
};

TEST_F(HelpRequestTest, OpensTheShippedPageAtTheTopicAndTracesTheRequest) {
  EXPECT_TRUE(StartProcess(u"peghelp.exe", u"file:Tirvo.htm#Playing_Tirvo"));
  ASSERT_EQ(launcher.started.size(), 1u);
  const std::string page = RealPath(home.InstalledData() + "/Tirvo.htm");
  EXPECT_EQ(launcher.started[0],
            (std::vector<std::string>{"xdg-open", "file://" + page + "#Playing_Tirvo"}));
  EXPECT_EQ(driver.Trace(),
            std::vector<std::string>{"0 process \"peghelp.exe\" \"file:Tirvo.htm#Playing_Tirvo\""});
}

TEST_F(HelpRequestTest, PrefersThePlayersOwnPageAndEscapesThePath) {
  home.WriteGameFile("Tirvo.htm", "<html>mine</html>");
  EXPECT_TRUE(StartProcess(u"PEGHELP.EXE", u"file:Tirvo.htm#Playing_Tirvo"));
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0][1],
            "file://" + RealPath(home.GameFolder() + "/Tirvo.htm") + "#Playing_Tirvo");

  // A folder whose name would otherwise end the path early or split it.
  const std::string odd = home.InstalledData() + "/my data#1%";
  std::filesystem::create_directories(odd);
  WriteWholeFile(odd + "/Help.htm", "<html></html>");
  platform::SetDataFolder(odd);
  EXPECT_TRUE(StartProcess(u"peghelp.exe", u"file:Help.htm#Start"));
  ASSERT_EQ(launcher.started.size(), 2u);
  EXPECT_EQ(launcher.started[1][1],
            "file://" + RealPath(home.InstalledData()) + "/my%20data%231%25/Help.htm#Start");
}

TEST_F(HelpRequestTest, RefusesEveryOtherProgramAndRequestWithoutStartingAnything) {
  struct Case {
    const char16_t* program;
    const char16_t* arguments;
  };
  const Case refused[] = {
      {u"notepad.exe", u"file:Tirvo.htm#Playing_Tirvo"},
      {u"\\Windows\\peghelp.exe", u"file:Tirvo.htm#Playing_Tirvo"},
      {u"", u"file:Tirvo.htm#Playing_Tirvo"},
      {nullptr, u"peghelp.exe file:Tirvo.htm#Playing_Tirvo"},
      {u"peghelp.exe", nullptr},
      {u"peghelp.exe", u""},
      {u"peghelp.exe", u"Tirvo.htm#Playing_Tirvo"},
      {u"peghelp.exe", u" file:Tirvo.htm#Playing_Tirvo"},
      {u"peghelp.exe", u"file:Tirvo.htm"},
      {u"peghelp.exe", u"file:Tirvo.htm#"},
      {u"peghelp.exe", u"file:Tirvo.htm#Playing Tirvo"},
      {u"peghelp.exe", u"file:Tirvo.htm#a;touch x"},
      {u"peghelp.exe", u"file:Tirvo.htm#a#b"},
      {u"peghelp.exe", u"file:#Playing_Tirvo"},
      {u"peghelp.exe", u"file:../Tirvo.htm#Playing_Tirvo"},
      {u"peghelp.exe", u"file:sub\\Tirvo.htm#Playing_Tirvo"},
      {u"peghelp.exe", u"file:/etc/passwd#x"},
      {u"peghelp.exe", u"file:.hidden#x"},
      {u"peghelp.exe", u"file:Missing.htm#Playing_Tirvo"},
  };
  for (const Case& c : refused) {
    const std::string label =
        platform::QuoteForTrace(std::u16string(c.program ? c.program : u"")) + " " +
        platform::QuoteForTrace(std::u16string(c.arguments ? c.arguments : u""));
    EXPECT_FALSE(StartProcess(c.program, c.arguments)) << label;
    EXPECT_EQ(driver.TakeTrace(), std::vector<std::string>{"0 process " + label});
  }
  EXPECT_TRUE(launcher.started.empty());
}

TEST_F(HelpRequestTest, FailsWhenTheOpenerCannotBeStarted) {
  launcher.accepts = false;
  EXPECT_FALSE(StartProcess(u"peghelp.exe", u"file:Tirvo.htm#Playing_Tirvo"));
  EXPECT_EQ(launcher.started.size(), 1u);
}

// The headless backend's help: the page opens unless a test says it fails,
// and the game's request learns which.
TEST(HeadlessHelp, AnswersWhetherThePageOpened) {
  TempHome home;
  home.WriteInstalledFile("Tirvo.htm", "<html></html>");
  headless::Driver driver{headless::IdleProgram, {home.InstalledData()}};
  BOOL opened = FALSE;
  driver.Call([&] { opened = StartProcess(u"peghelp.exe", u"file:Tirvo.htm#Playing_Tirvo"); });
  EXPECT_TRUE(opened);
  driver.SetHelpShown(false);
  driver.Call([&] { opened = StartProcess(u"peghelp.exe", u"file:Tirvo.htm#Playing_Tirvo"); });
  EXPECT_FALSE(opened);
  EXPECT_EQ(driver.Trace().size(), 2u) << "each request is traced, shown or not";
}

// A folder of its own for each test of program starts.
class StartDetachedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tirvo-spawn-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Whether this process has any child at all, finished or not.
  static bool HasChildren() {
    int status = 0;
    return !(waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
  }

  std::string folder;
};

TEST_F(StartDetachedTest, PassesArgumentsVerbatimToAProgramInASessionOfItsOwn) {
  // The program writes what it got into a pipe it inherits; the read ends when
  // it has finished, so there is nothing to wait for but the pipe.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string script = "printf '%s|%s|%s|' \"$1\" \"$2\" \"$#\" >&" +
                             std::to_string(pipeEnds[1]) + "; cut -d' ' -f6 /proc/$$/stat >&" +
                             std::to_string(pipeEnds[1]);
  const bool started = platform::StartDetached(
      {"sh", "-c", script, "sh", "a b;c $(touch " + folder + "/shelled)", "*"});
  close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  ASSERT_TRUE(started);
  const std::string prefix = "a b;c $(touch " + folder + "/shelled)|*|2|";
  ASSERT_EQ(output.substr(0, prefix.size()), prefix);
  EXPECT_NE(std::atoi(output.c_str() + prefix.size()), static_cast<int>(getsid(0)))
      << "the program runs in its own session";
  EXPECT_FALSE(std::filesystem::exists(folder + "/shelled"));
  EXPECT_FALSE(HasChildren()) << "nothing is left for the game to reap";
}

TEST_F(StartDetachedTest, LeavesNoChildBehind) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(platform::StartDetached({"true"}));
  }
  EXPECT_FALSE(HasChildren());
}

TEST_F(StartDetachedTest, AProgramStillRunningAfterAMomentHasStarted) {
  // A browser that the opener starts and waits for runs for as long as the
  // player reads: it is left to run, and counts as started.
  EXPECT_TRUE(platform::StartDetached({"sh", "-c", "exec sleep 2"}));
  EXPECT_FALSE(HasChildren());
}

TEST_F(StartDetachedTest, FailsForAProgramThatCannotRun) {
  const std::string notAProgram = folder + "/not-a-program";
  WriteWholeFile(notAProgram, std::string("\x7f"
                                          "ELF nothing runnable here",
                                          26));
  ASSERT_EQ(chmod(notAProgram.c_str(), 0755), 0);
  const std::string notExecutable = folder + "/not-executable";
  WriteWholeFile(notExecutable, "#!/bin/sh\n");
  const std::vector<std::vector<std::string>> failing = {
      {},
      {""},
      {"tirvo-no-such-program-anywhere"},
      {folder + "/missing"},
      {folder},
      {notAProgram},
      {notExecutable},
      // An opener with nothing to open with fails at once: xdg-open without
      // a browser exits 3.
      {"sh", "-c", "exit 3"},
      {"sh", "-c", "kill -TERM $$"},
  };
  for (const auto& argv : failing) {
    EXPECT_FALSE(platform::StartDetached(argv)) << (argv.empty() ? "(empty)" : argv[0]);
  }
  EXPECT_FALSE(HasChildren());
}

}  // namespace
