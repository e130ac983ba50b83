// One running game per player: the first start listens on a Unix socket in a
// private folder; a later start finds it there and asks it to come to the
// front. Plain POSIX, no window system: the desktop backend wires it up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>

namespace platform {

// The request a later start sends, one line.
inline constexpr char kRaiseRequest[] = "raise\n";

// A folder only we can use: `runtimeFolder` ($XDG_RUNTIME_DIR) when it is set,
// absolute, a real folder (not a link), owned by `uid` and closed to others;
// otherwise `fallbackParent`/tirvo-<uid>, made 0700 when missing and then held
// to the same test. Nothing when no such folder can be had.
std::optional<std::string> PrivateRuntimeFolder(const char* runtimeFolder,
                                                const std::string& fallbackParent, uid_t uid);
// The socket of this player's running game: <private folder>/tirvo.sock.
std::optional<std::string> InstanceSocketPath();

// Serves the socket of the first start. Each connection from the same user
// that sends exactly "raise\n" calls onRaise, on the listener's own thread.
// Connections are served side by side: an idle one holds up no other.
// Destroying it stops the thread and removes the socket file.
class InstanceListener {
 public:
  virtual ~InstanceListener() = default;
};

// What a start finds at the socket path.
struct InstanceClaim {
  // A running game answered: this connection leads to it (-1 otherwise).
  int connection = -1;
  // Nobody answered: we now listen here (null if even that failed).
  std::unique_ptr<InstanceListener> listener;
};

// Connects to the game listening at `path`, or, when none answers, removes a
// stale socket file and starts listening there. Anything at `path` but a
// socket of our own user, closed to others (a link, a file, someone else's
// socket), is left alone and neither connected to nor listened at. Two starts at once are
// serialised by a lock file beside the socket, so exactly one of them listens.
InstanceClaim ClaimInstance(const std::string& path, std::function<void()> onRaise);

// Sends the raise request over a connection from ClaimInstance and closes it.
bool SendRaiseRequest(int connection);

}  // namespace platform
