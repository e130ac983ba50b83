// The single-instance socket: a private folder, the claim, the listener.
#include "platform/core/os/instance_socket.h"

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/include/dialogs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// How long a connection may take to send its one line before we give up on
// it; connections are served side by side.
constexpr int kRequestTimeoutMs = 2000;
// Connections waiting for their line at most; a newer one pushes out the
// oldest.
constexpr std::size_t kMostPending = 64;
// A request is one short line; anything longer is not ours.
constexpr std::size_t kLongestRequest = 32;

// An open folder that is a real folder, owned by uid and closed to everyone
// else. A folder of ours that others may read is closed first.
bool HoldsAsPrivate(const std::string& path, uid_t uid) {
  const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    return false;
  }
  struct stat info {};
  bool ok = fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
  if (ok && (info.st_mode & 077) != 0) {
    ok = fchmod(folder, 0700) == 0;
  }
  close(folder);
  return ok;
}

// Whether a folder given to us already is private, without changing it.
bool IsPrivate(const std::string& path, uid_t uid) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid &&
         (info.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) {
    return false;
  }
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Whole milliseconds left until the deadline, rounded up; 0 once it passed.
long long MillisecondsLeft(Deadline deadline) {
  using namespace std::chrono;
  const auto left = deadline - steady_clock::now();
  return left <= steady_clock::duration::zero()
             ? 0
             : duration_cast<milliseconds>(left + milliseconds(1) - nanoseconds(1)).count();
}

