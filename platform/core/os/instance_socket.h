// One running game per player: the first start listens on a Unix socket in a
// private folder; a later start finds it there and asks it to come to the
// front. Plain POSIX, no window system: the desktop backend wires it up.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>

namespace platform {

// The request a later start sends, one line, and the running game's answer
// once it has taken the request.
inline constexpr char kRaiseRequest[] = "raise\n";
inline constexpr char kRaiseAnswer[] = "ok\n";
// How long a later start gives the running game, from the first connection
// to the answer. A game that takes longer does not answer: the later start
// says so and ends, and never opens a second game beside it.
inline constexpr std::chrono::milliseconds kAnswerTime{1000};

using Deadline = std::chrono::steady_clock::time_point;

// A folder only we can use: `runtimeFolder` ($XDG_RUNTIME_DIR) when it is set,
// absolute, a real folder (not a link), owned by `uid` and closed to others;
// otherwise `fallbackParent`/tirvo-<uid>, made 0700 when missing and then held
// to the same test (a folder of ours that others may read is closed first).
// Nothing when no such folder can be had; `why`, when given, then says why.
std::optional<std::string> PrivateRuntimeFolder(const char* runtimeFolder,
                                                const std::string& fallbackParent, uid_t uid,
                                                std::string* why = nullptr);
// The socket of this player's running game: <private folder>/tirvo.sock.
// Nothing, with a line on stderr that says why, when there is no private
// folder: every start then plays on its own.
std::optional<std::string> InstanceSocketPath();

// Serves the socket of the first start. Each connection from the same user
// that sends exactly "raise\n" is answered "ok\n" and calls onRaise, on the
// listener's own thread. Connections are served side by side: an idle one
// holds up no other, and a flood of them pushes out only the oldest, once
// what it sent has been read.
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
  // A game holds the socket but did not take the connection by the deadline.
  bool unanswered = false;
};

// Connects to the game listening at `path`, or, when none answers, removes a
// stale socket file and starts listening there. Anything at `path` but a
// socket of our own user, closed to others (a link, a file, someone else's
// socket), is left alone and neither connected to nor listened at. Two starts at once are
// serialised by a lock file beside the socket, so exactly one of them listens;
// the lock is held only while nobody answers, never while waiting for a game.
// The connection is given up at the deadline (`unanswered`).
InstanceClaim ClaimInstance(const std::string& path, std::function<void()> onRaise,
                            Deadline deadline);
InstanceClaim ClaimInstance(const std::string& path, std::function<void()> onRaise);

// Sends the raise request over a connection from ClaimInstance, waits for the
// answer until the deadline and closes the connection. True only when the
// running game answered.
bool SendRaiseRequest(int connection, Deadline deadline);
bool SendRaiseRequest(int connection);
// The same, for the game at `path`: a connection that the game hung up on
// without an answer (a flood of connections pushed it out) is made again and
// the request sent again, a few times, until the deadline.
bool RaiseRunningGame(const std::string& path, int connection, Deadline deadline);

}  // namespace platform
