// What a later start sends to the running game's socket: the listener that
// the game runs reads it over a real connection, and answers exactly the
// raise request, and nothing else.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/os/instance_socket.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::string& SocketPath() {
  static const std::string path = [] {
    const std::string folder = fuzzing::GameFolder() + "/run";
    mkdir(folder.c_str(), 0700);
    return folder + "/tirvo.sock";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<platform::InstanceListener> listener = [] {
    platform::InstanceClaim claim = platform::ClaimInstance(SocketPath(), [] {});
    if (claim.listener == nullptr) {
      std::abort();
    }
    return std::move(claim.listener);
  }();
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, SocketPath().c_str(), SocketPath().size() + 1);
  if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::abort();
  }
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      break;  // the listener hung up: it has judged the request already
    }
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);  // the end of the request, whatever it was
  std::string answer;
  char buffer[64];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  const bool raise = size == std::strlen(platform::kRaiseRequest) &&
                     std::memcmp(data, platform::kRaiseRequest, size) == 0;
  if (answer != (raise ? platform::kRaiseAnswer : "")) {
    std::abort();
  }
  return 0;
}