// Makes a blocking call on the socket that waits for room (connect, send)
// give up at the deadline.
bool LimitWaitsTo(int socket, Deadline deadline) {
  const long long ms = std::max(1LL, MillisecondsLeft(deadline));
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(ms / 1000);
  limit.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
  return setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

// A connected socket, or -1 with errno from connect: ETIMEDOUT when the
// listener's queue stayed full until the deadline (a game that is stopped
// or hangs takes no connection).
int Connect(const std::string& path, Deadline deadline) {
  sockaddr_un address{};
  if (!FillAddress(path, &address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) {
    return -1;
  }
  for (;;) {
    if (!LimitWaitsTo(connection, deadline)) {
      break;
    }
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return connection;
    }
    if (errno == EINTR && MillisecondsLeft(deadline) > 0) {
      continue;  // nothing was queued yet: ask again
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINPROGRESS || errno == EINTR) {
      errno = ETIMEDOUT;
    }
    break;
  }
  const int error = errno;
  close(connection);
  errno = error;
  return -1;
}

// Whether the other end of a connection runs as our own user.
bool PeerIsUs(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == geteuid();
}

// The lock that serialises claims; released when the descriptor closes.
class ClaimLock {
 public:
  explicit ClaimLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~ClaimLock() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  ClaimLock(const ClaimLock&) = delete;
  ClaimLock& operator=(const ClaimLock&) = delete;

 private:
  int fd_;
};

class SocketListener : public InstanceListener {
 public:
  SocketListener(std::string path, int listening, dev_t device, ino_t inode,
                 std::function<void()> onRaise)
      : path_(std::move(path)),
        listening_(listening),
        device_(device),
        inode_(inode),
        onRaise_(std::move(onRaise)) {}

  bool Start() {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
      stopPipe_[0] = stopPipe_[1] = -1;
      return false;
    }
    thread_ = std::thread([this] { Serve(); });
    return true;
  }

  ~SocketListener() override {
    if (thread_.joinable()) {
      const char stop = 's';
      while (write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
      }
      thread_.join();
    }
    // Remove the socket only while it is still ours: a later game may have
    // replaced a file that someone removed under us.
    struct stat info {};
    if (lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) {
      unlink(path_.c_str());
    }
    close(listening_);
    for (int fd : stopPipe_) {
      if (fd >= 0) {
        close(fd);
      }
    }
  }

 private:
  // A connection that has not yet sent its line.
  struct Pending {
    int fd;
    std::string line;
    std::chrono::steady_clock::time_point deadline;
  };

  // Serves every connection at once, none waiting for another: each has
  // its own deadline, and a flood of idle ones only pushes out the oldest.
  void Serve() {
    std::vector<Pending> pending;
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      int timeout = -1;
      for (const Pending& p : pending) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(p.deadline - now).count() + 1;
        timeout = timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
      }
      std::vector<pollfd> waits = {{listening_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      for (const Pending& p : pending) {
        waits.push_back({p.fd, POLLIN, 0});
      }
      if (poll(waits.data(), waits.size(), timeout) < 0) {
        if (errno == EINTR) {
          continue;
        }
        break;
      }
      if (waits[1].revents != 0) {
        break;
      }
      // Judge the connections in the order they came, then take new ones.
      int raises = 0;
      std::vector<Pending> open;
      for (std::size_t i = 0; i < pending.size(); ++i) {
        Pending& p = pending[i];
        const short events = waits[i + 2].revents;
        Verdict verdict = Verdict::Waiting;
        if (events != 0) {
          verdict = ReadSome(p);
        } else if (std::chrono::steady_clock::now() >= p.deadline) {
          verdict = Verdict::Refused;
        }
        if (verdict == Verdict::Waiting) {
          open.push_back(std::move(p));
        } else {
          raises += Close(p, verdict) ? 1 : 0;
        }
      }
      pending = std::move(open);
      if ((waits[0].revents & POLLIN) != 0) {
        raises += AcceptAll(pending);
      }
      for (int i = 0; i < raises && onRaise_; ++i) {
        onRaise_();
      }
    }
    for (const Pending& p : pending) {
      close(p.fd);
    }
  }

  // Takes the connections waiting to be accepted (a round of them at most:
  // a flood that never ends must not keep the others from their turn) and
  // reads what each has sent already; those of another user are closed at
  // once. Returns how many asked for the game.
  int AcceptAll(std::vector<Pending>& pending) {
    int raises = 0;
    for (std::size_t taken = 0; taken < kMostPending; ++taken) {
      const int connection = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (connection < 0) {
        if (errno == EINTR) {
          continue;
        }
        break;  // none left (or a transient fault: poll says when to try again)
      }
      if (!PeerIsUs(connection)) {
        close(connection);
        continue;
      }
      Pending fresh{
          connection,
          {},
          std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs)};
      if (const Verdict verdict = ReadSome(fresh); verdict != Verdict::Waiting) {
        raises += Close(fresh, verdict) ? 1 : 0;
        continue;
      }
      if (pending.size() >= kMostPending) {
        // The oldest has waited longest; what it has sent by now is still
        // heard before it goes.
        raises += Close(pending.front(), ReadSome(pending.front())) ? 1 : 0;
        pending.erase(pending.begin());
      }
      pending.push_back(std::move(fresh));
    }
    return raises;
  }

  enum class Verdict { Waiting, Raise, Refused };

  // Ends a connection: a raise request is answered first, so that the later
  // start knows it was heard. True for a raise request.
  static bool Close(const Pending& p, Verdict verdict) {
    const bool raise = verdict == Verdict::Raise;
    if (raise) {
      // A few bytes on a fresh connection: there is always room for them.
      while (send(p.fd, kRaiseAnswer, std::strlen(kRaiseAnswer), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
             errno == EINTR) {
      }
    }
    close(p.fd);
    return raise;
  }

  // Reads what a connection has sent; its line, once whole, must be exactly
  // "raise".
  static Verdict ReadSome(Pending& p) {
    for (;;) {
      char buffer[kLongestRequest];
      const ssize_t got = read(p.fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return Verdict::Waiting;
      }
      if (got <= 0) {
        return Verdict::Refused;  // closed before the line ended
      }
      p.line.append(buffer, static_cast<std::size_t>(got));
      if (p.line.find('\n') != std::string::npos) {
        return p.line == kRaiseRequest ? Verdict::Raise : Verdict::Refused;
      }
      if (p.line.size() > kLongestRequest) {
        return Verdict::Refused;
      }
    }
  }

  std::string path_;
  int listening_;
  dev_t device_;
  ino_t inode_;
  std::function<void()> onRaise_;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

// Listens at the path (which must be free); null when it can't.
std::unique_ptr<InstanceListener> Listen(const std::string& path, std::function<void()> onRaise) {
  sockaddr_un address{};
  if (!FillAddress(path, &address)) {
    return nullptr;
  }
  // Non-blocking: the listener takes every waiting connection, then polls.
  const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listening < 0) {
    return nullptr;
  }
  struct stat info {};
  // Made closed to others from the start: a start that looks at the socket
  // between its making and a later chmod would take it for someone else's.
  const mode_t previousMask = umask(0177);
  const int bound = bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(previousMask);
  if (bound != 0) {
    close(listening);
    return nullptr;
  }
  // The folder is private already; the socket itself is closed to others too.
  if (chmod(path.c_str(), 0600) != 0 || lstat(path.c_str(), &info) != 0 ||
      listen(listening, 8) != 0) {
    unlink(path.c_str());
    close(listening);
    return nullptr;
  }
  auto listener = std::make_unique<SocketListener>(path, listening, info.st_dev, info.st_ino,
                                                   std::move(onRaise));
  if (!listener->Start()) {
    return nullptr;  // the destructor removes the socket
  }
  return listener;
}

}  // namespace

