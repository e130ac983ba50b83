// The fuzz targets' private folders.
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/os/folders.h"

namespace fuzzing {

// Builds one private folder tree per process and writes inputs into it. ConfigFolder and
// WriteGameFile both go through GameFolder, so the tree exists and the environment points into it
// before they name a path there.
const std::string& GameFolder() {
  static const std::string folder = [] {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string root = std::string(base) + "/tirvo-fuzz-XXXXXX";
    // mkdtemp fills in the six X's in place, so root holds the real path from here on.
    if (mkdtemp(root.data()) == nullptr) {
      std::abort();
    }
    // Every folder the game or its backends may write to is in here: the
    // player's real ones are never touched.
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    setenv("HOME", root.c_str(), 1);
    const std::string installed = root + "/installed";
    const std::string game = root + "/tirvo";
    if (mkdir(installed.c_str(), 0700) != 0 || mkdir(game.c_str(), 0700) != 0 ||
        mkdir((root + "/config").c_str(), 0700) != 0 ||
        mkdir((root + "/config/tirvo").c_str(), 0700) != 0 ||
        mkdir((root + "/state").c_str(), 0700) != 0) {
      std::abort();
    }
    platform::SetDataFolder(installed);
    return game;
  }();
  return folder;
}

const std::string& ConfigFolder() {
  // Cuts "/tirvo" off to get back to the root: "/tmp/tirvo-fuzz-ab12cd/tirvo" gives
  // "/tmp/tirvo-fuzz-ab12cd/config/tirvo".
  static const std::string folder =
      GameFolder().substr(0, GameFolder().size() - std::string("/tirvo").size()) + "/config/tirvo";
  return folder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::abort();
  }
  std::size_t done = 0;
  while (done < size) {
    // write may take fewer bytes than asked, so the next turn goes on from done. An empty input
    // skips the loop and leaves an empty file, as O_TRUNC dropped the last one.
    const ssize_t put = write(fd, data + done, size - done);
    if (put <= 0) {
      std::abort();
    }
    done += static_cast<std::size_t>(put);
  }
  close(fd);
}

void WriteGameFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  WriteFile(GameFolder() + "/" + name, data, size);
}

}  // namespace fuzzing
