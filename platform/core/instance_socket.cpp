// The single-instance socket: a private folder, the claim, the listener.
#include "platform/core/instance_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace platform {

namespace {

// How long a connection may take to send its one line before we give up on
// it; the listener serves one connection at a time.
constexpr int kRequestTimeoutMs = 2000;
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

// A connected socket, or -1 with errno from connect.
int Connect(const std::string& path) {
  sockaddr_un address{};
  if (!FillAddress(path, &address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) {
    return -1;
  }
  if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(connection);
    errno = error;
    return -1;
  }
  return connection;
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
  void Serve() {
    for (;;) {
      pollfd waits[2] = {{listening_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      if (poll(waits, 2, -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        return;
      }
      if (waits[1].revents != 0) {
        return;
      }
      if ((waits[0].revents & POLLIN) == 0) {
        continue;
      }
      const int connection = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        continue;
      }
      const bool raise = ReadsRaise(connection);
      close(connection);
      if (raise && onRaise_) {
        onRaise_();
      }
    }
  }

  // Whether the connection comes from our own user and says exactly "raise".
  bool ReadsRaise(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != geteuid()) {
      return false;
    }
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
    while (line.size() <= kLongestRequest) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) {
        return false;
      }
      pollfd waits[2] = {{connection, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      const int ready = poll(waits, 2, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) {
        continue;
      }
      if (ready <= 0 || waits[1].revents != 0) {
        return false;
      }
      char buffer[kLongestRequest];
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        return false;  // closed before the line ended
      }
      line.append(buffer, static_cast<std::size_t>(got));
      if (line.find('\n') != std::string::npos) {
        return line == kRaiseRequest;
      }
    }
    return false;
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
  const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listening < 0) {
    return nullptr;
  }
  struct stat info {};
  if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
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
                                                const std::string& fallbackParent, uid_t uid) {
  if (runtimeFolder != nullptr && runtimeFolder[0] == '/' && IsPrivate(runtimeFolder, uid)) {
    return std::string(runtimeFolder);
  }
  const std::string own = fallbackParent + "/tirvo-" + std::to_string(uid);
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::nullopt;
  }
  if (!HoldsAsPrivate(own, uid)) {
    return std::nullopt;
  }
  return own;
}

std::optional<std::string> InstanceSocketPath() {
  const char* temporary = std::getenv("TMPDIR");
  const std::string parent = (temporary != nullptr && temporary[0] == '/') ? temporary : "/tmp";
  const auto folder = PrivateRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), parent, geteuid());
  if (!folder) {
    return std::nullopt;
  }
  return *folder + "/tirvo.sock";
}

InstanceClaim ClaimInstance(const std::string& path, std::function<void()> onRaise) {
  InstanceClaim claim;
  ClaimLock lock(path + ".lock");
  claim.connection = Connect(path);
  if (claim.connection >= 0) {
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

bool SendRaiseRequest(int connection) {
  if (connection < 0) {
    return false;
  }
  const std::size_t length = std::strlen(kRaiseRequest);
  std::size_t sent = 0;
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
  close(connection);
  return sent == length;
}

}  // namespace platform