std::optional<std::string> PrivateRuntimeFolder(const char* runtimeFolder,
                                                const std::string& fallbackParent, uid_t uid,
                                                std::string* why) {
  if (runtimeFolder != nullptr && runtimeFolder[0] == '/' && IsPrivate(runtimeFolder, uid)) {
    return std::string(runtimeFolder);
  }
  const std::string own = fallbackParent + "/tirvo-" + std::to_string(uid);
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
    if (why != nullptr) {
      *why = own + " can't be made: " + std::strerror(errno);
    }
    return std::nullopt;
  }
  if (!HoldsAsPrivate(own, uid)) {
    if (why != nullptr) {
      struct stat info {};
      *why = lstat(own.c_str(), &info) != 0 ? own + ": " + std::strerror(errno)
             : !S_ISDIR(info.st_mode)       ? own + " is not a folder"
             : info.st_uid != uid           ? own + " belongs to another user"
                                            : own + " can't be closed to other users";
    }
    return std::nullopt;
  }
  return own;
}

std::optional<std::string> InstanceSocketPath() {
  const char* temporary = std::getenv("TMPDIR");
  const std::string parent = (temporary != nullptr && temporary[0] == '/') ? temporary : "/tmp";
  std::string why;
  const auto folder = PrivateRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), parent, geteuid(), &why);
  if (!folder) {
    std::fprintf(stderr,
                 "tirvo: %s; the check for a game that runs already is off, and this game plays "
                 "on its own\n",
                 why.c_str());
    return std::nullopt;
  }
  return *folder + "/tirvo.sock";
}

namespace {

// Whether what is at the path may be talked to: nothing, or a socket of our
// own user closed to others. A link or anything else is left alone.
bool MayTalkTo(const std::string& path) {
  struct stat found {};
  return lstat(path.c_str(), &found) != 0 ||
         (S_ISSOCK(found.st_mode) && found.st_uid == geteuid() && (found.st_mode & 077) == 0);
}

// Connects to the game at the path, into the claim. True when that settled
// the claim: a game of ours took the connection, a game did not take it in
// time, or the peer is not us (this start then plays on its own).
bool Reach(const std::string& path, Deadline deadline, InstanceClaim& claim) {
  claim.connection = Connect(path, deadline);
  if (claim.connection >= 0) {
    if (!PeerIsUs(claim.connection)) {
      close(claim.connection);
      claim.connection = -1;
    }
    return true;
  }
  if (errno == ETIMEDOUT) {
    claim.unanswered = true;
    return true;
  }
  return false;
}

}  // namespace

InstanceClaim ClaimInstance(const std::string& path, std::function<void()> onRaise,
                            Deadline deadline) {
  InstanceClaim claim;
  // Only a socket of our own, closed to others, is ever talked to: a link
  // or anything else there is left alone, and this start plays on its own.
  // A game that answers, or one that does not, is reached without the lock,
  // so that a stopped game holds up no later start for longer than its
  // deadline.
  if (!MayTalkTo(path) || Reach(path, deadline, claim)) {
    return claim;
  }
  // Nobody listens: one start at a time finds out again and takes over.
  ClaimLock lock(path + ".lock");
  if (!MayTalkTo(path) || Reach(path, deadline, claim)) {
    return claim;
  }
  if (errno == ECONNREFUSED) {
    // Left behind by a game that did not end cleanly; only a socket is
    // ever removed, never another kind of file.
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
      unlink(path.c_str());
    }
  }
  claim.listener = Listen(path, std::move(onRaise));
  return claim;
}

InstanceClaim ClaimInstance(const std::string& path, std::function<void()> onRaise) {
  return ClaimInstance(path, std::move(onRaise), std::chrono::steady_clock::now() + kAnswerTime);
}

