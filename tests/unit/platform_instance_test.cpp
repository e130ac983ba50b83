// One game per player: the private folder of the socket, the claim that makes
// the first start listen and a later one connect, and what the listener
// accepts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/os/instance_socket.h"
#include "platform/headless/driver.h"
#include "platform/include/window.h"

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tirvo-instance-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(PrivateRuntimeFolderTest, UsesOnlyAFolderThatIsOursAlone) {
  const uid_t me = geteuid();
  TempFolder temp;
  const std::string runtime = temp.Path() + "/runtime";
  fs::create_directory(runtime);
  const std::string fallbackParent = temp.Path() + "/tmp";
  fs::create_directory(fallbackParent);
  const std::string fallback = fallbackParent + "/tirvo-" + std::to_string(me);

  struct Case {
    const char* name;
    std::string runtimeFolder;  // "" for unset
    mode_t runtimeMode;
    bool expectRuntime;
  };
  const Case cases[] = {
      {"private runtime folder", runtime, 0700, true},
      {"unset", "", 0700, false},
      {"relative", "runtime", 0700, false},
      {"open to the group", runtime, 0750, false},
      {"open to everyone", runtime, 0777, false},
      {"missing", temp.Path() + "/none", 0700, false},
      {"a link to a private folder", temp.Path() + "/link", 0700, false},
  };
  fs::create_directory_symlink(runtime, temp.Path() + "/link");
  for (const Case& c : cases) {
    ASSERT_EQ(chmod(runtime.c_str(), c.runtimeMode), 0);
    const auto folder = platform::PrivateRuntimeFolder(
        c.runtimeFolder.empty() ? nullptr : c.runtimeFolder.c_str(), fallbackParent, me);
    ASSERT_TRUE(folder.has_value()) << c.name;
    EXPECT_EQ(*folder, c.expectRuntime ? runtime : fallback) << c.name;
    if (!c.expectRuntime) {
      EXPECT_EQ(ModeOf(fallback), 0700u) << c.name;
    }
  }
  // Neither the runtime folder nor a folder we make is ever loosened or
  // trusted when it is someone else's.
  ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
  EXPECT_FALSE(platform::PrivateRuntimeFolder(runtime.c_str(), fallbackParent, me + 1).has_value());
}

TEST(PrivateRuntimeFolderTest, ClosesAFolderOfOursButNeverFollowsALinkInItsPlace) {
  const uid_t me = geteuid();
  TempFolder temp;
  const std::string fallback = temp.Path() + "/tirvo-" + std::to_string(me);
  fs::create_directory(fallback);
  ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
  EXPECT_EQ(platform::PrivateRuntimeFolder(nullptr, temp.Path(), me), fallback);
  EXPECT_EQ(ModeOf(fallback), 0700u);

  // Someone put a link where our folder goes: not used, and what it points
  // at is left as it was.
  fs::remove(fallback);
  const std::string elsewhere = temp.Path() + "/elsewhere";
  fs::create_directory(elsewhere);
  ASSERT_EQ(chmod(elsewhere.c_str(), 0755), 0);
  fs::create_directory_symlink(elsewhere, fallback);
  EXPECT_FALSE(platform::PrivateRuntimeFolder(nullptr, temp.Path(), me).has_value());
  EXPECT_EQ(ModeOf(elsewhere), 0755u);

  // A plain file there is no folder either.
  fs::remove(fallback);
  { std::ofstream(fallback) << "x"; }
  EXPECT_FALSE(platform::PrivateRuntimeFolder(nullptr, temp.Path(), me).has_value());
}

// Counts the raise requests the listener passes on, and lets a test wait for
// the next one without sleeping.
class RaiseCounter {
 public:
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      ++count_;
      changed_.notify_all();
    };
  }
  // Waits until the count reaches n; false if it does not come (a fault).
  bool WaitFor(int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return count_ >= n; });
  }
  int Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// Connects to the socket and sends bytes, then closes. False when it can't
// connect; a send that the listener cuts short by hanging up still counts.
bool SendBytes(const std::string& path, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  close(fd);
  return true;
}

class InstanceClaimTest : public ::testing::Test {
 protected:
  TempFolder temp;
  std::string path = temp.Path() + "/tirvo.sock";
  RaiseCounter raises;
};

