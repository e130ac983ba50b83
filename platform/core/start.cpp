// The game's start as a backend runs it. A file of its own, so that a program
// that links the core without the game (a test probe) needs no WinMain.
#include <string>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/include/window.h"

namespace platform {

int RunGame(LPWSTR commandLine) {
  return WinMain(ProgramInstance(), nullptr, commandLine, SW_SHOW);
}

int RunGameWith(const Backend& backend, int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      line += ' ';
    }
    line += argv[i];
  }
  std::u16string commandLine = FromUtf8(line);
  InstallBackend(backend);
  const int code = RunGame(commandLine.data());
  InstallBackend(Backend{});
  return code;
}

}  // namespace platform