namespace {

enum class Exchange { Answered, HungUp, Late };

// Reads the running game's answer until the deadline.
Exchange AwaitAnswer(int connection, Deadline deadline) {
  const std::string expected = kRaiseAnswer;
  std::string got;
  while (got.size() < expected.size()) {
    const long long left = MillisecondsLeft(deadline);
    if (left <= 0) {
      return Exchange::Late;
    }
    pollfd wait{connection, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready == 0) {
      return Exchange::Late;
    }
    if (ready < 0) {
      return Exchange::HungUp;
    }
    char buffer[8];
    const ssize_t n = recv(connection, buffer, expected.size() - got.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    }
    if (n <= 0) {
      return Exchange::HungUp;  // closed without an answer
    }
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got == expected ? Exchange::Answered : Exchange::HungUp;
}

// Sends the request and waits for the answer; closes the connection.
Exchange Ask(int connection, Deadline deadline) {
  const std::size_t length = std::strlen(kRaiseRequest);
  std::size_t sent = 0;
  if (LimitWaitsTo(connection, deadline)) {
    while (sent < length) {
      const ssize_t n = send(connection, kRaiseRequest + sent, length - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        break;
      }
      sent += static_cast<std::size_t>(n);
    }
  }
  const Exchange result = sent == length ? AwaitAnswer(connection, deadline)
                          : (errno == EAGAIN || errno == EWOULDBLOCK) ? Exchange::Late
                                                                      : Exchange::HungUp;
  close(connection);
  return result;
}

// How many times a later start asks again when its connection was hung up
// on unanswered (a flood of connections pushed it out).
constexpr int kMostAsks = 8;

}  // namespace

bool SendRaiseRequest(int connection, Deadline deadline) {
  return connection >= 0 && Ask(connection, deadline) == Exchange::Answered;
}

bool SendRaiseRequest(int connection) {
  return SendRaiseRequest(connection, std::chrono::steady_clock::now() + kAnswerTime);
}

bool RaiseRunningGame(const std::string& path, int connection, Deadline deadline) {
  for (int ask = 0; ask < kMostAsks && connection >= 0; ++ask) {
    switch (Ask(connection, deadline)) {
      case Exchange::Answered:
        return true;
      case Exchange::Late:
        return false;
      case Exchange::HungUp:
        break;
    }
    connection = -1;
    if (MillisecondsLeft(deadline) > 0 && MayTalkTo(path)) {
      connection = Connect(path, deadline);
      if (connection >= 0 && !PeerIsUs(connection)) {
        close(connection);
        connection = -1;
      }
    }
  }
  if (connection >= 0) {
    close(connection);
  }
  return false;
}

namespace {

// Stands for the main window of the game that runs already. Never looked
// into; aligned so that the low bit SetForegroundWindow is given stays free.
alignas(16) const char otherGame = 0;
HWND OtherGameWindow() { return reinterpret_cast<HWND>(const_cast<char*>(&otherGame)); }

class SocketInstanceService : public Instances {
 public:
  explicit SocketInstanceService(std::function<void()> onRaise) : onRaise_(std::move(onRaise)) {}
  ~SocketInstanceService() override {
    if (connection_ >= 0) {
      close(connection_);
    }
  }
  SocketInstanceService(const SocketInstanceService&) = delete;
  SocketInstanceService& operator=(const SocketInstanceService&) = delete;

  // Whatever the game asks for: it looks only for its own main window, by
  // the class and title of its resources.
  HWND FindOther(const std::u16string&, const std::u16string& title) override {
    mainTitle_ = title;
    if (connection_ >= 0 || unanswered_) {
      return OtherGameWindow();
    }
    if (listener_ != nullptr) {
      return nullptr;  // we are the running game
    }
    const auto path = InstanceSocketPath();
    if (!path) {
      return nullptr;  // no private folder: every start plays on its own
    }
    // One deadline for the whole exchange, from here to the answer.
    deadline_ = std::chrono::steady_clock::now() + kAnswerTime;
    path_ = *path;
    InstanceClaim claim = ClaimInstance(path_, onRaise_, deadline_);
    listener_ = std::move(claim.listener);
    connection_ = claim.connection;
    unanswered_ = claim.unanswered;
    return connection_ >= 0 || unanswered_ ? OtherGameWindow() : nullptr;
  }

  bool RaiseOther(HWND window) override {
    if (window != OtherGameWindow() || (connection_ < 0 && !unanswered_)) {
      return false;  // one of our own windows: the core raises it
    }
    const int connection = connection_;
    connection_ = -1;
    if (connection >= 0 && RaiseRunningGame(path_, connection, deadline_)) {
      return true;
    }
    unanswered_ = true;
    // The game that runs is stopped or hangs. This start opens no second
    // game beside it, and says why.
    const std::u16string text = mainTitle_ + u" is already running but does not answer";
    std::fprintf(stderr, "tirvo: %s\n", ToUtf8(text).c_str());
    MessageBoxW(nullptr, text.c_str(), mainTitle_.c_str(), MB_OK);
    return true;
  }

  bool OtherDidNotAnswer() const override { return unanswered_; }

 private:
  std::function<void()> onRaise_;
  std::unique_ptr<InstanceListener> listener_;  // while this is the running game
  int connection_ = -1;                         // to the game that runs already
  bool unanswered_ = false;                     // a game runs already but does not answer
  std::string path_;
  std::u16string mainTitle_;  // the title the game looked for: its name in a box
  Deadline deadline_{};
};

}  // namespace

std::unique_ptr<Instances> SocketInstances(std::function<void()> onRaise) {
  return std::make_unique<SocketInstanceService>(std::move(onRaise));
}

}  // namespace platform