TEST_F(InstanceClaimTest, TheFirstStartListensAndALaterOneIsHeardAndRemovesNothing) {
  platform::InstanceClaim first = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(first.listener, nullptr);
  EXPECT_EQ(first.connection, -1);
  EXPECT_EQ(ModeOf(path) & 077, 0u) << "the socket is closed to others";

  platform::InstanceClaim second = platform::ClaimInstance(path, [] { FAIL(); });
  EXPECT_EQ(second.listener, nullptr);
  ASSERT_GE(second.connection, 0);
  EXPECT_TRUE(platform::SendRaiseRequest(second.connection));
  EXPECT_TRUE(raises.WaitFor(1));

  // A third start is heard the same way: the listener goes on.
  platform::InstanceClaim third = platform::ClaimInstance(path, nullptr);
  EXPECT_TRUE(platform::SendRaiseRequest(third.connection));
  EXPECT_TRUE(raises.WaitFor(2));
  EXPECT_TRUE(fs::exists(fs::symlink_status(path)));

  first.listener.reset();
  EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "the socket goes with the game";
  EXPECT_TRUE(fs::exists(path + ".lock")) << "the lock stays: removing it would race";
}

TEST_F(InstanceClaimTest, TakesOverTheSocketOfAGameThatDiedButNoOtherFile) {
  // A socket bound and never served, as a killed game leaves it.
  {
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);  // as every game makes its socket
    close(dead);
  }
  platform::InstanceClaim claim = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(claim.listener, nullptr);
  EXPECT_TRUE(SendBytes(path, "raise\n"));
  EXPECT_TRUE(raises.WaitFor(1));
  claim.listener.reset();

  { std::ofstream(path) << "not a socket"; }
  platform::InstanceClaim blocked = platform::ClaimInstance(path, nullptr);
  EXPECT_EQ(blocked.listener, nullptr);
  EXPECT_EQ(blocked.connection, -1);
  EXPECT_TRUE(fs::is_regular_file(path)) << "a file that is no socket is left alone";
}

TEST_F(InstanceClaimTest, AGameEndingLateDoesNotRemoveTheSocketOfTheGameAfterIt) {
  platform::InstanceClaim old = platform::ClaimInstance(path, nullptr);
  ASSERT_NE(old.listener, nullptr);
  fs::remove(path);
  platform::InstanceClaim current = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(current.listener, nullptr);
  old.listener.reset();
  EXPECT_TRUE(SendBytes(path, "raise\n"));
  EXPECT_TRUE(raises.WaitFor(1));
}

TEST_F(InstanceClaimTest, TwoStartsAtOnceMakeExactlyOneListener) {
  for (int round = 0; round < 20; ++round) {
    platform::InstanceClaim a;
    platform::InstanceClaim b;
    std::thread other([&] { b = platform::ClaimInstance(path, nullptr); });
    a = platform::ClaimInstance(path, nullptr);
    other.join();
    EXPECT_EQ((a.listener != nullptr) + (b.listener != nullptr), 1) << "round " << round;
    EXPECT_EQ((a.connection >= 0) + (b.connection >= 0), 1) << "round " << round;
    for (int fd : {a.connection, b.connection}) {
      if (fd >= 0) {
        close(fd);
      }
    }
  }
}

TEST_F(InstanceClaimTest, AcceptsOnlyTheRaiseLine) {
  platform::InstanceClaim claim = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(claim.listener, nullptr);
  const char* ignored[] = {
      "",         "raise",
      "RAISE\n",  "raise now\n",
      " raise\n", "raise\r\n",
      "rais\n",   "raise\nraise\n",
      "quit\n",   "raiseraiseraiseraiseraiseraiseraiseraise\n",
  };
  for (const char* request : ignored) {
    EXPECT_TRUE(SendBytes(path, request)) << request;
  }
  // Connections are judged in the order they came: once this one is heard,
  // every one before it has been judged.
  EXPECT_TRUE(SendBytes(path, "raise\n"));
  ASSERT_TRUE(raises.WaitFor(1));
  EXPECT_EQ(raises.Count(), 1);
}

TEST_F(InstanceClaimTest, RefusesAnotherUserEvenWhenItCanReachTheSocket) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to act as another user";
  }
  platform::InstanceClaim claim = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(claim.listener, nullptr);
  // Open the way, so that only the peer check stands between them.
  ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(path.c_str(), 0777), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) {
      _exit(2);
    }
    _exit(SendBytes(path, "raise\n") ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) {
    GTEST_SKIP() << "this system does not let us act as another user";
  }
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user could not even connect";
  EXPECT_TRUE(SendBytes(path, "raise\n"));
  ASSERT_TRUE(raises.WaitFor(1));
  EXPECT_EQ(raises.Count(), 1) << "only our own request counts";
}

