// Other programs: the help viewer request, and starting a desktop program
// detached from the game.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up in PATH unless it holds a '/') with the
// arguments, never through a shell. The program runs in a session of its own
// with its standard input from /dev/null, and it is not our child: it is
// started through a short-lived intermediate process that is reaped at once,
// so no finished program is ever left waiting to be reaped. False when the
// program can't be found or started.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace platform
