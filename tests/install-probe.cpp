// tirvo-data-probe: run from an installed bin/ folder by install-check.sh, it
// shows which file the game's file calls reach for each name of the game's
// folder, and whether reading it works, exactly as the game would read it.
//
//   tirvo-data-probe NAME...    prints "NAME PATH read-ok|read-failed BYTES"
#include <cstdio>
#include <string>

#include "platform/core/os/folders.h"
#include "platform/include/file.h"
#include "platform/include/resources.h"

// Every program on the platform brings its resource table; the probe has none.
const ResourceEntry GameResources[1] = {};
const int GameResourceCount = 0;

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const std::u16string gamePath =
        u"\\Program Files\\Tirvo\\" + std::u16string(name.begin(), name.end());
    const auto path = platform::ResolveReadPath(gamePath);
    HANDLE file = CreateFileW(gamePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    char buffer[64];
    DWORD count = 0;
    const BOOL ok = ReadFile(file, buffer, sizeof buffer, &count, nullptr);
    CloseHandle(file);
    std::printf("%s %s %s %u\n", name.c_str(), path ? path->c_str() : "(refused)",
                ok ? "read-ok" : "read-failed", static_cast<unsigned>(ok ? count : 0));
  }
  return 0;
}