TEST(InstanceSocketTest, FailsCleanlyWithoutAConnectionOrAUsablePath) {
  EXPECT_FALSE(platform::SendRaiseRequest(-1));
  TempFolder temp;
  const std::string longPath = temp.Path() + "/" + std::string(120, 'x') + "/tirvo.sock";
  platform::InstanceClaim claim = platform::ClaimInstance(longPath, nullptr);
  EXPECT_EQ(claim.listener, nullptr);
  EXPECT_EQ(claim.connection, -1);
}

// A listener elsewhere stands for whatever a planted path could lead to.
TEST_F(InstanceClaimTest, TalksOnlyToASocketOfOurOwnAndThenPlaysOnItsOwn) {
  const std::string elsewhere = temp.Path() + "/elsewhere.sock";
  platform::InstanceClaim target = platform::ClaimInstance(elsewhere, raises.Callback());
  ASSERT_NE(target.listener, nullptr);
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a link to a socket", [&] { fs::create_symlink(elsewhere, path); }},
      {"a link to nowhere", [&] { fs::create_symlink(temp.Path() + "/none", path); }},
      {"a regular file", [&] { std::ofstream(path) << "raise\n"; }},
      {"a socket open to others",
       [&] {
         platform::InstanceClaim other = platform::ClaimInstance(path, raises.Callback());
         ASSERT_NE(other.listener, nullptr);
         static_cast<void>(other.listener.release());  // keeps serving, like another game's socket
         ASSERT_EQ(chmod(path.c_str(), 0666), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    c.plant();
    const auto before = fs::symlink_status(path).type();
    platform::InstanceClaim claim = platform::ClaimInstance(path, nullptr);
    EXPECT_EQ(claim.connection, -1);
    EXPECT_EQ(claim.listener, nullptr);
    EXPECT_EQ(fs::symlink_status(path).type(), before) << "what was there is left alone";
  }
  // A socket of another user (needs root to give it away).
  if (geteuid() == 0) {
    fs::remove(path);
    platform::InstanceClaim other = platform::ClaimInstance(path, raises.Callback());
    ASSERT_NE(other.listener, nullptr);
    ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
    platform::InstanceClaim claim = platform::ClaimInstance(path, nullptr);
    EXPECT_EQ(claim.connection, -1);
    EXPECT_EQ(claim.listener, nullptr);
    ASSERT_EQ(lchown(path.c_str(), 0, 0), 0);
  }
  EXPECT_EQ(raises.Count(), 0) << "nothing was asked of a socket found through a planted path";
}

TEST_F(InstanceClaimTest, IdleConnectionsHoldUpNoOther) {
  platform::InstanceClaim claim = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(claim.listener, nullptr);
  // More idle connections than the listener keeps, one that stops half-way,
  // then a real request.
  std::vector<int> idle;
  for (int i = 0; i < 100; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (i == 99) {
      send(fd, "rai", 3, MSG_NOSIGNAL);
    }
    idle.push_back(fd);
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(SendBytes(path, "raise\n"));
  ASSERT_TRUE(raises.WaitFor(1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
      << "a request waited for an idle connection";
  EXPECT_TRUE(SendBytes(path, "raise\n"));
  EXPECT_TRUE(raises.WaitFor(2));
  for (int fd : idle) {
    close(fd);
  }
  EXPECT_EQ(raises.Count(), 2);
}

// A game that runs in a child process and is then stopped, as with SIGSTOP
// or a debugger: its socket is there, and nobody takes a connection or reads.
class StoppedGame {
 public:
  explicit StoppedGame(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) {
      return;
    }
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      platform::InstanceClaim claim = platform::ClaimInstance(path, nullptr);
      const char byte = claim.listener != nullptr ? 'y' : 'n';
      if (write(ready[1], &byte, 1) != 1) {
        _exit(1);
      }
      for (;;) {
        pause();
      }
    }
    close(ready[1]);
    char byte = 'n';
    listening_ = child_ > 0 && read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
    if (listening_) {
      kill(child_, SIGSTOP);
      int status = 0;
      waitpid(child_, &status, WUNTRACED);
    }
  }
  ~StoppedGame() {
    for (int fd : queued_) {
      close(fd);
    }
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }
  StoppedGame(const StoppedGame&) = delete;
  StoppedGame& operator=(const StoppedGame&) = delete;

  bool Listening() const { return listening_; }

  // Fills the socket's queue of connections not yet taken, so that the
  // next connect has to wait for room.
  void FillQueue(const std::string& path) {
    for (;;) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
      if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return;
      }
      queued_.push_back(fd);
    }
  }

 private:
  pid_t child_ = -1;
  bool listening_ = false;
  std::vector<int> queued_;
};

TEST_F(InstanceClaimTest, AStartGivesAStoppedGameItsDeadlineAndNoMore) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    bool fullQueue;  // the queue of connections not yet taken is full
  };
  for (const Case c : {Case{"queue with room", false}, Case{"full queue", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    StoppedGame game(path);
    ASSERT_TRUE(game.Listening());
    if (c.fullQueue) {
      game.FillQueue(path);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + milliseconds(150);
    platform::InstanceClaim claim = platform::ClaimInstance(path, nullptr, deadline);
    EXPECT_EQ(claim.listener, nullptr) << "no second game beside the stopped one";
    EXPECT_EQ(claim.unanswered, c.fullQueue);
    EXPECT_EQ(claim.connection >= 0, !c.fullQueue);
    EXPECT_FALSE(platform::RaiseRunningGame(path, claim.connection, deadline));
    const auto taken = std::chrono::steady_clock::now() - start;
    EXPECT_GE(taken, milliseconds(140));
    EXPECT_LT(taken, milliseconds(1000));
    EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "the stopped game's socket stays";
  }
}

// The desktop's whole second start, at the real deadline: the game that runs
// is stopped, so the start says so on stderr and in a box, opens no game, and
// ends with a failure.
TEST(InstanceServiceTest, ASecondStartToAStoppedGameSaysSoWithinTwoSeconds) {
  TempFolder runtime;
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
  const char* own = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = own != nullptr ? own : "";
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  StoppedGame game(runtime.Path() + "/tirvo.sock");
  ASSERT_TRUE(game.Listening());
  game.FillQueue(runtime.Path() + "/tirvo.sock");

  const std::unique_ptr<platform::Instances> service = platform::SocketInstances([] { FAIL(); });
  headless::Driver driver(headless::IdleProgram);
  HWND found = nullptr;
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  driver.Call([&] {
    platform::CurrentBackend().instances = service.get();
    found = FindWindowW(u"TirvoClass", u"Tirvo");
    if (found != nullptr) {
      SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(found) | 1));
    }
  });
  const auto taken = std::chrono::steady_clock::now() - start;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(found, nullptr) << "a game runs: this start opens none";
  EXPECT_LT(taken, std::chrono::seconds(2));
  EXPECT_NE(said.find("Tirvo is already running but does not answer"), std::string::npos) << said;
  bool boxShown = false;
  for (const std::string& line : driver.Trace()) {
    boxShown =
        boxShown || line.find("box \"Tirvo\" \"Tirvo is already running but does not answer\"") !=
                        std::string::npos;
  }
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(driver.Press(u"OK"));
  EXPECT_TRUE(service->OtherDidNotAnswer()) << "the start ends with a failure";
  driver.Call([] { platform::CurrentBackend().instances = nullptr; });
  if (own != nullptr) {
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

// Idle connections arrive without end while later starts ask for the game:
// every request is heard and answered, and only then does a start count it
// as raised.
TEST_F(InstanceClaimTest, AFloodOfIdleConnectionsSwallowsNoRaise) {
  platform::InstanceClaim claim = platform::ClaimInstance(path, raises.Callback());
  ASSERT_NE(claim.listener, nullptr);
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    std::vector<int> open;
    while (flooding) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
      if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        open.push_back(fd);
      } else {
        close(fd);  // the queue is full this moment: the listener takes them as fast as it can
      }
      if (open.size() > 400) {
        close(open.front());
        open.erase(open.begin());
      }
    }
    for (int fd : open) {
      close(fd);
    }
  });
  constexpr int kStarts = 10;
  int confirmed = 0;
  for (int i = 0; i < kStarts; ++i) {
    const auto deadline = std::chrono::steady_clock::now() + platform::kAnswerTime;
    platform::InstanceClaim later = platform::ClaimInstance(path, nullptr, deadline);
    EXPECT_EQ(later.listener, nullptr);
    confirmed += platform::RaiseRunningGame(path, later.connection, deadline) ? 1 : 0;
  }
  flooding = false;
  flood.join();
  EXPECT_EQ(confirmed, kStarts);
  EXPECT_TRUE(raises.WaitFor(kStarts));
}

}  // namespace
